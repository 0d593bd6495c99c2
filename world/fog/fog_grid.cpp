// The fog grid's lifetime and its structure memory.
#include "world/fog/fog_grid.h"

#include <cstring>
#include <new>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "world/events/map_events.h"
#include "world/fog/fog.h"
#include "world/fog/fog_hooks.h"

// Owns the fog grid from Fog_Create to Fog_Free and keeps the cells' structure memory in step with
// structures created and destroyed in core sight. Fog_Create allocates the cells and the grid
// record separately, publishes them in Fog_Grid and, unless told not to, schedules the recompute.
// FindRememberedStructure reads the memory back as a colour. Fog_Free finds the task in the
// scheduler's ring, removes it and then frees the grid.
FogGrid* Fog_Grid = nullptr;
i32 FogRevealFlag = 0;
FogHooks Fog_Hooks;

namespace {

constexpr i32 EVENT_CREATED = 2;
constexpr i32 EVENT_DESTROYED = 3;
constexpr i32 ID_MASK = 0xFFF;
constexpr i32 TEAM_SHIFT = 12;
constexpr i32 NEUTRAL_SITE_COLOUR = 51200;
// A remembered team outside the team table has no colour of its own: grey,
// so that the minimap still shows something was seen there.
constexpr i32 UNKNOWN_TEAM_COLOUR = 0x808080;

// These ids get one fixed colour in FindRememberedStructure, whatever team is packed beside them.
bool Is_Neutral_Site(i32 id) {
    return id == 1567 || id == 1711 || id == 1806 || (id >= 1556 && id <= 1560);
}

// The recompute task's own scheduler entry, found in the ring: after a load
// it comes back with the saved tasks, so no pointer of ours survives.
Task* Find_Recompute_Task() {
    if (!MajorScheduler || !MajorScheduler->head) return nullptr;
    Task* t = MajorScheduler->head;
    do {
        if (t->job == Fog_RecomputeTask) return t;
        t = t->next;
    } while (t && t != MajorScheduler->head);
    return nullptr;
}

void Free_Grid() {
    if (!Fog_Grid) return;
    Free_Mem(Fog_Grid->cells);
    Free_Mem(Fog_Grid);
    Fog_Grid = nullptr;
}

}  // namespace

i32 Fog_RecomputeTask(Task* task) {
    Fog_Recompute();
    // Counted from the old due time, not from now, so a late run does not shift the later ones:
    // due 768 becomes 1536.
    task->due += FOG_RECOMPUTE_TICKS;
    return 1;
}

void FogGrid::OnUnitEvent(const GmEvent* event) {
    if (event->kind != EVENT_CREATED && event->kind != EVENT_DESTROYED) return;
    K2Object* unit = Index2Ptr(event->unit);
    if (!unit || !unit->IsStructure()) return;
    i16 p[3] = {0, 0, 0};
    unit->GetPosition(p);
    const i32 cx = p[0] / FOG_CELL;
    const i32 cy = p[1] / FOG_CELL;
    // The sign is tested on the pixels, because -5 / 32 is 0 and would pass as a cell. Column w
    // and row h are valid: the grid has one more of each.
    if (p[0] < 0 || p[1] < 0 || cx > w || cy > h) return;
    FogCell& cell = At(cx, cy);
    // Out of core sight the memory stays as it was, so a structure destroyed in the fog is still
    // remembered.
    if (cell.sight != FOG_CORE) return;
    const i32 id = unit->ID() & ID_MASK;
    if (event->kind == EVENT_CREATED) {
        cell.structure = static_cast<u16>(id | (unit->GetTeam() & 0xF) << TEAM_SHIFT);
        // At pixel (80, 40) the remainders are 16 and 8, so bit 0 is set and bit 1 is not: the
        // upper right quadrant of cell (2, 1).
        cell.quadrant =
            static_cast<u8>(((p[0] % FOG_CELL) > 15 ? 1 : 0) | ((p[1] % FOG_CELL) > 15 ? 2 : 0));
    } else if ((cell.structure & ID_MASK) == id) {
        cell.structure = 0;
        cell.quadrant = 0;
    }
}

i32 FogGrid::FindRememberedStructure(i32 cx, i32 cy, i32 mode, u32* found) {
    const i32 looks = mode == 1 ? 4 : 1;
    static constexpr i32 DX[4] = {0, 1, 0, 1};
    static constexpr i32 DY[4] = {0, 0, 1, 1};
    for (i32 k = 0; k < looks; ++k) {
        const i32 x = cx + DX[k];
        const i32 y = cy + DY[k];
        *found = Pack_XY(x, y);
        if (x < 0 || y < 0 || x > w || y > h) continue;
        const u16 memo = At(x, y).structure;
        if (!memo) continue;
        if (Is_Neutral_Site(memo & ID_MASK)) return NEUTRAL_SITE_COLOUR;
        const i32 colour = Fog_Hooks.teamColour ? Fog_Hooks.teamColour(memo >> TEAM_SHIFT) : 0;
        // A plain 0 would tell the caller that nothing was found.
        return colour ? colour : UNKNOWN_TEAM_COLOUR;
    }
    return 0;
}

void Fog_Create(i32 w, i32 h, i32 noTask) {
    // A saved game's task may already be back in the ring: only the grid goes.
    Free_Grid();
    if (!Fog_Shape) Report_System_Error(2053096, "Fog: the fog shape is not loaded\n");
    // Counted in 64 bits so that a large size cannot wrap before the limit is tested. A width or
    // height of 0 or less gives no cells and ends in the error below.
    const u64 count = w > 0 && h > 0 ? u64(w + 1) * u64(h + 1) : 0;
    void* cells = count && count * sizeof(FogCell) <= 0x7FFFFFFF
                      ? New_Mem(static_cast<u32>(count * sizeof(FogCell)))
                      : nullptr;
    if (!cells) Report_System_Error(2053096, "Fog: out of memory\n");
    void* record = New_Mem(sizeof(FogGrid));
    if (!record) {
        Free_Mem(cells);
        Report_System_Error(38650238, "Fog: out of memory\n");
    }
    // Zeroed sight is FOG_NEVER_SEEN, and a zeroed structure means none.
    std::memset(cells, 0, count * sizeof(FogCell));
    auto* grid = new (record) FogGrid{};
    grid->cells = static_cast<FogCell*>(cells);
    grid->w = w;
    grid->h = h;
    Fog_Grid = grid;
    FogRevealFlag = 0;  // every battle starts with its fog
    if (!noTask && !AddTask(Fog_RecomputeTask, nullptr, nullptr, FOG_RECOMPUTE_TICKS))
        Report_System_Error(38650239, "Fog: the recompute task cannot be added\n");
}

void Fog_Free() {
    if (Task* task = Find_Recompute_Task()) RemoveTask(task);
    Free_Grid();
}

i32 Register_Fog_Job() {
    return Register_Job(JOB_FOG_RECOMPUTE, Fog_RecomputeTask);
}
