// The demo battle saved while every control effect runs on its units (a
// confusion, a charm, a possession, a mind link, a doom with its source, a
// conversion and a transformation): the loaded battle saves the same bytes
// and runs on with the unbroken one's digests until all have ended, with
// one animation and one breath task. And two machines of one battle whose
// local teams differ print the same digests through a possession, which
// lets only one of them command the possessed unit.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/save_run.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_orders.h"
#include "units/status/control_effects.h"
#include "units/worker/worker.h"

namespace {

using namespace control_battle;

constexpr u32 CONTROL_START = 250;
constexpr u32 CONTROL_SAVE = 320;
// The possession, the longest, ends 1772 ticks after its start.
constexpr u32 CONTROL_END = CONTROL_START + 1800;
constexpr i32 CONTROL_JOB_IDS[] = {JOB_CONFUSION, JOB_CHARM,   JOB_POSSESSION,    JOB_MIND_LINK,
                                   JOB_DOOM,      JOB_CONVERT, JOB_TRANSFORMATION};

// Each effect on its own unit: new heroes, so that the demo fight's units
// keep their orders.
bool Start_Every_Control_Effect() {
    Unit* a = Spawn(DEMO_HERO, 0);
    Unit* b = Spawn(DEMO_HERO, 1);
    Unit* c = Spawn(DEMO_MAGIC_HERO, 1);
    Unit* d = Spawn(DEMO_HERO, 1);
    Unit* e = Spawn(DEMO_HERO, 0);
    Unit* f = Spawn(DEMO_MAGIC_HERO, 0);
    Unit* g = Spawn(DEMO_HERO, 1);
    return b->StartConfusion(1000000) && c->StartCharm(0) && d->StartPossession(a) &&
           e->StartMindLink(b) && g->StartDoom(f) && f->StartConvert(g->InstanceIndex()) &&
           a->StartTransformation();
}

// The tasks in the ring under each of the jobs.
std::string Count_Jobs(std::initializer_list<i32> ids) {
    std::string counts;
    for (i32 id : ids) {
        i32 n = 0;
        Task* t = MajorScheduler->head;
        for (i32 i = 0; t && i < MajorScheduler->taskCount; ++i, t = t->next)
            n += Job_Id_Of(t->job) == id;
        counts += " " + std::to_string(n);
    }
    return counts;
}

std::string Control_Tasks() {
    std::string counts;
    for (i32 id : CONTROL_JOB_IDS) counts += Count_Jobs({id});
    return counts;
}

TEST(ControlSave, ABattleSavedWithEveryControlEffectGoesOnAsTheUnbrokenOne) {
    save_run::SaveRun run;
    run.saveTick = CONTROL_SAVE;
    run.endTick = CONTROL_END;
    run.seedName = "control_effects_mid.sav";
    run.orders = Demo_Orders();
    run.beforeTick = [] {
        return GameTick == CONTROL_START && !Start_Every_Control_Effect() ? 5 : 0;
    };
    run.atSave = [] { return Control_Tasks() == " 1 1 1 1 1 1 1" ? 0 : 6; };
    run.report = [] { return Control_Tasks() + " passes" + Count_Jobs({9014, 9015}); };
    const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
    ASSERT_FALSE(first.empty());
    // Only the confusion for ever is left; each pass runs once.
    EXPECT_EQ(first.substr(first.find(' ')), " 1 0 0 0 0 0 0 passes 1 1\n");
}

// The workers whose kind is now the transformed one.
i32 Transformed_Workers() {
    i32 n = 0;
    for (i32 i = 0; i < _gMaxInstances; ++i)
        n += dynamic_cast<Worker*>(InstTbl[i]) && InstTbl[i]->ID() == TRANSFORMED_KIND;
    return n;
}

// A worker's class holds its gathering; transformed, its kind is another
// one's. Saved mid-spell, the load makes it as a worker again, and it turns
// back and runs on as the unbroken battle's does.
TEST(ControlSave, AWorkerSavedWhileTransformedLoadsAsAWorkerAndTurnsBack) {
    constexpr u32 TRANSFORMATION_ENDED = CONTROL_START + 1000;
    save_run::SaveRun run;
    run.saveTick = CONTROL_SAVE;
    run.endTick = TRANSFORMATION_ENDED;
    run.seedName = "transformed_worker_mid.sav";
    run.orders = Demo_Orders();
    run.beforeTick = [] {
        if (GameTick != CONTROL_START) return 0;
        return Spawn(DEMO_MASON, 1)->StartTransformation() ? 0 : 5;
    };
    run.atSave = [] { return Transformed_Workers() == 1 ? 0 : 6; };
    run.report = [] {
        return "transformed workers " + std::to_string(Transformed_Workers()) + "\n";
    };
    const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
    EXPECT_NE(first.find("transformed workers 0\n"), std::string::npos);
}

std::vector<std::string> Lines_Of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

constexpr u32 MACHINE_TICKS = 400;

// One machine: a digest a line, then whether it may command the unit that
// team 0's hero possesses.
std::string Possession_Machine(const std::string& data, u32 localTeam) {
    ChildResult r = Run_In_Child([&] {
        SimOptions options = Demo_Battle_Options(data);
        options.localTeam = localTeam;
        Sim_Battle battle;
        if (!battle.Begin(options, stderr)) std::exit(2);
        Unit* possessor = Spawn(DEMO_HERO, 0);
        Unit* target = Spawn(DEMO_HERO, 1);
        const std::vector<Cmd> orders = Demo_Orders();
        std::size_t next = 0;
        i32 commanded = -1;
        while (GameTick < MACHINE_TICKS) {
            if (GameTick == 100 && !target->StartPossession(possessor)) std::exit(5);
            battle.Tick(orders, &next);
            if (GameTick == 150) commanded = target->IsSelected();
            std::printf("%u %016llx\n", GameTick,
                        static_cast<unsigned long long>(Hash_Game_State()));
        }
        std::printf("commands %d\n", commanded);
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    return r.out;
}

TEST(ControlSave, APossessionOnTwoMachinesWithOtherLocalTeamsKeepsTheirDigestsEqual) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    std::vector<std::string> first = Lines_Of(Possession_Machine(dir.file("demo"), 0));
    std::vector<std::string> second = Lines_Of(Possession_Machine(dir.file("demo"), 1));
    ASSERT_EQ(first.size(), MACHINE_TICKS + 1);
    ASSERT_EQ(second.size(), first.size());
    // Only the possessor's player may command the possessed unit.
    EXPECT_EQ(first.back(), "commands 1");
    EXPECT_EQ(second.back(), "commands 0");
    first.pop_back();
    second.pop_back();
    EXPECT_EQ(first, second);
}

}  // namespace
