// Loads arbitrary bytes as the registries' parts of a saved game (no-attack
// regions, detectors, SDI structures, in the saved order), with units of a
// few teams and kinds in the instance table. Each input loads or is refused.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/save/save_load_manager.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_save_block.h"
#include "world/registry/deattack_regions.h"
#include "world/registry/destealth_units.h"
#include "world/registry/sdi_registry.h"

namespace {

class Member : public K2ObjChild {
  public:
    Member(u16 kind, i32 t, i32 unit) : team(t), unit(unit) {
        id = kind;
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    i32 IsUnit() override { return unit; }
    i32 GetTeam() override { return team; }
    i32 GetMajorType() override { return unit ? MAJOR_UNIT : MAJOR_BULLET; }
    i32 team;
    i32 unit;
};

std::string g_savePath;

bool Setup() {
    g_savePath = fuzz::Make_Work_Dir("registries") + "/FUZZ";
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    Start_Inst_Table();
    new Member(1001, 0, 1);
    new Member(SDI_UNIT_ID, 0, 1);
    new Member(SDI_UNIT_ID, 2, 1);
    new Member(3001, 0, 0);
    new Member(SDI_UNIT_ID, 8, 1);
    fuzz::Reject_On_System_Error();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::Save_As_Block(g_savePath, 4000, data, size);
    SaveLoadManager s;
    if (s.Open4Load(g_savePath.c_str()) == 1 && s.GotoBlock(4000)) {
        try {
            if (SLDeAttackRegions(&s) && SLDeStealthUnits(&s)) SDI_DoSL(&s);
        } catch (const fuzz::Rejected&) {
        }
    }
    s.Close();
    DeAttack_FreeAll();
    DeStealth_FreeAll();
    SDI_FreeAll();
    return 0;
}
