#include <new>

#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "engine/memory/game_alloc.h"
#include "world/map/terrain_tiles.h"
#include "world/tiles/tile.h"

Tile* TileTbl;
i32 TileTableSize;
i32 Tile_Anim_Frame;

namespace {

constexpr i32 JOB_TILE_ANIMATION = 9012;
constexpr i32 ANIM_FRAMES = 5;
constexpr u32 ANIM_FIRST_DELAY = 4;
constexpr u32 ANIM_STEP = 6;

Task* Anim_Task;

i32 Animate_Tiles(Task* task) {
    Tile_Anim_Frame = (Tile_Anim_Frame + 1) % ANIM_FRAMES;
    task->due = GameTick + ANIM_STEP;
    return 1;
}

K2Object* Tile_At(i32 index) {
    return TileTable_At(index);
}

void Free_Tiles() {
    for (i32 i = 0; i < TileTableSize; ++i) TileTbl[i].~Tile();
    Game_Delete(TileTbl);
    TileTbl = nullptr;
    TileTableSize = 0;
    Terrain_Tiles.tileCount = 0;
    Terrain_Tiles.TileAt = nullptr;
}

}  // namespace

void Install_Tile_Table() {
    Register_Job(JOB_TILE_ANIMATION, Animate_Tiles);
    Register_Global_Task(GLOBAL_TASK_TILE_ANIM, &Anim_Task, Animate_Tiles);
}

i32 AllocTileTable(i32 count) {
    Free_Tiles();
    // The count comes from a file: a wild one must not wrap the byte size.
    if (count < 0 || count > TILE_TABLE_MAX) return 0;
    if (count > 0) {
        void* block = Game_New(static_cast<u32>(count) * sizeof(Tile));
        if (!block) Report_System_Error(2053540, "Can't Alloc tileTbl\n");
        TileTbl = static_cast<Tile*>(block);
        for (i32 i = 0; i < count; ++i) ::new (&TileTbl[i]) Tile();
    }
    TileTableSize = count;
    Terrain_Tiles.tileCount = TileTableSize;
    Terrain_Tiles.TileAt = Tile_At;
    Install_Tile_Table();
    Tile_Anim_Frame = 0;
    // A loaded game's animation task came back with the task ring (the map
    // is loaded after it): a second one would run the animation twice as
    // fast and leave the ring unlike the saved game's.
    if (!Anim_Task) Anim_Task = AddTask(Animate_Tiles, nullptr, nullptr, ANIM_FIRST_DELAY);
    return 1;
}

Tile* NewTile(i32 index, u16 definitionId) {
    if (index < 0 || index >= TileTableSize)
        Report_System_Error(376525, "NewTile, tileTblIndex(%d) not valid, tileTableSize(%d)", index,
                            TileTableSize);
    TileTbl[index].Init(definitionId);
    return &TileTbl[index];
}

void FreeTileTable() {
    if (Anim_Task) RemoveTask(Anim_Task);
    Anim_Task = nullptr;
    Free_Tiles();
}

i32 TileTable_IndexOf(const K2Object* tile) {
    for (i32 i = 0; i < TileTableSize && i < 65536; ++i)
        if (&TileTbl[i] == tile) return i;
    return -1;
}

Tile* TileTable_At(i32 index) {
    return &TileTbl[index];
}
