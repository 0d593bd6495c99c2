// The team AI on the demo battle's real units: team 0 a computer player,
// team 1 a human. Workers put to work by the counts of their base, reactions
// to hits (detectors, masons, the clamped detector point), the base event
// and the transports' bookkeeping, and the start of a new battle.
#include "ai/teamai/team_ai.h"

#include "ai/gmai/gm_ai_manager.h"
#include "ai/teamai/team_ai_install.h"
#include "tests/ai/cmd_group_fixture.h"
#include "tests/core/defs_fixture.h"
#include "units/unit/unit_factory.h"
#include "units/worker/worker_install.h"

using namespace cmd_group_test;

namespace {

constexpr i32 WORKER = 1080;  // team 0's worker
constexpr i32 MASON = 1026;
constexpr i32 DETECTOR = 1123;
constexpr i32 WORKER_FLAGS = 8 | 0x1000;

// The unit's current order and cloak, which only its own code sets.
struct Unit_Access : Unit {
    static Cmd& Current(K2Object* u) {
        return static_cast<Unit*>(u)->*(&Unit_Access::currentOrder);
    }
    static u8& Cloak(K2Object* u) { return static_cast<Unit*>(u)->*(&Unit_Access::cloakLevel); }
};

class TeamAIBattle : public CmdGroupBattle {
  protected:
    // The map's sites and workers of their own classes, which hold and
    // gather resources; the table is given back after the test.
    void SetUp() override {
        std::copy(std::begin(Unit_Class_Makers), std::end(Unit_Class_Makers), std::begin(makers));
        Install_Workers();
        CmdGroupBattle::SetUp();
        enemy = Team_At(1);
        // Sites with something left in them.
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            K2Object* o = InstTbl[i];
            if (o && o->IsUnit() && (o->ID() == 1556 || o->ID() == 1559))
                static_cast<Unit*>(o)->SetKiOreAmount(1000);
        }
        // The demo's workers carry 0x1000 but not the armed flag 8 that a
        // worker of the game's data carries with it.
        for (K2Object* u : Units_Of(0, WORKER)) {
            u->SetFlags(WORKER_FLAGS);
            Unit_Access::Current(u) = Cmd{};
        }
    }
    // A unit of the team at the point, its queue empty and its order code.
    K2Object* Make(i32 kind, i32 teamIndex, i32 x, i32 y, i32 code = 0) {
        Unit* u = CreateUnitAt(kind, Pack_Point(x, y), Map_GroundHeight(x, y), teamIndex, 0, 0);
        EXPECT_NE(u, nullptr) << kind;
        if (!u) return nullptr;
        Take_Orders(u);
        if (kind == WORKER || kind == MASON) u->SetFlags(WORKER_FLAGS);
        Unit_Access::Current(u) = Cmd{};
        Unit_Access::Current(u).code = code;
        return u;
    }
    static i32 Index_Of_Kind_Near(i32 kind, i32 x, i32 y) {
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            K2Object* o = InstTbl[i];
            if (!o || !o->IsUnit() || o->ID() != kind) continue;
            i16 p[3];
            o->GetPosition(p);
            if (std::abs(p[0] - x) < 64 && std::abs(p[1] - y) < 64) return i;
        }
        return -1;
    }
    void TearDown() override {
        GmAIManager_Free();
        CmdGroupBattle::TearDown();
        std::copy(std::begin(makers), std::end(makers), std::begin(Unit_Class_Makers));
    }
    UnitClassMaker makers[UNIT_CLASS_COUNT] = {};
    TeamRecord* enemy = nullptr;
};

struct WorkerCase {
    const char* name;
    i32 kiGatherers, oreGatherers, shortOfOre, job;
    i32 code;  // the order the worker gets; 0 none
    bool toKiSite;
    i32 ownCode = 0;  // the worker's own order, still current as it is put to work
};

// The base's other workers gather as the row says; the site counts near the
// worker are one KI site and one ORE site. The gathering a worker put to
// work again had stopped is none of the base's.
const WorkerCase WORKER_CASES[] = {
    {"FiveOnKiNoneOnOreShortOfOreGoesToOre", 5, 0, 1, TEAM_AI_JOB_DECIDE, 4002, false},
    {"EnoughOnBothStands", 5, 3, 1, TEAM_AI_JOB_DECIDE, 6000, false},
    {"ALoneWorkerGathersKi", 0, 0, 0, TEAM_AI_JOB_DECIDE, 4001, true},
    {"OreFullSendsToKi", 0, 3, 1, TEAM_AI_JOB_DECIDE, 4001, true},
    {"ThePlannersJobTwoIsOre", 0, 0, 0, 2, 4002, false},
    {"JobZeroStands", 0, 0, 0, 0, 6000, false},
    {"TheKiGathererPutToWorkAgainGathersKi", 0, 3, 1, TEAM_AI_JOB_DECIDE, 4001, true, 4001},
    {"AnOreCarrierPutToWorkAgainGathersOre", 1, 2, 1, TEAM_AI_JOB_DECIDE, 4002, false, 4004},
};

class WorkerTable : public TeamAIBattle, public ::testing::WithParamInterface<WorkerCase> {};

TEST_P(WorkerTable, TheWorkerGetsTheJobOfItsBase) {
    const WorkerCase& c = GetParam();
    K2Object* worker = Units_Of(0, WORKER).front();
    Base* home = static_cast<Base*>(static_cast<Group*>(worker->GetGroupInfo())->parent);
    // The base's other units are its gatherers: what counts is their order.
    K2Object* others[32];
    const i32 n = CollectUnitsFiltered(home, 0, 0, 0, 0, nullptr, others, 32, nullptr);
    i32 given = 0;
    for (i32 k = 0; k < n; ++k) {
        if (others[k] == worker) continue;
        Unit_Access::Current(others[k]).code = given < c.kiGatherers                    ? 4001
                                               : given < c.kiGatherers + c.oreGatherers ? 4002
                                                                                        : 0;
        ++given;
    }
    ASSERT_GE(given, c.kiGatherers + c.oreGatherers);
    Unit_Access::Current(worker).code = c.ownCode;
    team->oreShortfall = c.shortOfOre;
    home->peakWorkers = 0;
    TeamAI_AssignWorker(team, worker, c.job);
    EXPECT_EQ(home->peakWorkers, c.kiGatherers + c.oreGatherers);
    const std::vector<Cmd> orders = Take_Orders(worker);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].code, c.code);
    EXPECT_EQ(orders[0].team, 0);
    EXPECT_EQ(orders[0].unit, worker->InstanceIndex());
    if (c.code == 4001 || c.code == 4002)
        EXPECT_EQ(orders[0].param1, c.toKiSite ? Index_Of_Kind_Near(1556, 320, 160)
                                               : Index_Of_Kind_Near(1559, 288, 352));
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkerTable, ::testing::ValuesIn(WORKER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TeamAIBattle, AWorkerInACommandGroupIsNeverReassigned) {
    K2Object* held = Units_Of(0, WORKER)[0];
    K2Object* free = Units_Of(0, WORKER)[1];
    CmdGroup* g = base->NewCmdGroup();
    g->AddUnits(&held, 1);
    for (i32 kind : {2, 15}) {
        Take_Orders(held);
        Take_Orders(free);
        for (K2Object* u : {held, free}) {
            const GmEvent e{kind, 0, u->InstanceIndex(), 0, 0, 0, 0};
            EXPECT_EQ(TeamAI_HandleEvent(&e), 1);
        }
        EXPECT_TRUE(Take_Orders(held).empty()) << "kind " << kind;
        const std::vector<Cmd> given = Take_Orders(free);
        ASSERT_EQ(given.size(), 1u) << "kind " << kind;
        EXPECT_EQ(given[0].code, 4001);
    }
    // A human team's worker is not the team AI's.
    K2Object* human = Units_Of(1, Demo_Tribes()[1].worker).front();
    human->SetFlags(WORKER_FLAGS);
    Take_Orders(human);
    const GmEvent idle{15, 1, human->InstanceIndex(), 0, 0, 0, 0};
    EXPECT_EQ(TeamAI_HandleEvent(&idle), 0);
    EXPECT_TRUE(Take_Orders(human).empty());
}

TEST_F(TeamAIBattle, ACloakedHitAsksForDetectorsEvenWithNoneToSend) {
    K2Object* victim = Units_Of(0, WORKER)[0];
    K2Object* attacker = Units_Of(1, Demo_Tribes()[1].fighter).front();
    Unit_Access::Cloak(attacker) = 0;
    ASSERT_TRUE(attacker->IsCloaked());
    TeamAI_OnAttacked(team, victim, attacker);
    EXPECT_EQ(team->needsDetectors, 1);
    // A hit from an ally is no attack.
    team->needsDetectors = 0;
    team->SetAlly(1, 0);
    TeamAI_OnAttacked(team, victim, attacker);
    EXPECT_EQ(team->needsDetectors, 0);
}

// The detector goes to the attacker's point mirrored through the victim;
// mirrored off the map's west edge it stops at the edge, its old order
// after the move.
TEST_F(TeamAIBattle, TheDetectorsPointIsKeptOnTheMap) {
    K2Object* victim = Make(Demo_Tribes()[0].fighter, 0, 40, 600);
    K2Object* attacker = Make(Demo_Tribes()[1].fighter, 1, 300, 640);
    K2Object* far = Make(DETECTOR, 0, 700, 300, 6000);
    K2Object* busy = Make(DETECTOR, 0, 70, 650, 3000);
    K2Object* near = Make(DETECTOR, 0, 100, 560, 3002);
    ASSERT_TRUE(victim && attacker && far && busy && near);
    EXPECT_EQ(TeamAI_FindNearestDetector(team, victim), near);
    TeamAI_SendDetector(team, victim, attacker);
    const std::vector<Cmd> orders = Take_Orders(near);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].code, 3000);
    EXPECT_EQ(orders[0].x, 0);
    EXPECT_EQ(orders[0].y, 560);
    EXPECT_EQ(orders[0].z, CurrentMap->GetGroundHeight(0, 560));
    EXPECT_EQ(orders[1].code, 3002);
    EXPECT_TRUE(Take_Orders(far).empty());
    EXPECT_TRUE(Take_Orders(busy).empty());
}

// The base's defenders: the fighter by the centre; enemies: those made in
// the area. Three masons stand by; at most two take up arms.
struct MasonCase {
    const char* name;
    i32 enemies, extraDefenders, armed;
};
const MasonCase MASON_CASES[] = {
    {"AsManyEnemiesAsDefendersArmTwo", 1, 0, 2},
    {"MoreEnemiesStillArmOnlyTwo", 3, 0, 2},
    {"FewerEnemiesThanDefendersArmNone", 1, 1, 0},
};

class MasonTable : public TeamAIBattle, public ::testing::WithParamInterface<MasonCase> {};

TEST_P(MasonTable, MasonsTakeUpArmsOnlyWhileOutnumbered) {
    const MasonCase& c = GetParam();
    std::vector<K2Object*> masons;
    for (i32 k = 0; k < 3; ++k) masons.push_back(Make(MASON, 0, 120 + 48 * k, 110));
    for (i32 k = 0; k < c.extraDefenders; ++k) Make(Demo_Tribes()[0].fighter, 0, 200, 700);
    K2Object* attacker = nullptr;
    for (i32 k = 0; k < c.enemies; ++k)
        attacker = Make(Demo_Tribes()[1].fighter, 1, 420 + 48 * k, 600);
    for (K2Object* m : masons) ASSERT_NE(m, nullptr);
    ASSERT_NE(attacker, nullptr);
    ASSERT_EQ(TeamAI_BaseUnderAttack(team, attacker), base);
    EXPECT_EQ(TeamAI_CountEnemiesInBase(team, base), c.enemies);
    const i32 defenders = TeamAI_CountDefendersInBase(team, base);
    EXPECT_GE(defenders, 1 + c.extraDefenders);
    TeamAI_DefendBase(team, masons[0], attacker);
    i32 armed = 0;
    for (K2Object* m : masons) {
        auto* g = static_cast<Group*>(m->GetGroupInfo());
        if (!g->IsCmdGroup()) continue;
        ++armed;
        const auto* cg = static_cast<CmdGroup*>(g);
        ASSERT_EQ(cg->recordCount, 4);
        EXPECT_EQ(cg->program[0].type, CMD_CHANGE_KIND);
        EXPECT_EQ(cg->program[0].a, 1024);
        EXPECT_EQ(cg->program[1].type, CMD_FORMATION_MOVE);
        EXPECT_EQ(cg->program[2].type, CMD_ATTACK_NEAR_GROUP);
        EXPECT_EQ(cg->program[3].a, MASON);
        EXPECT_EQ(Last_Code(m), 5000);
    }
    EXPECT_EQ(armed, c.armed);
}

INSTANTIATE_TEST_SUITE_P(Cases, MasonTable, ::testing::ValuesIn(MASON_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TeamAIBattle, ABaseEventNamingNoTeamOrAnEmptySlotIsFatal) {
    defs_test::Expect_Fatal(
        [] {
            const GmEvent e{19, 6, 0, 0, 0, 0, 0};
            TeamAI_HandleEvent(&e);
        },
        387236, "Invalid Team ID(6)");
    defs_test::Expect_Fatal(
        [] {
            const GmEvent e{19, 0, 7, 0, 0, 0, 0};
            TeamAI_HandleEvent(&e);
        },
        387236, "Invalid Base Index(7)");
}

TEST_F(TeamAIBattle, ABaseEventKeepsAComputerBaseGarrisoned) {
    i32 slot = 0;
    while (team->bases[slot] != base) ++slot;
    base->keepGarrison = 0;
    const GmEvent e{19, 0, slot, 0, 0, 0, 0};
    EXPECT_EQ(TeamAI_HandleEvent(&e), 1);
    EXPECT_EQ(base->keepGarrison, 1);
}

// A base in another region than every base of the team's own asks for
// transports; an ally's base or one in the same region does not. The new
// base's own team needs them too: the other team's base lies across.
TEST_F(TeamAIBattle, TransportsAreNeededAcrossRegionsOnly) {
    Base* theirs = First_Base(enemy);
    ASSERT_NE(theirs, nullptr);
    theirs->centreRegion = base->centreRegion;
    EXPECT_EQ(TeamAI_NeedsTransport(team, theirs), 0);
    theirs->centreRegion = base->centreRegion + 1;
    EXPECT_EQ(TeamAI_NeedsTransport(team, theirs), 1);
    i32 regions[TEAM_AI_BASE_REGIONS];
    EXPECT_EQ(TeamAI_BaseRegions(team, regions), 1);
    EXPECT_EQ(regions[0], base->centreRegion);
    team->needsTransports = 0;
    enemy->needsTransports = 0;
    TeamAI_OnBaseCreated(theirs);
    EXPECT_EQ(team->needsTransports, 1);
    EXPECT_EQ(enemy->needsTransports, 1);
    team->SetAlly(1, 0);
    EXPECT_EQ(TeamAI_NeedsTransport(team, theirs), 0);
}

// The start of a new battle through the shell's hook: the computer team's
// workers walk to the KI site, its planner runs outside a game on the map's
// own settings, and the first tick event follows.
TEST_F(TeamAIBattle, ANewBattleSendsComputerWorkersToKiAndStartsPlanners) {
    static i32 tickPosted = 0;
    for (i32 sub : {0, 1}) {
        tickPosted = 0;
        Shell_Hooks.AI_StartNewGame = [](i32) {
            tickPosted = Team_At(0)->needsTransports + 10;
            return 1;
        };
        Install_TeamAI();
        GetGameInfoManager()->subType = sub;
        team->plannerEnabled = 0;
        for (K2Object* u : Units_Of(0, WORKER)) Take_Orders(u);
        for (K2Object* u : Units_Of(1, Demo_Tribes()[1].worker)) Take_Orders(u);
        EXPECT_EQ(Shell_Hooks.AI_StartNewGame(0), 1);
        EXPECT_EQ(tickPosted, 10) << "the tick event did not follow";
        EXPECT_EQ(team->plannerEnabled, sub == 1 ? 0 : 1);
        EXPECT_EQ(enemy->plannerEnabled, 0);
        i16 site[3];
        InstTbl[Index_Of_Kind_Near(1556, 320, 160)]->GetPosition(site);
        for (K2Object* u : Units_Of(0, WORKER)) {
            const std::vector<Cmd> orders = Take_Orders(u);
            ASSERT_EQ(orders.size(), 1u);
            EXPECT_EQ(orders[0].code, 3000);
            EXPECT_EQ(orders[0].x, site[0]);
            EXPECT_EQ(orders[0].y, site[1]);
        }
        for (K2Object* u : Units_Of(1, Demo_Tribes()[1].worker))
            EXPECT_TRUE(Take_Orders(u).empty());
    }
}

}  // namespace
