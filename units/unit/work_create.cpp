#include "units/unit/work_create.h"

#include <cstdio>

#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "units/unit/hero_kinds.h"
#include "units/unit/kind_sets.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"

namespace {

// Asks for the work order when the kind gets one. Until the work orders
// exist no hook is set and no unit gets any; once set, a null answer is an
// allocation that failed.
WorkOrder* Make(Unit* unit, bool gets, WorkSlot slot, const char* message, i32 code) {
    if (!gets || !Unit_Hooks.newWorkOrder) return nullptr;
    WorkOrder* w = Unit_Hooks.newWorkOrder(slot, unit);
    if (!w) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText, message, unit->ID());
        System_Error_Msg(code);
    }
    return w;
}

}  // namespace

WorkOrder* CreateWorkBuild(Unit* unit) {
    const bool gets = Is_Kind_Of(unit->ID(), {1001, 1024, 1026, 1051, 1052, 1080, 1124});
    return Make(unit, gets, WORK_BUILD, "Create WorkBuild ERROR in CreateWorkBuild(%d)\n", 5723981);
}

WorkOrder* CreateResearch(Unit* unit) {
    return Make(unit, true, WORK_RESEARCH, "new Research ERROR (%d)\n", 47231);
}

WorkOrder* CreateUpgrade(Unit* unit) {
    return Make(unit, true, WORK_UPGRADE, "new Upgrade ERROR (%d)\n", 32579);
}

WorkOrder* CreateClone(Unit* unit) {
    return Make(unit, unit->ID() == 1052, WORK_CLONE, "new Clone (%d)", 92853);
}

WorkOrder* CreateMutate(Unit* unit) {
    return Make(unit, true, WORK_MUTATE, "new Mutate ERROR (%d)\n", 634552);
}

// By the id the unit was built with, so a change of kind does not give or
// take it.
WorkOrder* CreateChangeLevel(Unit* unit) {
    return Make(unit, IsHeroKind(unit->GetKindCopy()) != 0, WORK_CHANGE_LEVEL,
                "new ChangeLevel(%d)", 3251643);
}

WorkOrder* CreateWorkRepair(Unit* unit) {
    const bool gets = Is_Kind_Of(unit->ID(), {1024, 1026, 1080, 1124});
    return Make(unit, gets, WORK_REPAIR, "new WorkRepair ERROR(%d)", 343125);
}

SelfRepair* CreateSelfRepair(Unit* unit) {
    return Unit_Hooks.newSelfRepair ? Unit_Hooks.newSelfRepair(unit) : nullptr;
}

void RegisterDeStealthByType(K2Object* unit) {
    if (Is_Kind_Of(unit->ID(), {1023, 1108, 1113, 1117, 1123}) && Unit_Hooks.addDeStealthUnit)
        Unit_Hooks.addDeStealthUnit(unit);
}

i32 IsDeStealthUnit(K2Object* unit) {
    if (Is_Kind_Of(unit->ID(), {1023, 1108, 1113, 1117, 1123, 1517, 1526, 1531, 1539, 1545, 1546}))
        return 1;
    return unit->IsHero() && unit->GetHeroMode() == 1;
}
