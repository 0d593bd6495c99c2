// Workers, sites and drop-offs of the demo battle: docking one worker at a
// time, the ki paid by distance, the right-click orders of each worker kind,
// an order without a drop-off, a taken KI site, and the ore trips of one
// worker between one deposit and its team's centre until the deposit runs
// dry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ai/team/team.h"
#include "core/instance/instance_table.h"
#include "core/sched/job_registry.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "core/tables/game_tables.h"
#include "engine/base/game_services.h"
#include "netgame/machine/machine_commands.h"
#include "sim/sim_orders.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/demo_camp_units.h"
#include "tests/sim/demo_units.h"
#include "tests/sim/save_run.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/fatal_stop.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_gather.h"
#include "tools/demo/demo_orders.h"
#include "tools/demo/demo_production.h"
#include "tools/formats/sim_orders_writer.h"
#include "units/unit/unit_factory.h"
#include "units/weapon/create_bullet.h"
#include "units/worker/resource_sites.h"
#include "units/worker/worker.h"

namespace {

constexpr i32 PLACE_HOUSING = 9000;

// The demo battle's sites these tests use: each camp's, the west one's
// first.
i32 West_Ki_Site() {
    return Demo_Unit_Index(DEMO_KI_SITE, DEMO_NEUTRAL_TEAM, 0);
}
i32 West_Deposit() {
    return Demo_Unit_Index(DEMO_ORE_SITE, DEMO_NEUTRAL_TEAM, 0);
}
i32 East_Deposit() {
    return Demo_Unit_Index(DEMO_ORE_SITE, DEMO_NEUTRAL_TEAM, 1);
}

// A check that failed, with its number as the child's status.
[[noreturn]] void Fail(int check, const char* what) {
    std::printf("check %d failed: %s\n", check, what);
    std::fflush(stdout);
    std::_Exit(check);
}

void Expect(bool ok, int check, const char* what) {
    if (!ok) Fail(check, what);
}

template <class T>
T* Instance_As(i32 index) {
    T* o = index < 0 ? nullptr : dynamic_cast<T*>(InstTbl[index]);
    if (!o) Fail(99, "a demo unit is not where the test expects it");
    return o;
}

// A unit of the kind for the team on the first free spot of a row.
Unit* Place_Near(i32 kind, i32 team, i32 x, i32 y) {
    for (i32 k = 0; k < 40; ++k)
        if (Unit* u =
                CreateUnitAt(kind, Pack_XY(x + 48 * (k % 8), y + 48 * (k / 8)), 0, team, 0, 0))
            return u;
    return nullptr;
}

Cmd Order_For(K2Object* worker, i32 code, K2Object* target) {
    Cmd c = Worker_Order(worker, code, target);
    c.executeTick = static_cast<i32>(GameTick);
    return c;
}

class WorkerGather : public ::testing::Test {
  protected:
    void SetUp() override { Copy_Demo_Installation(dir.file("demo")); }

    // Runs body in a child on the begun demo battle; a fatal report fails.
    void Run(const std::function<void(Sim_Battle&)>& body) {
        ChildResult r = Run_In_Child([&] {
            Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char*) {
                std::printf("fatal %d\n", code);
                std::fflush(stdout);
                std::_Exit(98);
            };
            Sim_Battle battle;
            Begin_Demo_Battle(battle, dir.file("demo"));
            body(battle);
            std::fflush(stdout);
            std::_Exit(0);
        });
        EXPECT_TRUE(r.exited && r.status == 0) << r.status << "\n" << r.out << r.err;
    }

    void Ticks(Sim_Battle& battle, u32 n) {
        const std::vector<Cmd> none;
        std::size_t next = 0;
        for (u32 i = 0; i < n; ++i) battle.Tick(none, &next);
    }

    TempDir dir;
};

TEST_F(WorkerGather, KiSiteGivesWhatItHasAndDocksOneWorker) {
    Run([&](Sim_Battle&) {
        auto* site = Instance_As<KiOre>(West_Ki_Site());
        site->SetKiOreAmount(50);
        Expect(site->TakeResource2(100) == 50 && site->GetResource2() == 0, 1,
               "50 asked for 100 gives 50");
        auto* first = Instance_As<Worker>(WEST_WORKER);
        auto* second = Instance_As<Worker>(EAST_WORKER);
        Expect(site->CanDock(first) == 1 && site->GetMark() == 1, 2, "the first worker docks");
        Expect(site->CanDock(second) == 0 && second->GetMark() == 0, 3, "a second is refused");
        first->Site().SetUnit(site, 1);
        first->Destroy();
        Expect(site->GetMark() == 0, 4, "a worker dying docked frees the site");
        Expect(site->CanDock(second) == 1, 5, "the next worker docks");
    });
}

TEST(KiThrowPayment, FallsWithDistanceAndKeepsOne) {
    struct Case {
        i32 load, distance, paid;
    };
    const Case cases[] = {{30, 0, 30},  {30, 639, 30}, {30, 640, 20}, {30, 1280, 10},
                          {8, 1280, 4}, {30, 6400, 1}, {1, 6400, 1},  {0, 6400, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Ki_Throw_Payment(c.load, c.distance), c.paid) << c.load << " " << c.distance;
}

// A ki projectile thrown from 1,280 pixels pays its team the load less two
// thirds of it and does no damage; the centre's effect ends on the bullets
// that end it, and the centres' timed step ends at once.
TEST_F(WorkerGather, CentreBooksThrownKiAndEndsItsEffect) {
    Run([&](Sim_Battle&) {
        auto* centre = Instance_As<CmdCenter>(DEMO_WEST_CENTRE_INDEX);
        i16 at[3];
        centre->GetPosition(at);
        Unit* thrower = Place_Near(Demo_Tribes()[0].worker, 0, at[0] + 1280, at[1]);
        Expect(thrower != nullptr, 1, "a worker 1,280 pixels away");
        i16 from[3];
        thrower->GetPosition(from);
        K2Object* ki = Create_Bullet(3026, Pack_XY(at[0], at[1]), at[2], 0);
        Expect(ki != nullptr, 2, "a ki projectile");
        Set_Bullet_Owner(ki, thrower);
        const i32 before = Team_At(0)->GetKi();
        const i32 hp = centre->GetHP();
        i32 damage = -1;
        centre->Hit(ki, &damage);
        const i32 distance = from[0] - at[0];
        const i32 load = Ki_Load();
        Expect(damage == 0 && centre->GetHP() == hp, 3, "no damage");
        Expect(Team_At(0)->GetKi() - before == Ki_Throw_Payment(load, distance), 4,
               "paid by distance");
        Expect(distance / 640 != 2 || Team_At(0)->GetKi() - before == load - (load / 3) * 2, 5,
               "1,280 pixels pay the load less two thirds");
        centre->SetEffect(0x2000, 0);
        Expect(EndCenterEffect(centre) == 1 && !centre->TestEffect(0x2000, 0), 6,
               "the effect ends");
        Expect(EndCenterEffect(thrower) == 0, 7, "a worker has none");
        Expect(LookupByID(1705)(nullptr) == 0, 8, "the centres' step ends at once");
    });
}

// One worker of each kind beside the west camp's centre, asked for its
// right-click order on the centre, the camp's sites and a damaged unit.
TEST_F(WorkerGather, RightClickOrdersByKind) {
    Run([&](Sim_Battle&) {
        auto* centre = Instance_As<CmdCenter>(DEMO_WEST_CENTRE_INDEX);
        auto* ki = Instance_As<KiOre>(West_Ki_Site());
        auto* deposit = Instance_As<KiOre>(West_Deposit());
        const i32 kinds[] = {SHAOLIN, MASON, GOBLIN, STANLEY};
        Worker* workers[4];
        for (i32 k = 0; k < 4; ++k) {
            workers[k] = dynamic_cast<Worker*>(Place_Near(kinds[k], 0, 160, 520));
            Expect(workers[k] != nullptr, 1, "a worker of each kind is placed");
        }
        // Help building an own structure under construction.
        centre->SetEffect(0, 0x2000);
        const i32 helps[4] = {0, 1, 1, 1};
        for (i32 k = 0; k < 4; ++k)
            Expect((workers[k]->GetDefaultOrder(centre, 0) == ORDER_HELP_BUILD) == (helps[k] == 1),
                   10 + k, "8001 for MASON, GOBLIN and STANLEY only");
        centre->ClearEffect(0, 0x2000);
        // Repairing an own damaged structure.
        centre->ChangeHP(-10);
        const i32 repairs[4] = {0, 1, 0, 1};
        for (i32 k = 0; k < 4; ++k)
            Expect((workers[k]->GetDefaultOrder(centre, 0) == ORDER_REPAIR) == (repairs[k] == 1),
                   20 + k, "4010 for MASON and STANLEY only");
        centre->ChangeHP(10);
        // Delivery: at least one load; less follows the centre.
        Worker* goblin = workers[2];
        Expect(goblin->GetDefaultOrder(centre, 0) == 4013, 30, "nothing carried: 4013");
        goblin->AddResource1(Ore_Load() - 1);
        Expect(goblin->GetDefaultOrder(centre, 0) == 4013, 31, "less than a load: 4013");
        goblin->AddResource1(1);
        Expect(goblin->GetDefaultOrder(centre, 0) == ORDER_DELIVER, 32, "one ore load: 4004");
        goblin->AddResource3(FOOD_LOAD * 2);
        goblin->TakeResource1(Ore_Load());
        Expect(goblin->GetDefaultOrder(centre, 0) == ORDER_DELIVER, 33,
               "two food loads still deliver");
        // The sites, while they hold something.
        Expect(goblin->GetDefaultOrder(ki, 0) == ORDER_DRAW_KI, 40, "KI site: 4001");
        Expect(goblin->GetDefaultOrder(deposit, 0) == ORDER_MINE_ORE, 41, "deposit: 4002");
        ki->TakeResource2(ki->GetResource2());
        Expect(goblin->GetDefaultOrder(ki, 0) != ORDER_DRAW_KI, 42, "an empty KI site: no 4001");
    });
}

// Team 0 without its centre: an ore order ends at once, nothing is mined.
TEST_F(WorkerGather, OreOrderWithoutDropOffEndsAtOnce) {
    Run([&](Sim_Battle& battle) {
        Instance_As<CmdCenter>(DEMO_WEST_CENTRE_INDEX)->Destroy();
        auto* worker = Instance_As<Worker>(WEST_WORKER);
        auto* deposit = Instance_As<KiOre>(West_Deposit());
        const i32 before = deposit->GetResource1();
        Cmd c = Order_For(worker, ORDER_MINE_ORE, deposit);
        worker->SetCmd(&c);
        Ticks(battle, 3);
        Cmd now{};
        worker->GetOrder(&now);
        Expect(now.code != ORDER_MINE_ORE, 1, "the order ended");
        Ticks(battle, 400);
        Expect(deposit->GetResource1() == before && worker->GetResource1() == 0, 2,
               "nothing mined");
    });
}

// A second worker sent to a taken KI site waits beside it while there is no
// other free site in reach, and goes to one once there is.
TEST_F(WorkerGather, TakenKiSiteWaitsOrRetargets) {
    Run([&](Sim_Battle& battle) {
        auto* site = Instance_As<KiOre>(West_Ki_Site());
        auto* holder = Instance_As<Worker>(EAST_WORKER);
        Expect(site->CanDock(holder) == 1, 1, "the site is taken");
        auto* worker = Instance_As<Worker>(WEST_WORKER);
        Cmd c = Order_For(worker, ORDER_DRAW_KI, site);
        worker->SetCmd(&c);
        Ticks(battle, 240);
        Cmd now{};
        worker->GetOrder(&now);
        Expect(now.code == ORDER_DRAW_KI && worker->Site().unit == site, 2,
               "waits at the taken site");
        Expect(worker->GetMark() == 0 && worker->GetResource2() == 0, 3,
               "not docked, nothing drawn");
        Unit* other = Place_Near(DEMO_KI_SITE, 2, 420, 160);
        Expect(other != nullptr, 4, "a second KI site is placed");
        Ticks(battle, 240);
        Expect(worker->Site().unit == other, 5, "the worker went to the free site");
    });
}

// Each trip books one ore load for team 0 and takes as much from the
// deposit, until the deposit is dry; then the worker goes to the other one.
// The worker starts with a mark another order left on it.
TEST_F(WorkerGather, OreTripsUntilTheDepositRunsDry) {
    Run([&](Sim_Battle& battle) {
        auto* worker = Instance_As<Worker>(WEST_WORKER);
        auto* deposit = Instance_As<KiOre>(West_Deposit());
        auto* other = Instance_As<KiOre>(East_Deposit());
        TeamRecord* team = Team_At(0);
        const i32 load = Ore_Load();
        deposit->SetKiOreAmount(3 * load);
        // A mark another order left (a builder's) is no dock at the deposit.
        worker->SetMark();
        Cmd c = Order_For(worker, ORDER_MINE_ORE, deposit);
        worker->SetCmd(&c);
        i32 ore = team->GetOre(), trips = 0;
        const std::vector<Cmd> none;
        std::size_t next = 0;
        for (u32 t = 0; t < 6000 && worker->Site().unit != other; ++t) {
            battle.Tick(none, &next);
            if (team->GetOre() == ore) continue;
            Expect(team->GetOre() == ore + load, 1, "a trip books one load");
            ore = team->GetOre();
            ++trips;
            Expect(deposit->GetResource1() == (3 - trips) * load, 2,
                   "the deposit falls by one load");
        }
        Expect(trips == 3, 3, "three trips");
        Expect(worker->Site().unit == other, 4, "the worker re-targets to the other deposit");
    });
}

// A DIG SITE put up over the west ORE deposit covers it and answers for its
// ore; a worker sent to the deposit mines on under the building, each trip
// booking one load for team 0 while the building's ore falls by as much.
// An ore store put down beside the camp keeps its own ore and gives it out.
TEST_F(WorkerGather, ADigSiteOverTheDepositPassesItsOreOnEachTrip) {
    Run([&](Sim_Battle& battle) {
        auto* deposit = Instance_As<KiOre>(West_Deposit());
        i16 at[3];
        deposit->GetPosition(at);
        auto* dig =
            dynamic_cast<Ore*>(CreateUnitAt(DEMO_DIG_SITE, Pack_XY(at[0], at[1]), at[2], 0, 0, 0));
        Expect(dig != nullptr, 1, "the dig site stands over the deposit");
        Expect(dig->CoveredSite() == deposit && deposit->GetDockState() == 1, 2,
               "it covers the deposit");
        const i32 load = Ore_Load();
        deposit->SetKiOreAmount(3 * load);
        Expect(dig->GetOreAmount() == 3 * load && dig->GetResource1() == 3 * load, 3,
               "its ore is the deposit's");
        auto* worker = Instance_As<Worker>(WEST_WORKER);
        Cmd c = Order_For(worker, ORDER_MINE_ORE, deposit);
        worker->SetCmd(&c);
        TeamRecord* team = Team_At(0);
        i32 ore = team->GetOre(), trips = 0;
        const std::vector<Cmd> none;
        std::size_t next = 0;
        for (u32 t = 0; t < 6000 && trips < 3; ++t) {
            battle.Tick(none, &next);
            if (team->GetOre() == ore) continue;
            Expect(team->GetOre() == ore + load, 4, "a trip books one load");
            ore = team->GetOre();
            ++trips;
            Expect(dig->GetResource1() == (3 - trips) * load, 5,
                   "the dig site's ore falls by one load");
        }
        Expect(trips == 3, 6, "three trips");

        auto* store = dynamic_cast<OrePlace*>(Place_Near(DEMO_ORE_STORE, 2, 160, 520));
        Expect(store != nullptr, 7, "an ore store is put down");
        const i32 held = store->GetOreAmount();
        Expect(
            held > 0 && store->TakeResource1(load) == load && store->GetResource1() == held - load,
            8, "it gives out a load of its own ore");
    });
}

// The camps with their production orders and housings, once without and
// once with the workers' gathering orders: the workers the script names are
// the camps' own, and gathering each camp ends with more ki, ore and food.
TEST_F(WorkerGather, DemoCampsGatherKiOreAndFood) {
    auto ends = [&](bool gather) {
        std::vector<Cmd> orders = Demo_Production_Orders();
        for (const Cmd& c : Demo_Gather_Orders())
            if (gather || c.code == PLACE_HOUSING) orders.push_back(c);
        std::stable_sort(orders.begin(), orders.end(),
                         [](const Cmd& a, const Cmd& b) { return a.executeTick < b.executeTick; });
        std::string out;
        ChildResult r = Run_In_Child([&] {
            Sim_Battle battle;
            Begin_Demo_Battle(battle, dir.file("demo"));
            std::size_t next = 0;
            while (GameTick < 10) battle.Tick(orders, &next);
            const int* workers[2] = {DEMO_WEST_WORKERS, DEMO_EAST_WORKERS};
            for (i32 t = 0; t < 2; ++t)
                for (i32 k = 0; k < 3; ++k) {
                    K2Object* w = InstTbl[workers[t][k]];
                    Expect(dynamic_cast<Worker*>(w) && w->GetTeam() == t, 1, "the camp's worker");
                }
            while (GameTick < DEMO_ORDER_TICKS) battle.Tick(orders, &next);
            for (i32 t = 0; t < 2; ++t)
                std::printf("%d %d %d\n", Team_At(t)->GetKi(), Team_At(t)->GetOre(),
                            Team_At(t)->GetFood());
            std::fflush(stdout);
            std::_Exit(0);
        });
        EXPECT_TRUE(r.exited && r.status == 0) << r.out << r.err;
        std::vector<int> v(6, 0);
        EXPECT_EQ(std::sscanf(r.out.c_str(), "%d %d %d\n%d %d %d", &v[0], &v[1], &v[2], &v[3],
                              &v[4], &v[5]),
                  6)
            << r.out;
        return v;
    };
    const std::vector<int> idle = ends(false);
    const std::vector<int> busy = ends(true);
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(busy[3 * t + k], idle[3 * t + k]) << "team " << t << " resource " << k;
}

// The script's ki and ore orders alone, in an order file of the test's own:
// each camp ends with more ki and more ore than it began with.
TEST_F(WorkerGather, DemoGatherOrdersAloneRaiseEachCampsKiAndOre) {
    std::vector<Cmd> gather;
    for (const Cmd& c : Demo_Gather_Orders())
        if (c.code == ORDER_DRAW_KI || c.code == ORDER_MINE_ORE) gather.push_back(c);
    ASSERT_EQ(gather.size(), 4u) << "one ki and one ore worker a camp";
    std::stable_sort(gather.begin(), gather.end(),
                     [](const Cmd& a, const Cmd& b) { return a.executeTick < b.executeTick; });
    dir.write("GATHER.ORD", Sim_Orders_File(gather).str());
    Run([&](Sim_Battle& battle) {
        std::vector<Cmd> orders;
        std::string error;
        if (!Load_Sim_Orders(dir.file("GATHER.ORD"), &orders, &error)) Fail(1, error.c_str());
        i32 ki[2], ore[2];
        for (i32 t = 0; t < 2; ++t) {
            ki[t] = Team_At(t)->GetKi();
            ore[t] = Team_At(t)->GetOre();
        }
        std::size_t next = 0;
        while (GameTick < DEMO_ORDER_TICKS) battle.Tick(orders, &next);
        for (i32 t = 0; t < 2; ++t) {
            std::printf("team %d ki %d -> %d ore %d -> %d\n", t, ki[t], Team_At(t)->GetKi(), ore[t],
                        Team_At(t)->GetOre());
            Expect(Team_At(t)->GetKi() > ki[t], 2 + t, "more ki");
            Expect(Team_At(t)->GetOre() > ore[t], 4 + t, "more ore");
        }
    });
}

// Saved while a worker stands docked and thrown ki flies, loaded and run on:
// the save loads and saves to the same bytes and the battle goes on as the
// unbroken one, gathering on.
TEST(WorkerGatherSave, ABattleSavedWithAWorkerDockedAndKiFlyingGoesOn) {
    save_run::SaveRun run;
    run.saveTick = 1605;
    run.endTick = 2400;
    run.orders = Demo_Orders();
    run.seedName = "workers_gathering.sav";
    run.atSave = [] {
        bool ki = false, docked = false;
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            K2Object* o = InstTbl[i];
            if (!o) continue;
            ki = ki || o->ID() == 3026 || o->ID() == 3124;
            docked = docked || (dynamic_cast<Worker*>(o) && o->GetMark());
        }
        return ki && docked ? 0 : 7;
    };
    run.report = [] {
        return " " + std::to_string(Team_At(0)->GetKi()) + " " +
               std::to_string(Team_At(0)->GetOre()) + " " + std::to_string(Team_At(1)->GetKi()) +
               " " + std::to_string(Team_At(1)->GetOre());
    };
    const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
    ASSERT_FALSE(first.empty());
}

// The test's own generator: the orders never use the game's.
struct GatherOrderLcg {
    u32 state = 9091;
    i32 Next(i32 span) {
        state = state * 1664525u + 1013904223u;
        return static_cast<i32>((state >> 8) % static_cast<u32>(span));
    }
};

// Gathering orders of any actor and any target, through the players'
// command path beside the demo script: nothing stops the battle.
TEST(GatherOrdersFuzz, AnyActorAndTargetStopsNothing) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const std::vector<Cmd> demo = Demo_Orders();
    const ChildResult result = Run_In_Child([&] {
        Sim_Battle battle;
        Begin_Demo_Battle(battle, dir.file("demo"));
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char*) {
            throw test_support::Fatal{code};
        };
        GatherOrderLcg r;
        std::size_t next = 0;
        try {
            while (GameTick < 1600) {
                battle.Tick(demo, &next);
                for (i32 k = 0; k < 3; ++k) {
                    Cmd c{};
                    c.delivery = r.Next(2) == 0 ? CMD_REPLACE : CMD_APPEND;
                    c.executeTick = static_cast<i32>(GameTick + 1);
                    c.code = 4001 + r.Next(4);
                    c.unit = r.Next(48);
                    c.param1 = r.Next(5) == 0 ? r.Next(70000) - 5000 : r.Next(48) - 4;
                    c.x = static_cast<i16>(r.Next(1700) - 80);
                    c.y = static_cast<i16>(r.Next(1700) - 80);
                    Queue_Team_Commands(&c, 1);
                }
            }
        } catch (const test_support::Fatal& f) {
            std::printf("fatal %d at tick %u\n", f.code, GameTick);
            std::fflush(stdout);
            std::_Exit(1);
        }
        std::_Exit(0);
    });
    EXPECT_TRUE(result.exited && result.status == 0) << result.status << result.out << result.err;
}

}  // namespace
