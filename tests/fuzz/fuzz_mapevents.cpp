// Loads arbitrary bytes as the map event table's part of save block 1000
// over a map of 8 x 4 object cells, then walks a unit through every cell and
// ends every loaded area. Each input loads or is refused; either way every
// cell's list must be empty again at the end.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "engine/memory/node_pool.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_save_block.h"
#include "world/events/map_events.h"
#include "world/map/map.h"
#include "world/map/terrain_tiles.h"
#include "world/world_hooks.h"

namespace {

class Walker final : public K2ObjChild {
  public:
    Walker() {
        id = 1001;
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    i32 IsUnit() override { return 1; }
};

Walker* g_walker = nullptr;
std::string g_savePath;
u32 g_posted = 0;

bool Setup() {
    g_savePath = fuzz::Make_Work_Dir("mapevents") + "/FUZZ";
    if (!Init_Mem(32 << 20, 64 << 20, 20000)) std::abort();
    Start_Inst_Table();
    fuzz::Reject_On_System_Error();
    if (!Terrain_Create(8, 8) || Dbg_Init_Node_Heap() != 1) std::abort();
    Install_Map_Event_Hooks();
    World_Hooks.PostGmEvent = [](const GmEvent*) { ++g_posted; };
    CurrentMap = new Map;
    if (!CurrentMap->AllocGrid(8, 8)) std::abort();
    g_walker = new Walker;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::Save_As_Block(g_savePath, 1000, data, size);
    SaveLoadManager s;
    if (s.Open4Load(g_savePath.c_str()) == 1 && s.GotoBlock(1000)) {
        try {
            SLGameMapVar(&s);
        } catch (const fuzz::Rejected&) {
        }
    }
    s.Close();
    Map* m = CurrentMap;
    for (i32 c = 0; c < m->objectColumns; ++c)
        for (i32 r = 0; r < m->objectRows; ++r) {
            m->InsertObject(c, r, g_walker, 0);
            m->RemoveObject(c, r, g_walker);
        }
    Map_Events_Release();
    for (i32 c = 0; c < m->objectColumns; ++c)
        for (i32 r = 0; r < m->objectRows; ++r)
            if (m->Cell(c, r)->events || m->Cell(c, r)->eventCount) std::abort();
    return 0;
}
