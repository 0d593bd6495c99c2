// A skirmish on the demo map as torv-sim --skirmish plays it: team 0 gives
// no orders, team 1 is a computer player. It builds its camp, gathers ki
// and ore, trains fighters and its waves destroy team 0 before tick 30,000.
// Saved while its first wave gathers at the flank and loaded, the battle
// runs on as the unbroken one to the same end. The battle is run once for
// the whole suite.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ai/cmdgroup/cmd_group.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/team_result.h"
#include "ai/tribe/team_tribe.h"
#include "core/instance/instance_table.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/save_run.h"
#include "units/worker/worker.h"

namespace {

// The first wave leaves at tick 15,015; by this tick its first fighters
// stand at the flank point, the others still walk there.
constexpr u32 SKIRMISH_SAVE_TICK = 15320;
constexpr u32 SKIRMISH_LAST_TICK = 30000;
constexpr i32 SKIRMISH_PLAYER = 0;
constexpr i32 SKIRMISH_COMPUTER = 1;
// The game's result states: the battle over, the local team beaten.
constexpr i32 SKIRMISH_OVER = 7;
constexpr i32 SKIRMISH_BEATEN = 0;

i32 Skirmish_Live_Units(const TeamRecord* team) {
    i32 live = 0;
    const UnitNode* node = team->firstNode;
    for (i32 i = 0; i < team->count && node; ++i, node = node->next)
        if (node->unit && node->unit->GetLifeState() != LIFE_DEAD) ++live;
    return live;
}

// The team's command groups that are part-way through their programs.
i32 Skirmish_Groups_Mid_Program(const TeamRecord* team) {
    i32 n = 0;
    for (Base* b : team->bases)
        if (b)
            for (UnitContainer* c = b->firstChild; c; c = c->nextSibling)
                if (c->GetGroupType() == 2) {
                    const auto* g = static_cast<const CmdGroup*>(c);
                    if (g->current >= 0 && g->current < g->recordCount) ++n;
                }
    return n;
}

// The units of the team's command groups already done with their record.
i32 Skirmish_Ready_Units(const TeamRecord* team) {
    i32 n = 0;
    for (Base* b : team->bases)
        if (b)
            for (UnitContainer* c = b->firstChild; c; c = c->nextSibling)
                if (c->GetGroupType() == 2) {
                    const UnitNode* node = c->firstNode;
                    for (i32 i = 0; i < c->count && node; ++i, node = node->next)
                        n += node->ready ? 1 : 0;
                }
    return n;
}

// The team's workers docked at a site.
i32 Skirmish_Docked_Workers(i32 teamIndex) {
    i32 n = 0;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        auto* w = dynamic_cast<Worker*>(Index2Ptr(i));
        if (w && w->GetTeam() == teamIndex && w->GetMark()) ++n;
    }
    return n;
}

// What the battle shows at the save, the same in the saving and the
// loading run.
std::string Skirmish_At_Save;

int Skirmish_Note_Save() {
    const TeamRecord* computer = Team_At(SKIRMISH_COMPUTER);
    if (!computer) return 4;
    std::ostringstream out;
    out << "\nsave " << Skirmish_Groups_Mid_Program(computer) << ' '
        << Skirmish_Ready_Units(computer) << ' ' << Skirmish_Docked_Workers(SKIRMISH_COMPUTER);
    Skirmish_At_Save = out.str();
    return 0;
}

std::string Skirmish_Report() {
    const TeamRecord* computer = Team_At(SKIRMISH_COMPUTER);
    const TeamRecord* player = Team_At(SKIRMISH_PLAYER);
    if (!computer || !player) return "\nno teams";
    const i32 tribe = computer->tribe;
    i32 fighters = 0;
    const i32 worker = TeamTribe_Table1(tribe);
    for (i32 id = 1001; id <= 1500; ++id)
        if (id != worker) fighters += computer->CountAllUnits(id);
    const i32* s = computer->statistics;
    std::ostringstream out;
    out << Skirmish_At_Save << "\ndecided " << GameTick << ' ' << GameLoopState << ' ' << GameResult
        << "\nplayer " << Skirmish_Live_Units(player) << "\nbuilt "
        << computer->CountAllUnits(TeamTribe_BaseType(tribe)) << ' '
        << computer->CountAllUnits(TeamTribe_FirstProducerType(tribe)) << ' '
        << computer->CountAllUnits(TeamTribe_UnitType(tribe, 0)) << ' ' << fighters << ' '
        << s[STAT_UNITS_BUILT] << ' ' << s[STAT_KI_GATHERED] << ' ' << s[STAT_ORE_GATHERED];
    return out.str();
}

struct SkirmishSeen {
    i32 groupsMidProgram = 0, readyUnits = 0, docked = 0;
    u32 decidedTick = 0;
    i32 state = 0, result = 0, playerUnits = -1;
    i32 centres = 0, producers = 0, housings = 0, fighters = 0, unitsBuilt = 0;
    i32 kiGathered = 0, oreGathered = 0;
};

class SkirmishBattle : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        save_run::SaveRun run;
        run.skirmish = true;
        run.untilDecided = true;
        run.saveTick = SKIRMISH_SAVE_TICK;
        run.endTick = SKIRMISH_LAST_TICK;
        run.atSave = Skirmish_Note_Save;
        run.report = Skirmish_Report;
        run.seedName = "skirmish_mid.sav";
        output = new std::string(save_run::Expect_Loaded_Battle_Goes_On(run));
        std::istringstream in(*output);
        unsigned long long chain = 0;
        std::string word;
        SkirmishSeen& k = *(seen = new SkirmishSeen);
        parsed =
            static_cast<bool>(in >> chain >> word >> k.groupsMidProgram >> k.readyUnits >>
                              k.docked >> word >> k.decidedTick >> k.state >> k.result >> word >>
                              k.playerUnits >> word >> k.centres >> k.producers >> k.housings >>
                              k.fighters >> k.unitsBuilt >> k.kiGathered >> k.oreGathered);
    }
    static void TearDownTestSuite() {
        delete output;
        delete seen;
    }
    void SetUp() override { ASSERT_TRUE(parsed) << *output; }

    static inline std::string* output = nullptr;
    static inline SkirmishSeen* seen = nullptr;
    static inline bool parsed = false;
};

TEST_F(SkirmishBattle, TheComputerBuildsItsCampGathersAndTrainsFighters) {
    EXPECT_GE(seen->centres, 1);
    EXPECT_GE(seen->producers, 1);
    EXPECT_GE(seen->housings, 1);
    EXPECT_GT(seen->fighters, 0);
    // It starts with workers alone: every fighter it has it trained.
    EXPECT_GE(seen->unitsBuilt, seen->fighters);
    EXPECT_GT(seen->kiGathered, 0);
    EXPECT_GT(seen->oreGathered, 0);
}

TEST_F(SkirmishBattle, ItsWavesDestroyThePlayerBeforeTick30000) {
    EXPECT_LT(seen->decidedTick, SKIRMISH_LAST_TICK);
    EXPECT_EQ(seen->state, SKIRMISH_OVER);
    EXPECT_EQ(seen->result, SKIRMISH_BEATEN);
    EXPECT_EQ(seen->playerUnits, 0);
}

// The suite's run loads the save, checks that saving it again gives the
// same bytes and that it ends as the unbroken battle; the save holds what
// makes that worth checking: a wave part-way through its program, some of
// its units done with their record and others not, and docked workers.
TEST_F(SkirmishBattle, TheSaveHoldsAWaveMidProgramAndDockedWorkers) {
    EXPECT_GT(seen->groupsMidProgram, 0);
    EXPECT_GT(seen->readyUnits, 0);
    EXPECT_GT(seen->docked, 0);
}

}  // namespace
