// Loads arbitrary bytes as the unit-control part of a saved game on a table
// of a few objects. A load either fails or leaves a state whose counts match
// its slots and whose slots name live objects; the selection's operations
// then walk it without harm.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "control/select/unit_control.h"
#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/save/save_load_manager.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_save_block.h"

namespace {

class Member : public K2ObjChild {
  public:
    explicit Member(u16 kind) {
        id = kind;
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    i32 IsUnit() override { return 1; }
    i32 GetTeam() override { return 0; }
    void JoinSelection() override { AddToSelection(this); }
    void LeaveSelection() override { RemoveFromSelection(this); }
};

std::string g_savePath;

bool Setup() {
    g_savePath = fuzz::Make_Work_Dir("unitcontrol") + "/FUZZ";
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    Start_Inst_Table();
    for (u16 kind : {1001, 1002, 1001, 1515}) new Member(kind);
    fuzz::Reject_On_System_Error();
    fuzz::Reject_On_Fatal_Report();
    return true;
}

bool Consistent() {
    i32 occupied = 0;
    for (K2Object* o : Unit_Control.selected) {
        if (!o) continue;
        ++occupied;
        if (o->InstanceIndex() < 0 || Index2Ptr(o->InstanceIndex()) != o) return false;
    }
    if (occupied != Unit_Control.selectedCount) return false;
    for (const UnitGroup& g : Unit_Control.groups) {
        i32 members = 0;
        for (K2Object* o : g.members) members += o != nullptr;
        if (members != g.count || members > MAX_SELECTED) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    ResetUnitControl();
    fuzz::Save_As_Block(g_savePath, 4000, data, size);
    SaveLoadManager s;
    if (s.Open4Load(g_savePath.c_str()) != 1 || !s.GotoBlock(4000)) std::abort();
    try {
        if (!SLUnitControlVar(&s)) return 0;
        if (!Consistent()) std::abort();
        SelectionKind kinds[9];
        GetSelectionSummary(kinds);
        for (i32 g = 0; g <= TAB_GROUP; ++g) RestoreUnitGroup(g);
        CycleSelection();
        DeselectAll();
    } catch (const fuzz::Rejected&) {
    }
    return 0;
}
