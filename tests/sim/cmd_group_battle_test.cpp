// Command groups in the demo battle: two groups of team 0's fighters meet
// in one wait slot and advance, driven by their units' idle events and the
// computer players' poll. Saved while they wait and move, the loaded battle
// saves the same bytes and runs on with the unbroken battle's digests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/cmdgroup/cmd_group.h"
#include "ai/cmdgroup/cmd_group_tables.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "tests/sim/save_run.h"
#include "tools/demo/demo_defs.h"

namespace {

constexpr u32 GROUPS_START_TICK = 10;
constexpr u32 GROUPS_SAVE_TICK = 70;
constexpr u32 GROUPS_END_TICK = 800;

Base* First_Base(TeamRecord* t) {
    for (Base* b : t->bases)
        if (b) return b;
    return nullptr;
}

CmdGroup* Group_Of(Base* b, const std::vector<K2Object*>& units,
                   const std::vector<CmdRecord>& program, i32 slot) {
    CmdGroup* g = b->NewCmdGroup();
    g->AddUnits(units.data(), static_cast<i32>(units.size()));
    g->AddCommand(program.data(), static_cast<i32>(program.size()));
    g->SetWaitSlot(slot);
    g->Start();
    return g;
}

void Start_Groups() {
    TeamRecord* t = Team_At(0);
    // The computer players' poll drives the waits: team 0 is one.
    t->isComputer = 1;
    Base* b = First_Base(t);
    if (!b) std::_Exit(4);
    std::vector<K2Object*> fighters;
    for (i32 n = 1; n < 4; ++n)
        if (K2Object* u = Demo_Unit(Demo_Tribes()[0].fighter, 0, n)) fighters.push_back(u);
    K2Object* second = Demo_Unit(Demo_Tribes()[1].fighter, 0, 0);
    if (fighters.size() != 3 || !second) std::_Exit(5);
    const i32 slot = CmdGroup_FindFreeWaitSlot();
    Group_Of(b, fighters, {{13, 500, 700, 0}, {15, 0, 0, 0}, {12, 560, 950, 0}, {11, 3, 0, 0}},
             slot);
    Group_Of(b, {second}, {{11, 1, 0, 0}, {15, 0, 0, 0}, {3, 600, 800, 0}, {11, 2, 0, 0}}, slot);
}

// Each command group of team 0's bases: its record and hold.
std::string Groups() {
    std::string out;
    for (Base* b : Team_At(0)->bases)
        if (b)
            for (UnitContainer* c = b->firstChild; c; c = c->nextSibling)
                if (auto* g = dynamic_cast<CmdGroup*>(c))
                    out += " " + std::to_string(g->current) + "/" + std::to_string(g->hold);
    return out;
}

TEST(CmdGroupBattle, GroupsSavedMidProgramGoOnAsTheUnbrokenOnes) {
    save_run::SaveRun run;
    run.saveTick = GROUPS_SAVE_TICK;
    run.endTick = GROUPS_END_TICK;
    run.seedName = "command_groups_mid.sav";
    run.beforeTick = [] {
        if (GameTick == GROUPS_START_TICK) Start_Groups();
        return 0;
    };
    run.atSave = [] { return Groups().empty() ? 6 : 0; };
    run.report = [] { return Groups(); };
    const std::string out = save_run::Expect_Loaded_Battle_Goes_On(run);
    // Both groups met and went on: the single fighter to its last wait, the
    // three holding their advance.
    EXPECT_NE(out.find(" 3/0 2/1"), std::string::npos) << out;
}

}  // namespace

namespace {

class CmdGroupDigest : public DemoBattleFixture {};

// The digest covers a group's program and the wait tables: changing either
// changes it.
TEST_F(CmdGroupDigest, TheStateDigestTakesInProgramsAndWaitTables) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Start_Groups();
        const u64 start = Hash_Game_State();
        auto* g = static_cast<CmdGroup*>(First_Base(Team_At(0))->firstChild);
        g->program[g->recordCount - 1].c += 1;
        const u64 record = Hash_Game_State();
        g->program[g->recordCount - 1].c -= 1;
        const u64 back = Hash_Game_State();
        ++CmdGroup_WaitArrivals[200];
        const u64 table = Hash_Game_State();
        std::printf("%d %d %d\n", record != start, back == start, table != start);
    });
    EXPECT_EQ(out, "1 1 1\n");
}

}  // namespace
