// Making group-AI groups, their modes and the hook that hands their idle
// units to the group AI.
#include "ai/groupai/group_ai.h"

#include <vector>

#include "ai/gmai/ai_callbacks.h"
#include "ai/gmai/gm_ai_manager.h"
#include "ai/team/base.h"
#include "ai/team/team_events.h"
#include "ai/team/unit_run.h"
#include "core/instance/instance_table.h"
#include "engine/base/game_services.h"

namespace {

constexpr i32 CANT_REGISTER = 847363;
constexpr i32 NO_GROUP = 47383626;

// Event kinds 3, 6 and 15; only 15, an idle unit, is acted on.
constexpr u32 GROUP_AI_KINDS = 0x4024;

// The one record every group in mode 1 registers a copy of; built on first
// use and kept for the program's run.
const GmAI& Group_AI_Hook() {
    static const GmAI hook(GROUP_AI_KINDS, GM_AI_PRIORITY, GroupAI_Condition, GroupAI_OnEvent, 0,
                           GM_AI_NONZERO, 1, -1, 1, 0, 0);
    return hook;
}

}  // namespace

i32 RegisterGroupAI(Base* base, const i32* types, i32 n, u8 mode) {
    Group* group = base->NewGroupOfTypes(types, n);
    if (!group) return 0;
    if (!GroupAI_SetMode(group, mode))
        Report_System_Error(CANT_REGISTER, "Can't Reister Group AI(%d)\n", mode);
    return 1;
}

i32 GroupAI_SetMode(Group* group, u8 mode) {
    group->mode = mode;
    switch (mode) {
        case GROUP_AI_NONE:
        case GROUP_AI_HELD:
            return 1;
        case GROUP_AI_ACTIVE:
            return GroupAI_Init(group);
        default:
            return 0;
    }
}

// The units are listed first: a unit that goes home leaves the group, and
// the last one deletes it.
i32 GroupAI_Init(Group* group) {
    const GmAI& hook = Group_AI_Hook();
    std::vector<K2Object*> units;
    Walk_Run(group, NULL_IN_RUN, [&](UnitNode* node) {
        units.push_back(node->unit);
        return false;
    });
    for (K2Object* unit : units) GroupAI_UnitIdle(unit);
    RegisterGmAI(&hook);
    return 1;
}

// A unit that is gone by the time its event is offered has nothing to do;
// nor has a structure still being built, which joins a group when done.
i32 GroupAI_Condition(const GmEvent* event, GmAI*) {
    if (event->kind != GM_EVENT_UNIT_IDLE) return 0;
    K2Object* unit = Index2Ptr(event->unit);
    if (!unit) return 0;
    const auto* group = static_cast<const Group*>(unit->GetGroupInfo());
    if (!group && unit->IsStructure() && !unit->IsBuilt()) return 0;
    if (!group) Report_System_Error(NO_GROUP, "No Group Ptr, %s, %d\n", "group_ai.cpp", __LINE__);
    return group->mode == GROUP_AI_ACTIVE ? 1 : 0;
}

void GroupAI_OnEvent(const GmEvent* event, GmAI*) {
    if (event->kind != GM_EVENT_UNIT_IDLE) return;
    if (K2Object* unit = Index2Ptr(event->unit)) GroupAI_UnitIdle(unit);
}
