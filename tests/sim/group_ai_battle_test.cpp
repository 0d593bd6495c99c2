// Group-AI groups in the demo battle: team 0's fighters, put in mode 1,
// take their orders from their units' own idle events. Saved while they
// fight, the loaded battle keeps their modes and the hook's copies, saves
// the same bytes and runs on with the unbroken battle's digests.
#include <gtest/gtest.h>

#include <string>

#include "ai/gmai/gm_ai_manager.h"
#include "ai/groupai/group_ai.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/team_events.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/save_run.h"
#include "tools/demo/demo_defs.h"

namespace group_ai_battle {

constexpr u32 GROUPS_START_TICK = 10;
constexpr u32 GROUPS_SAVE_TICK = 150;
constexpr u32 GROUPS_END_TICK = 900;

Base* First_Base(TeamRecord* t) {
    for (Base* b : t->bases)
        if (b) return b;
    return nullptr;
}

void Start_Groups() {
    TeamRecord* t = Team_At(0);
    t->isComputer = 1;
    Base* b = First_Base(t);
    if (!b) std::_Exit(4);
    const i32 fighter = Demo_Tribes()[0].fighter;
    const i32 pair[] = {fighter, fighter};
    if (RegisterGroupAI(b, pair, 2, GROUP_AI_ACTIVE) != 1) std::_Exit(5);
    if (RegisterGroupAI(b, pair, 2, GROUP_AI_ACTIVE) != 1) std::_Exit(6);
}

// Team 0's groups other than its main ones, as mode/count, and the number
// of the hook's copies listening to idle units.
std::string Groups() {
    std::string out;
    for (Base* b : Team_At(0)->bases)
        if (b)
            for (UnitContainer* c = b->firstChild; c; c = c->nextSibling)
                if (c != b->mainGroup)
                    out += " " + std::to_string(static_cast<Group*>(c)->mode) + "/" +
                           std::to_string(c->count);
    i32 hooks = 0;
    for (GmAINode* n = GmAI_Manager ? GmAI_Manager->lists[GM_EVENT_UNIT_IDLE] : nullptr; n;
         n = n->next)
        hooks += n->hook->condition == GroupAI_Condition ? 1 : 0;
    return out + " hooks " + std::to_string(hooks);
}

TEST(GroupAISavedBattle, GroupsSavedMidFightGoOnAsTheUnbrokenOnes) {
    save_run::SaveRun run;
    run.saveTick = GROUPS_SAVE_TICK;
    run.endTick = GROUPS_END_TICK;
    run.seedName = "group_ai_mid.sav";
    run.beforeTick = [] {
        if (GameTick == GROUPS_START_TICK) Start_Groups();
        return 0;
    };
    run.atSave = [] { return Groups().find(" 1/2 1/2") == std::string::npos ? 7 : 0; };
    run.report = [] { return Groups(); };
    const std::string out = save_run::Expect_Loaded_Battle_Goes_On(run);
    EXPECT_NE(out.find("hooks 2"), std::string::npos) << out;
}

}  // namespace group_ai_battle
