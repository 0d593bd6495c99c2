// The planner's make operation on the demo battle's real units: team 0 is
// the tribe whose centre (1515) trains workers (1080) and builds the first
// producer (1516), whose workers build the housing (1507); team 1's masons
// (1026) build its centre (1550) and producer (1518). Every reason, the
// chain of substitutes and the orders given, field by field.
#include "ai/buildai/build_ai_make.h"

#include <algorithm>

#include "ai/buildai/build_ai.h"
#include "ai/site/ai_site.h"
#include "control/tech/tech_tree.h"
#include "core/defs/definitions.h"
#include "core/shell/game_info.h"
#include "tests/ai/cmd_group_fixture.h"
#include "units/build/build_bits.h"
#include "units/build/producer.h"
#include "units/orders/order_codes.h"
#include "world/map/team_id_list.h"

using namespace cmd_group_test;

namespace {

constexpr i32 WORKER = 1080;
constexpr i32 CENTRE = 1515;
constexpr i32 PRODUCER = 1516;
constexpr i32 HOUSING = 1507;
constexpr i32 FIGHTER = 1001;
constexpr i32 TOWER = 1517;  // needs the producer
constexpr i32 MASON = 1026;
constexpr i32 EAST_CENTRE = 1550;
constexpr i32 CROSSBOWMAN = 1025;
constexpr i32 EAST_PRODUCER = 1518;

class BuildAIMake : public CmdGroupBattle {
  protected:
    void SetUp() override {
        CmdGroupBattle::SetUp();
        CmdGroup_Hooks = {};
        Site_Hooks = {};
        for (i32 t = 0; t < 2; ++t) Rich(Team_At(t));
        Clear_All_Orders();
    }
    // The centres and producers queue what they are asked to make.
    void Install_Before_Placing() override { ASSERT_EQ(Install_Production(), 1); }
    void TearDown() override {
        Team_Id_List.FreeAll();
        GetGameInfoManager()->subType = 0;
        Site_Hooks = {};
        CmdGroupBattle::TearDown();
    }

  public:
    // Enough of everything that only the case's own cause refuses.
    static void Rich(TeamRecord* t) {
        t->SetKi(100000);
        t->SetOre(100000);
        t->SetFood(100000);
        t->SetLimit(LIMIT_POPULATION_CAPACITY, 200);
    }
    static void Clear_All_Orders() {
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (InstTbl[i] && InstTbl[i]->IsUnit()) Take_Orders(InstTbl[i]);
    }
    // Every queued order of every unit, by unit; the queues are emptied.
    static std::vector<std::pair<K2Object*, Cmd>> All_Orders() {
        std::vector<std::pair<K2Object*, Cmd>> out;
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            K2Object* u = InstTbl[i];
            if (!u || !u->IsUnit()) continue;
            for (const Cmd& c : Take_Orders(u)) out.emplace_back(u, c);
        }
        return out;
    }
    static void Fill_Population(TeamRecord* t) {
        t->SetLimit(LIMIT_POPULATION_CAPACITY, t->GetLimit(LIMIT_POPULATION_USED));
    }
    // A second centre of team 0 beside the first.
    static K2Object* Second_Centre() {
        Unit* u = CreateUnitAt(CENTRE, Pack_Point(96, 500), Map_GroundHeight(96, 500), 0, 1, 0);
        EXPECT_NE(u, nullptr);
        return u;
    }
    void Expect_Order(const Cmd& c, K2Object* unit, i32 code, i32 p1, bool positioned) {
        EXPECT_EQ(c.delivery, CMD_REPLACE);
        EXPECT_EQ(c.executeTick, static_cast<i32>(GameTick) + 1);
        EXPECT_EQ(c.code, code);
        EXPECT_EQ(c.team, unit->GetTeam());
        EXPECT_EQ(c.unit, unit->InstanceIndex());
        EXPECT_EQ(c.param1, p1);
        EXPECT_EQ(c.param2, 0);
        EXPECT_EQ(c.param3, 0);
        if (!positioned) {
            EXPECT_EQ(c.x, 0);
            EXPECT_EQ(c.y, 0);
        }
    }
};

// The running order of a unit, which only its order jobs set.
struct OrderAccess : Unit {
    static Cmd Unit::*Current() { return &OrderAccess::currentOrder; }
};
void Set_Current_Order(K2Object* u, i32 code, i32 p1) {
    Cmd c{};
    c.code = code;
    c.param1 = p1;
    static_cast<Unit*>(u)->*OrderAccess::Current() = c;
}

// A unit of the kind for the team, placed at the point.
K2Object* Place(i32 id, i32 teamIndex, i32 x, i32 y) {
    Unit* u = CreateUnitAt(id, Pack_Point(x, y), Map_GroundHeight(x, y), teamIndex, 1, 0);
    EXPECT_NE(u, nullptr) << id;
    return u;
}

// One id asked of team 0 after a set-up: the reason and detail reported.
struct ReasonCase {
    const char* name;
    i32 id;
    i32 baseSlot;
    void (*prepare)(TeamRecord* team, Base* base);
    i32 made, reason, detail;
};

TEST_F(BuildAIMake, EachReasonIsReportedWithItsDetail) {
    const ObjectDef* worker = Find_Definition(WORKER);
    ASSERT_NE(worker, nullptr);
    ASSERT_GT(worker->GetKiCost(), 0);
    ASSERT_GT(Find_Definition(HOUSING)->GetOreCost(), 0);
    const ReasonCase cases[] = {
        {"trained", WORKER, -1, [](TeamRecord*, Base*) {}, 1, 0, 0},
        {"limit", WORKER, -1, [](TeamRecord* t, Base*) { Fill_Population(t); }, 0, 2, WORKER},
        {"short of ki", WORKER, -1, [](TeamRecord* t, Base*) { t->SetKi(0); }, 0, 3, 1556},
        {"short of ore", HOUSING, -1, [](TeamRecord* t, Base*) { t->SetOre(0); }, 0, 3, 1559},
        {"no producer", FIGHTER, -1, [](TeamRecord*, Base*) {}, 0, 4, PRODUCER},
        {"prerequisite", TOWER, -1, [](TeamRecord*, Base*) {}, 0, 5, PRODUCER},
        {"producers busy", WORKER, -1,
         [](TeamRecord*, Base*) {
             K2Object* c = Units_Of(0, CENTRE)[0];
             for (i32 k = 0; k < 3; ++k) ASSERT_EQ(c->ProducerMake(WORKER), 1);
         },
         0, 8, CENTRE},
        {"no site", HOUSING, -1,
         [](TeamRecord* t, Base*) {
             for (Base* b : t->bases)
                 if (b) b->area[1] = b->area[0];
         },
         0, 9, 0},
        {"empty slot", HOUSING, 7, [](TeamRecord*, Base*) {}, 0, 0, 0},
        {"no site for a change", 1117, 7, [](TeamRecord*, Base*) { Place(1116, 0, 300, 400); }, 0,
         0, 0},
        {"forbidden", WORKER, -1,
         [](TeamRecord*, Base*) {
             GetGameInfoManager()->subType = 1;  // the map's own settings
             Team_Id_List.SetKind(-1, WORKER, 1);
         },
         0, 10, 0},
    };
    for (const ReasonCase& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        k.prepare(team, base);
        i32 reason = -1, detail = -1, extra = -1;
        EXPECT_EQ(BuildAI_MakeItem(k.id, 0, team, k.baseSlot, team, &reason, &detail, &extra),
                  k.made);
        EXPECT_EQ(reason, k.reason);
        EXPECT_EQ(detail, k.detail);
        EXPECT_EQ(extra, 0);
    }
}

TEST_F(BuildAIMake, ARowWithoutProducerIsFatal) {
    i32 reason = 0, detail = 0, extra = 0;
    EXPECT_DEATH(BuildAI_MakeItem(1, 0, team, -1, team, &reason, &detail, &extra), "37458504");
}

TEST_F(BuildAIMake, AUnitRefusedByTheLimitOrdersItsHousingOnce) {
    Fill_Population(team);
    i32 extra = 0;
    ASSERT_EQ(BuildAI_Make(WORKER, 0, team, -1, team, &extra), BUILD_AI_SUBSTITUTE);
    const auto orders = All_Orders();
    ASSERT_EQ(orders.size(), 1u);
    K2Object* builder = orders[0].first;
    EXPECT_EQ(builder->ID(), WORKER);
    Expect_Order(orders[0].second, builder, BUILD_AI_ORDER_BUILD, HOUSING, true);
    // The site lies in a base of the team.
    bool inBase = false;
    for (Base* b : team->bases)
        if (b && Rect_HasPoint(b->area[0], b->area[1],
                               Pack_Point(orders[0].second.x, orders[0].second.y)))
            inBase = true;
    EXPECT_TRUE(inBase);
    // Put the order back: the housing is on its way, nothing more is ordered.
    builder->SetCmd(&orders[0].second);
    EXPECT_EQ(BuildAI_Make(WORKER, 0, team, -1, team, &extra), BUILD_AI_PRODUCERS_BUSY);
    const auto again = All_Orders();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].first, builder);
}

// A housing of team 0 begun and left: under construction, waiting for a
// builder.
K2Object* Waiting_Housing(TeamRecord* team) {
    K2Object* h = Place(HOUSING, 0, 240, 400);
    h->SetEffect(BIT_UNDER_CONSTRUCTION, BIT_WAITS_FOR_BUILDER);
    EXPECT_EQ(team->AddConstruction(h), 1);
    return h;
}

// A structure left waiting comes first: the free worker nearest to it (none
// building, walking to build or held in a command group) is sent to build
// on (8001), and the planner does nothing more in that call. Once a worker
// is bound for it, it is coming, and nobody else is sent.
TEST_F(BuildAIMake, AStructureLeftWaitingIsResumedByTheNearestFreeWorker) {
    K2Object* housing = Waiting_Housing(team);
    std::vector<K2Object*> workers = Units_Of(0, WORKER);
    ASSERT_GE(workers.size(), 3u);
    i16 at[3];
    housing->GetPosition(at);
    auto distance = [&](K2Object* w) {
        i16 p[3];
        w->GetPosition(p);
        return (p[0] - at[0]) * (p[0] - at[0]) + (p[1] - at[1]) * (p[1] - at[1]);
    };
    std::sort(workers.begin(), workers.end(),
              [&](K2Object* a, K2Object* b) { return distance(a) < distance(b); });
    // The nearest is on its way to build something else, the next is held
    // by a command group.
    Set_Current_Order(workers[0], BUILD_AI_ORDER_BUILD, HOUSING);
    CmdGroup* held = base->NewCmdGroup();
    held->AddUnits(&workers[1], 1);
    EXPECT_EQ(BuildAI_CountComing(team, HOUSING), 0);
    ASSERT_EQ(BuildAI_PlanTeam(team), 1);
    const auto orders = All_Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].first, workers[2]);
    Expect_Order(orders[0].second, workers[2], ORDER_BUILD_AT, housing->InstanceIndex(), false);
    // Bound for it: it is coming, and the next call resumes nothing.
    Set_Current_Order(workers[2], ORDER_BUILD_AT, housing->InstanceIndex());
    EXPECT_EQ(BuildAI_CountComing(team, HOUSING), 1);
    BuildAI_PlanTeam(team);
    for (const auto& o : All_Orders()) EXPECT_NE(o.second.code, ORDER_BUILD_AT);
}

// A housing left waiting is no housing on its way: a unit the limit refuses
// has its housing ordered, as without it; once a worker is bound for the
// waiting one, it is.
TEST_F(BuildAIMake, AStructureWaitingForABuilderIsNotOnItsWay) {
    K2Object* housing = Waiting_Housing(team);
    Fill_Population(team);
    i32 extra = 0;
    ASSERT_EQ(BuildAI_Make(WORKER, 0, team, -1, team, &extra), BUILD_AI_SUBSTITUTE);
    Clear_All_Orders();
    Set_Current_Order(Units_Of(0, WORKER)[0], ORDER_BUILD_AT, housing->InstanceIndex());
    EXPECT_EQ(BuildAI_Make(WORKER, 0, team, -1, team, &extra), BUILD_AI_PRODUCERS_BUSY);
    EXPECT_TRUE(All_Orders().empty());
}

TEST_F(BuildAIMake, AMissingProducerOrItsFirstMissingPrerequisiteIsOrdered) {
    i32 extra = 0;
    // The fighter's producer: the centre builds it.
    ASSERT_EQ(BuildAI_Make(FIGHTER, 0, team, -1, team, &extra), BUILD_AI_SUBSTITUTE);
    auto orders = All_Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].first->ID(), CENTRE);
    Expect_Order(orders[0].second, orders[0].first, BUILD_AI_ORDER_BUILD, PRODUCER, true);
    // The crossbowman needs an upgrade of the housing, which needs the
    // producer: a mason of team 1 builds that.
    TeamRecord* east = Team_At(1);
    ASSERT_EQ(BuildAI_Make(CROSSBOWMAN, 1, east, -1, east, &extra), BUILD_AI_SUBSTITUTE);
    orders = All_Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].first->ID(), MASON);
    Expect_Order(orders[0].second, orders[0].first, BUILD_AI_ORDER_BUILD, EAST_PRODUCER, true);
}

TEST_F(BuildAIMake, AChainThatNeverEndsGivesUpAfterNineteenLinks) {
    // Team 1's fighters alone: the crossbowman leads to its upgrade, the
    // producer, the mason that builds it, the centre that trains masons,
    // the mason that builds centres, and round again.
    TeamRecord* east = Team_At(1);
    Base* eastBase = First_Base(east);
    ASSERT_NE(eastBase, nullptr);
    Group* fighters = eastBase->NewGroup();
    const std::vector<K2Object*> eastFighters = Units_Of(1, Demo_Tribes()[1].fighter);
    fighters->AddUnits(eastFighters.data(), static_cast<i32>(eastFighters.size()));
    ASSERT_GT(fighters->count, 0);
    i32 extra = 0;
    EXPECT_EQ(BuildAI_Make(CROSSBOWMAN, 1, east, -1, fighters, &extra), BUILD_AI_CHAIN_OUT);
    EXPECT_TRUE(All_Orders().empty());
}

TEST_F(BuildAIMake, TheProducerWithTheShortestQueueTrainsAndFullQueuesAreBusy) {
    K2Object* first = Units_Of(0, CENTRE)[0];
    K2Object* second = Second_Centre();
    ASSERT_EQ(first->ProducerMake(WORKER), 1);
    i32 reason = 0, detail = 0, extra = 0;
    ASSERT_EQ(BuildAI_MakeItem(WORKER, 0, team, -1, team, &reason, &detail, &extra), 1);
    EXPECT_EQ(first->ProducerCountQueued(0), 1);
    EXPECT_EQ(second->ProducerCountQueued(0), 1);
    // On a tie the first in the run gets it.
    ASSERT_EQ(BuildAI_MakeItem(WORKER, 0, team, -1, team, &reason, &detail, &extra), 1);
    const i32 firstQueued = first->ProducerCountQueued(0);
    const i32 secondQueued = second->ProducerCountQueued(0);
    EXPECT_EQ(firstQueued + secondQueued, 3);
    while (first->ProducerCountQueued(0) < 3) ASSERT_EQ(first->ProducerMake(WORKER), 1);
    while (second->ProducerCountQueued(0) < 3) ASSERT_EQ(second->ProducerMake(WORKER), 1);
    EXPECT_EQ(BuildAI_MakeItem(WORKER, 0, team, -1, team, &reason, &detail, &extra), 0);
    EXPECT_EQ(reason, BUILD_AI_PRODUCERS_BUSY);
    EXPECT_EQ(detail, CENTRE);
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(BuildAI_Make(WORKER, 0, team, -1, team, &extra), BUILD_AI_PRODUCERS_BUSY);
}

TEST_F(BuildAIMake, ABuilderInACommandGroupIsNeverTaken) {
    // The worker nearest to any site of the base is kept by its group; the
    // housing goes to another worker, and with every worker kept the
    // builders are busy.
    std::vector<K2Object*> workers = Units_Of(0, WORKER);
    ASSERT_EQ(workers.size(), 3u);
    i32 extra = 0;
    ASSERT_EQ(BuildAI_Make(HOUSING, 0, team, -1, team, &extra), BUILD_AI_MADE);
    auto orders = All_Orders();
    ASSERT_EQ(orders.size(), 1u);
    K2Object* nearest = orders[0].first;
    CmdGroup* kept = base->NewCmdGroup();
    kept->AddUnits(&nearest, 1);
    ASSERT_EQ(BuildAI_Make(HOUSING, 0, team, -1, team, &extra), BUILD_AI_MADE);
    orders = All_Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_NE(orders[0].first, nearest);
    EXPECT_EQ(orders[0].first->ID(), WORKER);
    for (K2Object* w : workers)
        if (w != nearest) kept->AddUnits(&w, 1);
    i32 reason = 0, detail = 0;
    EXPECT_EQ(BuildAI_MakeItem(HOUSING, 0, team, -1, team, &reason, &detail, &extra), 0);
    EXPECT_EQ(reason, BUILD_AI_PRODUCERS_BUSY);
    EXPECT_EQ(detail, WORKER);
    // The group's own call lowers its priority to let its units act.
    kept->priority = 0;
    EXPECT_EQ(BuildAI_MakeItem(HOUSING, 0, team, -1, kept, &reason, &detail, &extra), 1);
    EXPECT_EQ(All_Orders().size(), 1u);
}

TEST_F(BuildAIMake, ACentreAskedForAnywhereIsSitedAroundTheFirstFreeBuilder) {
    TeamRecord* east = Team_At(1);
    // Far from the east base, a mason; new units lead the run.
    Unit* far = CreateUnitAt(MASON, Pack_Point(100, 900), Map_GroundHeight(100, 900), 1, 1, 0);
    ASSERT_NE(far, nullptr);
    // Before it, a mason of a command group, which is never asked.
    K2Object* kept = CreateUnitAt(MASON, Pack_Point(700, 500), Map_GroundHeight(700, 500), 1, 1, 0);
    ASSERT_NE(kept, nullptr);
    First_Base(east)->NewCmdGroup()->AddUnits(&kept, 1);
    ASSERT_EQ(east->firstNode->unit, kept);
    ASSERT_EQ(east->firstNode->next->unit, far);
    Clear_All_Orders();
    // The resource cluster found inside the searched square is the square.
    Site_Hooks.findResourceClusterIn = [](i32, u32 c1, u32 c2, u32* r1, u32* r2, u32, i32) {
        *r1 = c1;
        *r2 = c2;
        return 1;
    };
    i32 extra = 0;
    ASSERT_EQ(BuildAI_Make(EAST_CENTRE, 1, east, -1, east, &extra), BUILD_AI_MADE);
    const auto orders = All_Orders();
    ASSERT_EQ(orders.size(), 1u);
    // The first free mason, not the one nearest to the base, and within
    // 500 pixels of it.
    EXPECT_EQ(orders[0].first, far);
    Expect_Order(orders[0].second, far, BUILD_AI_ORDER_BUILD, EAST_CENTRE, true);
    EXPECT_LE(std::abs(orders[0].second.x - 100), 500);
    EXPECT_LE(std::abs(orders[0].second.y - 900), 500);
}

TEST_F(BuildAIMake, StructuresGoToTheBaseWithFewestUnitsThatHasASite) {
    // Two empty bases beside the first, within the centre's reach.
    ASSERT_GT(base->count, 0);
    const i32 second = team->NewBase(Pack_Point(250, 450), 0);
    const i32 third = team->NewBase(Pack_Point(100, 550), 0);
    ASSERT_GE(second, 0);
    ASSERT_GT(third, second);
    auto pick = [this](i32* slot) {
        i16 site[3] = {};
        *slot = BuildAI_PickBaseForBuilding(HOUSING, team, site);
        Base* b = *slot >= 0 ? team->bases[*slot] : nullptr;
        return !b || Rect_HasPoint(b->area[0], b->area[1], Pack_Point(site[0], site[1]));
    };
    i32 slot = -2;
    // Two empty bases: the first slot of the two.
    EXPECT_TRUE(pick(&slot));
    EXPECT_EQ(slot, second);
    // A unit in the second base: the third one has fewer.
    K2Object* worker = Units_Of(0, WORKER)[0];
    team->bases[second]->mainGroup->AddUnits(&worker, 1);
    EXPECT_TRUE(pick(&slot));
    EXPECT_EQ(slot, third);
    // A base without room is passed over, whatever its count.
    team->bases[third]->area[1] = team->bases[third]->area[0];
    EXPECT_TRUE(pick(&slot));
    EXPECT_EQ(slot, second);
    // None with room.
    for (Base* b : team->bases)
        if (b) b->area[1] = b->area[0];
    EXPECT_TRUE(pick(&slot));
    EXPECT_EQ(slot, -1);
}

// An upgrade, a research and a change of kind: one order to the first
// free unit of the producing type; busy ones are passed over.
TEST_F(BuildAIMake, UpgradesResearchesAndChangesOrderTheFirstFreeUnit) {
    struct Case {
        const char* name;
        i32 teamIndex, id, producer, busyBit, code;
        bool positioned;
    };
    const Case cases[] = {
        {"upgrade", 1, 1519, 1524, 0x800, BUILD_AI_ORDER_CHANGE, false},
        {"research", 0, 20045, 1509, 0x8000, BUILD_AI_ORDER_RESEARCH, false},
        {"change to a tower", 1, 1117, 1116, 0x800, BUILD_AI_ORDER_WALK_AND_CHANGE, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        TeamRecord* t = Team_At(k.teamIndex);
        if (k.id == 1519) Place(EAST_PRODUCER, 1, 700, 400);
        K2Object* busy = Place(k.producer, k.teamIndex, k.teamIndex ? 900 : 100, 420);
        K2Object* free = Place(k.producer, k.teamIndex, k.teamIndex ? 960 : 200, 450);
        Clear_All_Orders();
        busy->SetEffect(k.busyBit, 0);
        i32 extra = 0;
        ASSERT_EQ(BuildAI_Make(k.id, k.teamIndex, t, -1, t, &extra), BUILD_AI_MADE);
        const auto orders = All_Orders();
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ(orders[0].first, free);
        Expect_Order(orders[0].second, free, k.code, k.id, k.positioned);
        // With every one busy: busy producers for a research, none free
        // for the others.
        free->SetEffect(k.busyBit, 0);
        i32 reason = 0, detail = 0;
        EXPECT_EQ(BuildAI_MakeItem(k.id, k.teamIndex, t, -1, t, &reason, &detail, &extra), 0);
        EXPECT_EQ(reason, k.code == BUILD_AI_ORDER_RESEARCH ? BUILD_AI_PRODUCERS_BUSY
                                                            : BUILD_AI_NO_PRODUCER);
        EXPECT_EQ(detail, k.producer);
    }
}

TEST_F(BuildAIMake, CountWorkingOnCountsUnitsChangingInto) {
    std::vector<K2Object*> workers = Units_Of(0, WORKER);
    EXPECT_EQ(BuildAI_CountWorkingOn(team, 0), 0);
    // A change of kind running towards the housing, one towards the tower.
    Set_Current_Order(workers[0], BUILD_AI_ORDER_CHANGE, HOUSING);
    workers[0]->SetEffect(0x800, 0);
    Set_Current_Order(workers[1], BUILD_AI_ORDER_CHANGE, TOWER);
    workers[1]->SetEffect(0x800, 0);
    // An order without the running change is not counted.
    Set_Current_Order(workers[2], BUILD_AI_ORDER_CHANGE, HOUSING);
    EXPECT_EQ(BuildAI_CountWorkingOn(team, HOUSING), 1);
    EXPECT_EQ(BuildAI_CountWorkingOn(team, TOWER), 1);
    EXPECT_EQ(BuildAI_CountWorkingOn(team, 0), 2);
}

}  // namespace
