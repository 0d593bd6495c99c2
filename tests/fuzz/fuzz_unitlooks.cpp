// Loads arbitrary bytes as a selection marker's or a unit shadow's saved
// block (the first byte chooses), with a unit and three tiles to name as
// owners. Each input loads, is refused (0), or stops with a fatal report,
// which the harness turns into a rejection.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_save_block.h"
#include "units/marker/selector.h"
#include "units/shadow/unit_shadow.h"
#include "world/tiles/tile.h"

namespace {

// Feeds one saved block to a shadow or marker built on a shared owner, and recomputes its drawing
// rectangle if the load succeeds. Setup installs the definitions, owner and tiles once, and they
// stay in place for every input; only the save file and the loaded object are new each time.
constexpr i32 OWNER_KIND = 1005;
constexpr i32 MARKER_KIND = 4101;
constexpr i32 SHADOW_KIND = 4201;

// One class serves all three kinds, since the owner's definition must name a shadow and a marker
// kind and those kinds need definitions of their own.
class LooksDef : public ObjectDef {
  public:
    explicit LooksDef(i32 id) : id(id) {}
    i32 GetID() const override { return id; }
    i32 GetResSize() const override { return 0; }
    i32 SetRes(const void*, i32) override { return 0; }
    const char* GetName() const override { return "NULL"; }
    i32 GetShadowId() const override { return SHADOW_KIND; }
    i32 GetSelectorId() const override { return MARKER_KIND; }
    i32 id;
};

class Owner : public K2ObjChild {
  public:
    Owner() { instanceIndex = static_cast<i16>(New_Instance(this)); }
    ObjectDef* GetDefinition() override { return Load_Definition(OWNER_KIND); }
    u16 ID() override { return OWNER_KIND; }
};

// Setup registers pointers into this array and points TileTbl at g_tiles, so both must live as
// long as the process.
LooksDef g_defs[] = {LooksDef(OWNER_KIND), LooksDef(MARKER_KIND), LooksDef(SHADOW_KIND)};
Tile g_tiles[3];
Owner* g_owner = nullptr;
std::string g_savePath;

bool Setup() {
    g_savePath = fuzz::Make_Work_Dir("unitlooks") + "/FUZZ";
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    Start_Inst_Table();
    for (LooksDef& d : g_defs) Register_Definition(d.id, &d);
    g_owner = new Owner;
    TileTbl = g_tiles;
    // Must match the length of g_tiles, as the table itself is a bare pointer.
    TileTableSize = 3;
    fuzz::Reject_On_System_Error();
    fuzz::Reject_On_Fatal_Report();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    // An empty input has no choosing byte, and size - 1 below would wrap round; a single byte
    // gives an empty block.
    if (!ready || size == 0) return 0;
    fuzz::Save_As_Block(g_savePath, 1000, data + 1, size - 1);
    SaveLoadManager s;
    if (s.Open4Load(g_savePath.c_str()) == 1 && s.GotoBlock(1000)) {
        try {
            // An odd first byte loads a shadow, an even one a marker. Either object lives inside
            // the try block, so it is destroyed before the file closes, even when a rejection is
            // thrown.
            if (data[0] & 1) {
                UnitShadow shadow(g_owner);
                if (shadow.SL(&s)) shadow.UpdateDrawRect();
            } else {
                Selector marker(g_owner);
                if (marker.SL(&s)) marker.UpdateDrawRect();
            }
        } catch (const fuzz::Rejected&) {
        }
    }
    s.Close();
    return 0;
}
