// The work orders on units of the demo battle: how long a research, an
// upgrade and a change of kind take and what they give, a second start, a
// unit dying at work, the worker's repair and its price, and the follow
// watcher's 30 pixels. Each battle runs in a child that prints one "name
// value" line a case.
#include "units/work/work_orders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ai/team/team.h"
#include "ai/team/unit_next_cut_pass.h"
#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "core/tables/angles.h"
#include "engine/files/pack.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/demo_camp_units.h"
#include "tests/sim/demo_unit_row.h"
#include "tests/sim/save_run.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_production.h"
#include "tools/formats/def_row_writer.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_factory.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_target.h"

namespace {

constexpr i32 TIMED_RESEARCH = 20090;  // 5 s
constexpr i32 QUICK_RESEARCH = 20091;  // 0 s
constexpr i32 TIMED_UPGRADE = 20093;   // 5 s
constexpr i32 QUICK_UPGRADE = 20094;   // 0 s
constexpr i32 KI_INTO_ORE = 20500;
constexpr i32 FAST_TRADE = 20032;
constexpr i32 KIND_1105 = 1105;
constexpr i32 QUICK_CHANGER = 1129;
constexpr i32 ONE_SECOND_FORM = 1130;
constexpr i32 NO_TIME_FORM = 1132;
constexpr i32 NO_TIME_KIND = 1133;
constexpr i32 FRAIL_SLOW_KIND = 1134;  // 10 HP, built in 100 s
constexpr i32 ORDER_CHANGE_KIND = 5000;
constexpr i32 REPAIR_UNPAID = 28014;

// The messages the hook of Repair_Cases catches. They lie at file scope because its lambda
// captures nothing and so reaches only static storage.
std::vector<i32> Shown;

// A ground unit of the first tribe's looks, as the demo defines its own.
void Define_Unit(i32 id, i32 hp, i32 ki, i32 buildTime, i32 changeTime) {
    DefRow row = Worker_Looks_Row(id, hp);
    // The numbers are byte offsets into the row. The field at 113 gets half of the ki given, so
    // the kind made with 100 gets 50 there.
    row.i32_at(109, ki).i32_at(113, ki / 2).i32_at(141, buildTime).i32_at(219, changeTime);
    // A failed setup ends the child with a code of its own, which WorkOrders::Run then reports: 5
    // for definitions and the pack, 6 for a unit, 7 for the follow watcher.
    if (!Create_Definition(id, row.str().data(), UNIT_ROW_SIZE)) std::_Exit(5);
}

void Define_Research(i32 id, i32 seconds) {
    const DefRow row = Research_Row(id).i32_at(16, seconds);
    if (!Create_Definition(id, row.str().data(), RESEARCH_ROW_SIZE)) std::_Exit(5);
}

// The battle loads no motions once it runs and has closed the pack they
// lie in; the kinds defined here load theirs when they are made.
void Define_All() {
    // The lock stays off and the pack stays open after this function returns, because the cases
    // make their units of these kinds only later.
    Motion_Hooks.setLoadLock(0);
    if (!Open_Pack("res")) std::_Exit(5);
    Define_Research(TIMED_RESEARCH, 5);
    Define_Research(QUICK_RESEARCH, 0);
    Define_Research(TIMED_UPGRADE, 5);
    Define_Research(QUICK_UPGRADE, 0);
    Define_Research(KI_INTO_ORE, 0);
    // The last two numbers are the build and the change time in seconds. ONE_SECOND_FORM alone has
    // a change time, and NO_TIME_KIND alone has no build time either, so its change into
    // NO_TIME_FORM has no time to draw from on either field.
    Define_Unit(KIND_1105, 100, 0, 20, 0);
    Define_Unit(QUICK_CHANGER, 100, 0, 20, 0);
    Define_Unit(ONE_SECOND_FORM, 100, 0, 20, 1);
    Define_Unit(NO_TIME_FORM, 100, 0, 20, 0);
    Define_Unit(NO_TIME_KIND, 100, 0, 0, 0);
    Define_Unit(FRAIL_SLOW_KIND, 10, 100, 100, 0);
}

// A demo battle that is given no commands through its ticks: what happens in it comes from the
// demo itself and from what a case starts by hand.
class WorkBattle {
  public:
    explicit WorkBattle(const std::string& data) { Begin_Demo_Battle(battle, data); }
    void Run(int ticks) {
        // The cursor into the command list is a member, so it carries over from one call to the
        // next as it would in one long run.
        for (int k = 0; k < ticks; ++k) battle.Tick(none, &next);
    }
    // The ticks until the work order is idle, at most limit.
    int Until_Idle(WorkOrder* w, int limit) {
        int n = 0;
        // Work that is idle on entry gives 0, so a start that was refused shows as 0 ticks. Work
        // that never ends gives the limit, which is why the callers pass one well above the count
        // they expect.
        while (w->GetState() != WORK_IDLE && n < limit) {
            Run(1);
            ++n;
        }
        return n;
    }
    Sim_Battle battle;
    std::vector<Cmd> none;
    std::size_t next = 0;
};

Unit* Make(i32 kind, i32 x, i32 y, i32 team) {
    // The first argument is -1 here, where Build_Cases passes the index of the worker that builds.
    // A null result ends the child, so callers use the unit without a check.
    Unit* u = CreateUnit(-1, kind, Pack_XY(x, y), 0, team);
    if (!u) {
        std::fprintf(stderr, "no unit %d at %d,%d\n", kind, x, y);
        std::_Exit(6);
    }
    return u;
}

// The getters hand out untyped pointers and the cast checks nothing: only a getter whose object is
// a WorkOrder may be passed, such as those for research, upgrade, change, repair and building.
WorkOrder* Slot(Unit* u, void* (K2Object::*get)()) {
    return static_cast<WorkOrder*>((u->*get)());
}

void Print(const char* name, long long value) {
    // Parse splits the output at white space, so a name must be one word and nothing else may be
    // printed to stdout between the pairs.
    std::printf("%s %lld\n", name, value);
}

// Research and upgrades: their durations, what they give, a busy start and
// a unit dying at work.
void Research_Cases(WorkBattle& b) {
    TeamRecord* team = Team_At(0);
    Unit* lab = Make(KIND_1105, 300, 300, 0);
    WorkOrder* r = Slot(lab, &K2Object::GetResearch);
    // Start is called directly here and not through an order, so the case sets the unit's research
    // bit itself. It has to be set anew before each research, because a finished one clears it, as
    // bit_after_0s shows.
    lab->SetEffect(0x8000, 0);
    Print("research_started", r->Start(TIMED_RESEARCH));
    Print("second_start", r->Start(TIMED_RESEARCH));
    Print("left_at_start", lab->ResearchRemaining());
    // The limit lies above the 598 ticks expected, so a research that never ends would show as
    // 1000.
    Print("ticks_1105", b.Until_Idle(r, 1000));
    Print("recorded_1105", lab->IsAssigned(TIMED_RESEARCH));
    Print("left_idle", lab->ResearchRemaining());

    Unit* fighter = Make(Demo_Tribes()[0].fighter, 360, 300, 0);
    WorkOrder* f = Slot(fighter, &K2Object::GetResearch);
    fighter->SetEffect(0x8000, 0);
    f->Start(QUICK_RESEARCH);
    // The result of Start is not printed, but a refusal would leave the work idle and give 0 here,
    // so the expected 2 also shows that it began.
    Print("ticks_research_0s", b.Until_Idle(f, 100));
    Print("recorded_0s", fighter->IsAssigned(QUICK_RESEARCH));
    Print("bit_after_0s", fighter->TestEffect(0x8000, 0));

    // The same research runs twice on one fighter, first plain and then with one FAST_TRADE
    // counted for the team. The ore is read anew in each pass, so the two gains, 100 and 150,
    // stand apart.
    for (int fast = 0; fast < 2; ++fast) {
        if (fast) team->AddTechCount(FAST_TRADE, 1);
        const i32 ore = team->GetOre();
        fighter->SetEffect(0x8000, 0);
        f->Start(KI_INTO_ORE);
        b.Until_Idle(f, 100);
        Print(fast ? "trade_ore_fast" : "trade_ore", team->GetOre() - ore);
    }

    WorkOrder* u = Slot(fighter, &K2Object::GetUpgrade);
    // Upgrades have their own bit, 0x10000, beside the 0x8000 of research, and it is likewise
    // cleared when the work is done.
    fighter->SetEffect(0x10000, 0);
    u->Start(QUICK_UPGRADE);
    Print("ticks_upgrade_0s", b.Until_Idle(u, 100));
    Print("bit_after_upgrade", fighter->TestEffect(0x10000, 0));

    // Dying at work ends the task without another step.
    fighter->SetEffect(0x10000, 0);
    Print("upgrade_started", u->Start(TIMED_UPGRADE));
    b.Run(5);
    // The count takes an array of jobs and its length, so the one job needs a variable whose
    // address can be passed.
    const JobFn upgradeJob = Work_Job<Upgrade>;
    // The task is counted while the unit lives as well. Without this 1, the 0 after the death
    // would also come out if no task had ever been started.
    Print("upgrade_tasks_alive", Count_Tasks_Naming(u, &upgradeJob, 1));
    fighter->ChangeHP(-10000);
    b.Run(40);
    Print("upgrade_tasks_dead", Count_Tasks_Naming(u, &upgradeJob, 1));

    // The first fighter is dead by now, so the research needs a new one, placed 60 pixels further
    // along the row.
    Unit* student = Make(Demo_Tribes()[0].fighter, 420, 300, 0);
    WorkOrder* s = Slot(student, &K2Object::GetResearch);
    student->SetEffect(0x8000, 0);
    s->Start(TIMED_RESEARCH);
    b.Run(5);
    const JobFn researchJob = Work_Job<Research>;
    student->ChangeHP(-10000);
    b.Run(10);
    Print("research_tasks_dead", Count_Tasks_Naming(s, &researchJob, 1));
}

// The change of kind through its order: the ticks until the unit is of
// the new kind.
int Change_Ticks(WorkBattle& b, Unit* u, i32 form) {
    Cmd c{};
    // The due tick stays 0, which has already passed, so the order does not wait for a later tick.
    c.delivery = CMD_REPLACE;
    c.code = ORDER_CHANGE_KIND;
    c.unit = u->InstanceIndex();
    c.team = static_cast<u8>(u->GetTeam());
    c.param1 = form;
    SetCmd2Instance(&c);
    int n = 0;
    // The unit keeps its object while its kind changes, so the same pointer can be asked for its
    // id each tick. A result of 2000 means that it never changed.
    while (u->ID() != form && n < 2000) {
        b.Run(1);
        ++n;
    }
    return n;
}

void Change_Cases(WorkBattle& b) {
    Unit* quick = Make(QUICK_CHANGER, 500, 500, 0);
    Print("change_1129_ticks", Change_Ticks(b, quick, ONE_SECOND_FORM));
    Unit* none = Make(NO_TIME_KIND, 600, 500, 0);
    Print("change_no_time_ticks", Change_Ticks(b, none, NO_TIME_FORM));
    Unit* fighter = Make(Demo_Tribes()[0].fighter, 700, 500, 0);
    WorkOrder* m = Slot(fighter, &K2Object::GetMutate);
    Cmd c{};
    // The team is left at 0, which is this fighter's team.
    c.delivery = CMD_REPLACE;
    c.code = ORDER_CHANGE_KIND;
    c.unit = fighter->InstanceIndex();
    c.param1 = ONE_SECOND_FORM;
    SetCmd2Instance(&c);
    // Ten ticks take in the first step and stop short of the second. The 30 ticks less 16 leave
    // 14, and another step of 16 would have finished the change, leaving no running state to see.
    b.Run(10);
    Print("change_left", fighter->MutateRemaining());
    Print("change_state", m->GetState());
}

// A worker of the team repairing a unit beside it.
struct Repair {
    Unit* worker;
    Unit* target;
    WorkOrder* work;
};

Repair Repair_Of(i32 team, i32 targetKind, i32 x, i32 y) {
    // The team number also picks the tribe, so it must be a valid index into the demo's tribes.
    const i32 workerKind = Demo_Tribes()[static_cast<std::size_t>(team)].worker;
    Repair r{Make(workerKind, x, y, team), Make(targetKind, x + 50, y, team), nullptr};
    // The repair finds its unit through the worker's first target, since the Start(0) of the cases
    // names none. The target must therefore be set before the start.
    static_cast<UnitTarget*>(r.worker->GetTarget1())->SetUnit(r.target, 1);
    r.work = Slot(r.worker, &K2Object::GetWorkRepair);
    return r;
}

void Repair_Cases(WorkBattle& b) {
    TeamRecord* team = Team_At(0);
    const i32 fighterKind = Demo_Tribes()[0].fighter;

    Repair full = Repair_Of(0, fighterKind, 500, 100);
    // The ki is read after both units are made, so that nothing spent on making them could be
    // counted as the price of the repair.
    const i32 kiBefore = team->GetKi();
    full.work->Start(0);
    Print("full_ticks", b.Until_Idle(full.work, 100));
    Print("full_ki_paid", kiBefore - team->GetKi());

    Repair hurt = Repair_Of(0, fighterKind, 500, 200);
    const i32 maxHP = hurt.target->GetMaxHP();
    hurt.target->ChangeHP(-60);
    // Taken after the damage, so the differences below hold only what the repair gave and cost.
    const i32 ki = team->GetKi(), ore = team->GetOre(), hp = hurt.target->GetHP();
    hurt.work->Start(0);
    // Long enough for the first heal and too short for a second: 12 HP are expected here, where
    // two heals would give 24.
    b.Run(33);
    Print("first_heal", hurt.target->GetHP() - hp);
    Print("first_ki", ki - team->GetKi());
    Print("first_ore", ore - team->GetOre());
    b.Until_Idle(hurt.work, 400);
    Print("healed_to_max", hurt.target->GetHP() == maxHP);
    Print("all_ki", ki - team->GetKi());

    // The fighter, built in 20 s, regains 12 of its 120 HP a step. At that rate a kind of 10 HP
    // built in 100 s would get 10 * 2 / 100 = 0.2 HP, which truncates to 0 and would never heal
    // it.
    Repair frail = Repair_Of(0, FRAIL_SLOW_KIND, 800, 100);
    frail.target->ChangeHP(-5);
    frail.work->Start(0);
    b.Run(33);
    Print("frail_restored", frail.target->GetHP() == frail.target->GetMaxHP());

    // The hook stays replaced until the child ends, so nothing has to put the old one back. The
    // player argument is dropped; only the message numbers are kept.
    Unit_Hooks.showMessageToPlayer = [](i32, i32 message) { Shown.push_back(message); };
    for (i32 t = 0; t < 2; ++t) {
        // Each pass must count its own messages alone, or the one shown to team 0 would be counted
        // for team 1 as well.
        Shown.clear();
        TeamRecord* purse = Team_At(t);
        Repair unpaid = Repair_Of(t, Demo_Tribes()[static_cast<std::size_t>(t)].fighter,
                                  800 + 300 * t, 200 + 100 * t);
        unpaid.target->ChangeHP(-60);
        // Spending exactly what the team holds leaves it no ki and no ore. Team 0 stays poor from
        // here on, so the repairs that are paid for have to run before this loop.
        purse->SpendResources(purse->GetKi(), purse->GetOre(), 0);
        const i32 hpBefore = unpaid.target->GetHP();
        unpaid.work->Start(0);
        const int ticks = b.Until_Idle(unpaid.work, 100);
        Print(t == 0 ? "unpaid_local_ticks" : "unpaid_other_ticks", ticks);
        Print(t == 0 ? "unpaid_local_shown" : "unpaid_other_shown",
              Shown.size() == 1 && Shown[0] == REPAIR_UNPAID ? 1 : static_cast<int>(Shown.size()));
        Print(t == 0 ? "unpaid_local_hp" : "unpaid_other_hp", unpaid.target->GetHP() - hpBefore);
    }
}

// A worker beside a structure under construction that it builds: it turns
// to it and plays its work, and stops when it no longer builds.
void Build_Cases(WorkBattle& b) {
    Unit* worker = Make(Demo_Tribes()[0].worker, 500, 400, 0);
    // The structure is made in the worker's name and lies 120 pixels to its right in the same row,
    // so a worker facing down has a quarter turn to make.
    Unit* site =
        CreateUnit(worker->InstanceIndex(), Demo_Tribes()[0].housing, Pack_XY(620, 400), 0, 0);
    if (!site) std::_Exit(6);
    worker->SetHeading(0.0f);  // facing down the map, away from the site
    // The idle worker's look-around would turn it as well.
    if (auto* idle = static_cast<IdleTask*>(worker->GetLinkObject())) idle->Stop();
    // The bit that marks the unit as building. The work goes on only while it is set; clearing it
    // further down is what stops the order.
    worker->SetEffect(0x20000, 0);
    static_cast<UnitTarget*>(worker->GetTarget1())->SetUnit(site, 1);
    WorkOrder* w = Slot(worker, &K2Object::GetWorkBuild);
    Print("build_started", w->Start(0));
    Print("build_under_construction", site->TestEffect(0x1000, 0));
    int facedAfter = 0;
    // The 0 stands for not facing yet, so ticks count from 1 and a worker that never turns leaves
    // a 0 that the test refuses.
    for (int t = 1; t <= 40 && !facedAfter; ++t) {
        b.Run(1);
        i16 at[3], to[3];
        worker->GetPosition(at);
        site->GetPosition(to);
        const float wanted =
            std::atan2(static_cast<float>(to[1] - at[1]), static_cast<float>(to[0] - at[0]));
        // A heading of 0 looks down the map, where atan2 gives a quarter turn, hence HALF_PI. With
        // the site level to the right the wanted angle is 0, so the difference starts at minus a
        // quarter turn. Normalizing keeps a difference near a full turn from counting as a large
        // one.
        const double off = Normalize_Angle(wanted - (worker->GetHeading() + HALF_PI));
        if (std::fabs(off) < 0.01) facedAfter = t;
    }
    Print("build_faced_after", facedAfter);
    // Once its work action has played through, the order starts it again.
    // The battle's animation pass steps the same motion every tick and
    // could take the action's last frame itself: only the work steps it here.
    StopAllUnitSetNextCut();
    // Prints whether the work ended by itself: running into the limit gives exactly 200, and so 0.
    Print("build_ends_after_action", b.Until_Idle(w, 200) < 200);
    Print("build_restarted", w->Start(0));
    b.Run(1);
    Print("build_state_working", w->GetState());
    worker->ClearEffect(0x20000, 0);
    // The work sees the cleared bit only when its task next runs, so the battle has to go on
    // before the state is read.
    b.Run(2);
    const JobFn buildJob = Work_Job<WorkBuild>;
    Print("build_state_stopped", w->GetState());
    Print("build_tasks_stopped", Count_Tasks_Naming(w, &buildJob, 1));
}

void Follow_Cases(WorkBattle& b) {
    Unit* follower = Make(Demo_Tribes()[0].fighter, 1100, 400, 0);
    Unit* leader = Make(Demo_Tribes()[0].fighter, 1200, 400, 0);
    // The leader starts 100 pixels away and the watcher is still expected to stay quiet, so it
    // does not measure the distance between the two units but how far the leader has moved.
    static_cast<UnitTarget*>(follower->GetTarget1())->SetUnit(leader, 1);
    auto* watch =
        dynamic_cast<SelfRepairWatch*>(static_cast<SelfRepair*>(follower->GetWorkObject()));
    // The dynamic cast gives null if the fighter's work object is of another kind than the
    // watcher, and the case cannot go on without it.
    if (!watch) std::_Exit(7);
    Print("watch_started", watch->Start());
    Print("watch_second_start", watch->Start());
    b.Run(4);
    Print("watch_quiet", watch->GetState());
    leader->SetPosition(Pack_XY(1230, 400), 0);
    b.Run(4);
    Print("watch_30px", watch->GetState());
    // This is 31 pixels from where the leader stood at the start but only 1 from its last place.
    // The watcher must still measure from the start, or it would stay quiet here.
    leader->SetPosition(Pack_XY(1231, 400), 0);
    b.Run(2);
    Print("watch_31px", watch->GetState());
    Print("watch_interval", watch->GetInterval());
}

std::map<std::string, long long> Parse(const std::string& out) {
    // The names have to match those the cases print, because the tests read this map with
    // operator[], which gives 0 for a name that is not there. A name printed twice keeps its last
    // value.
    std::map<std::string, long long> values;
    std::istringstream in(out);
    std::string name;
    long long value = 0;
    while (in >> name >> value) values[name] = value;
    return values;
}

class WorkOrders : public ::testing::Test {
  protected:
    // Each test gets its own copy, so no battle finds files that another has changed.
    void SetUp() override { Copy_Demo_Installation(dir.file("demo")); }
    std::map<std::string, long long> Run(void (*cases)(WorkBattle&)) {
        const std::string data = dir.file("demo");
        const ChildResult r = Run_In_Child([&] {
            // The battle begins before the definitions are added, since beginning it closes the
            // pack and sets the load lock that Define_All undoes. The cases come last, because
            // they make units of the new kinds.
            WorkBattle b(data);
            Define_All();
            cases(b);
            // _Exit does not flush the streams, so without this the printed values could be lost.
            // It also keeps the child from returning into the test runner.
            std::fflush(stdout);
            std::_Exit(0);
        });
        // The fatal form of this check needs a void function, and this one returns a value. After
        // a failure the values printed so far are still parsed, so the test goes on to its own
        // checks.
        EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
        return Parse(r.out);
    }
    TempDir dir;
};

TEST_F(WorkOrders, ResearchAndUpgradeTakeTheirTimeAndGiveTheirResult) {
    auto v = Run(Research_Cases);
    EXPECT_EQ(v["research_started"], 1);
    EXPECT_EQ(v["second_start"], 0) << "a busy research refuses";
    EXPECT_EQ(v["left_at_start"], 150) << "600 ticks in steps of 4";
    // The first step 2 ticks after the start, then one every 4: the 150th
    // step lies 598 ticks after it.
    EXPECT_EQ(v["ticks_1105"], 598) << "kind 1105 researches in 600 ticks whatever the research";
    EXPECT_EQ(v["recorded_1105"], 1);
    EXPECT_EQ(v["left_idle"], 0);
    EXPECT_EQ(v["ticks_research_0s"], 2) << "a research of no time ends at its first step";
    EXPECT_EQ(v["recorded_0s"], 1);
    EXPECT_EQ(v["bit_after_0s"], 0);
    EXPECT_EQ(v["trade_ore"], 100);
    EXPECT_EQ(v["trade_ore_fast"], 150);
    EXPECT_EQ(v["ticks_upgrade_0s"], 2) << "level 0 and no time: the first step";
    EXPECT_EQ(v["bit_after_upgrade"], 0);
    EXPECT_EQ(v["upgrade_started"], 1);
    EXPECT_EQ(v["upgrade_tasks_alive"], 1);
    EXPECT_EQ(v["upgrade_tasks_dead"], 0) << "the dead unit's work ends";
    EXPECT_EQ(v["research_tasks_dead"], 0);
}

TEST_F(WorkOrders, ChangesOfKindRunOnTheChangeWork) {
    auto v = Run(Change_Cases);
    // 1129's change into a kind of one second: 15 ticks, done at the first
    // step, which comes 2 ticks after the order's start on its next tick.
    EXPECT_LE(v["change_1129_ticks"], 4);
    EXPECT_GE(v["change_1129_ticks"], 2);
    EXPECT_LE(v["change_no_time_ticks"], 4) << "a change of no time at all ends at once";
    EXPECT_GE(v["change_no_time_ticks"], 2);
    EXPECT_EQ(v["change_state"], WORK_RUNNING);
    EXPECT_EQ(v["change_left"], 14) << "30 ticks less the first step's 16";
}

TEST_F(WorkOrders, AWorkerRepairsForHalfTheCostAndOnlyWhatItCanPay) {
    auto v = Run(Repair_Cases);
    EXPECT_EQ(v["full_ticks"], 2) << "a full target ends the repair at its first step";
    EXPECT_EQ(v["full_ki_paid"], 0);
    // The demo fighter: 100 ki, 50 ore, 20 s; 60 of its HP missing.
    EXPECT_EQ(v["first_heal"], 12);
    // One heal of 12 out of 120 HP is a tenth. Half of a tenth of 100 ki is 5, and of 50 ore 2.5,
    // which truncates to 2. The missing 60 HP take five such heals, 25 ki in all.
    EXPECT_EQ(v["first_ki"], 5);
    EXPECT_EQ(v["first_ore"], 2);
    EXPECT_EQ(v["healed_to_max"], 1);
    EXPECT_EQ(v["all_ki"], 25) << "half of the missing half's cost";
    EXPECT_EQ(v["frail_restored"], 1) << "a heal that truncates to 0 restores all";
    EXPECT_EQ(v["unpaid_local_shown"], 1) << "28014 to the local player";
    EXPECT_EQ(v["unpaid_other_shown"], 0);
    EXPECT_EQ(v["unpaid_local_hp"], 0);
    EXPECT_EQ(v["unpaid_other_hp"], 0);
    // Well under the limit of 100 ticks, so the work gave up by itself when it could not pay.
    EXPECT_LT(v["unpaid_local_ticks"], 40);
    EXPECT_LT(v["unpaid_other_ticks"], 40);
}

TEST_F(WorkOrders, ABuilderTurnsToItsStructureAndStopsWhenItNoLongerBuilds) {
    auto v = Run(Build_Cases);
    EXPECT_EQ(v["build_started"], 1);
    EXPECT_EQ(v["build_under_construction"], 1);
    // A quarter turn at 32/256 of a turn a step: two steps, the first 2
    // ticks after the start, the next one tick later.
    EXPECT_GT(v["build_faced_after"], 0);
    EXPECT_LE(v["build_faced_after"], 4);
    EXPECT_EQ(v["build_ends_after_action"], 1);
    EXPECT_EQ(v["build_restarted"], 1);
    EXPECT_NE(v["build_state_working"], WORK_IDLE);
    EXPECT_EQ(v["build_state_stopped"], WORK_IDLE);
    EXPECT_EQ(v["build_tasks_stopped"], 0);
}

TEST_F(WorkOrders, TheFollowWatcherActsPast30Pixels) {
    auto v = Run(Follow_Cases);
    EXPECT_EQ(v["watch_started"], 1);
    EXPECT_EQ(v["watch_second_start"], 0);
    EXPECT_EQ(v["watch_quiet"], WORK_RUNNING);
    EXPECT_EQ(v["watch_30px"], WORK_RUNNING);
    EXPECT_EQ(v["watch_31px"], WORK_SIGNAL);
    EXPECT_EQ(v["watch_interval"], 16);
}

constexpr u32 WORK_ORDERS_TICK = 10;
constexpr u32 WORK_SAVE_TICK = 150;
constexpr u32 WORK_END_TICK = 900;
constexpr i32 RESEARCH_ORDER = 5002;

Cmd Order_At(u32 tick, i32 unit, i32 code, i32 param1, i32 x = 0, i32 y = 0) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = static_cast<i32>(tick);
    c.unit = unit;
    // The team is read from the table when the order is made, and an empty slot gives 0. The
    // script sets the team again after each call, so it does not depend on who holds the slot.
    c.team = static_cast<u8>(InstTbl[unit] ? InstTbl[unit]->GetTeam() : 0);
    c.code = code;
    c.param1 = param1;
    c.x = static_cast<i16>(x);
    c.y = static_cast<i16>(y);
    return c;
}

std::vector<Cmd> Work_Orders_Script() {
    const DemoTribe& west = Demo_Tribes()[0];
    std::vector<Cmd> orders;
    Cmd research =
        Order_At(WORK_ORDERS_TICK, DEMO_WEST_CENTRE_INDEX, RESEARCH_ORDER, DEMO_KI_TRADE);
    research.team = 0;
    orders.push_back(research);
    Cmd change = Order_At(WORK_ORDERS_TICK, EAST_WORKER, ORDER_CHANGE, DEMO_SHAOLIN);
    change.team = 1;
    orders.push_back(change);
    Cmd build = Order_At(WORK_ORDERS_TICK, WEST_WORKER, ORDER_BUILD, west.housing, 300, 400);
    build.team = 0;
    orders.push_back(build);
    Cmd follow = Order_At(WORK_ORDERS_TICK, EAST_FIGHTER, ORDER_FOLLOW, WEST_FIGHTER);
    follow.team = 1;
    orders.push_back(follow);
    // The leader sets off 10 ticks after the follow order, so the watcher is already in place when
    // it starts to move.
    Cmd move = Order_At(WORK_ORDERS_TICK + 10, WEST_FIGHTER, ORDER_MOVE, 0, 400, 600);
    move.team = 0;
    orders.push_back(move);
    return orders;
}

// A worker of the west camp made beside a hurt fighter it repairs.
Unit* g_repairer = nullptr;
Unit* g_hurt = nullptr;

int Start_Repair() {
    // This is called before every tick, and the pair must be made only once. In the other ticks 0
    // lets the run go on.
    if (GameTick != WORK_ORDERS_TICK) return 0;
    g_repairer = Make(Demo_Tribes()[0].worker, 500, 200, 0);
    g_hurt = Make(Demo_Tribes()[0].fighter, 550, 200, 0);
    g_hurt->ChangeHP(-100);
    static_cast<UnitTarget*>(g_repairer->GetTarget1())->SetUnit(g_hurt, 1);
    // A refused start returns 8, a code that none of the checks at the save uses.
    return Slot(g_repairer, &K2Object::GetWorkRepair)->Start(0) ? 0 : 8;
}

// Each work runs at the save, and after the load its task names it again.
int Works_Running() {
    auto* centre = dynamic_cast<Unit*>(InstTbl[DEMO_WEST_CENTRE_INDEX]);
    auto* mason = dynamic_cast<Unit*>(InstTbl[EAST_WORKER]);
    auto* builder = dynamic_cast<Unit*>(InstTbl[WEST_WORKER]);
    auto* follower = dynamic_cast<Unit*>(InstTbl[EAST_FIGHTER]);
    if (!centre || !mason || !builder || !follower) return 10;
    WorkOrder* research = Slot(centre, &K2Object::GetResearch);
    const JobFn researchJob = Work_Job<Research>;
    // The state alone could read as running with no task left to carry the work on, so the
    // scheduler must also hold exactly one task for it.
    if (research->GetState() != WORK_RUNNING || Count_Tasks_Naming(research, &researchJob, 1) != 1)
        return 11;
    if (Slot(mason, &K2Object::GetMutate)->GetState() != WORK_RUNNING) return 12;
    if (!builder->TestEffect(0x20000, 0)) return 13;
    auto* watch =
        dynamic_cast<SelfRepairWatch*>(static_cast<SelfRepair*>(follower->GetWorkObject()));
    // Any state but idle will do: the fighter it follows has been sent away, so the watcher may be
    // signalling at the save instead of running.
    if (!watch || watch->GetState() == WORK_IDLE) return 14;
    return 0;
}

std::string Work_Report() {
    std::ostringstream out;
    TeamRecord* west = Team_At(0);
    auto* centre = dynamic_cast<Unit*>(InstTbl[DEMO_WEST_CENTRE_INDEX]);
    // The centre and the east worker are used without a null check, so both must live to the end
    // of the run.
    out << " ore " << west->GetOre() << " researching " << centre->TestEffect(0x8000, 0)
        << " mason " << InstTbl[EAST_WORKER]->ID();
    // Lists the fighters of team 0 by slot, the one under repair among them, so a heal that went
    // differently after the load changes the text.
    for (i32 i = 0; i < MAX_INSTANCES; ++i) {
        K2Object* o = InstTbl[i];
        if (o && o->ID() == Demo_Tribes()[0].fighter && o->GetTeam() == 0)
            out << " fighter " << i << " hp " << o->GetHP();
    }
    return out.str();
}

TEST(WorkOrdersSave, ABattleSavedWithWorkRunningGoesOnAsTheUnbrokenOne) {
    save_run::SaveRun run;
    run.saveTick = WORK_SAVE_TICK;
    run.endTick = WORK_END_TICK;
    run.beforeTick = [] {
        // The orders are handed over one tick ahead of their due tick of 10. The repair is not an
        // order but a direct start, so it waits for tick 10 itself.
        if (GameTick == WORK_ORDERS_TICK - 1) {
            for (const Cmd& c : Work_Orders_Script()) SetCmd2Instance(&c);
        }
        return Start_Repair();
    };
    run.atSave = Works_Running;
    run.report = Work_Report;
    const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
    ASSERT_FALSE(first.empty());
    // By the last tick, 750 after the save, the research has ended and the east worker is of kind
    // 1024, so both works that ran at the save were carried through.
    EXPECT_NE(first.find("researching 0"), std::string::npos) << first;
    EXPECT_NE(first.find("mason 1024"), std::string::npos) << first;
}

}  // namespace
