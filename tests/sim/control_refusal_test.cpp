// A saved game whose doom, possession or mind link names something that is
// no unit (an empty slot, an index past the table) is refused on loading;
// the same effects naming units, or none, load and run.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "tests/sim/altered_save.h"
#include "tests/sim/control_battle.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_orders.h"
#include "units/status/control_effects.h"

namespace {

using namespace control_battle;

constexpr u32 ALTERED_AT = 120;
constexpr u32 RUN_ON = 60;

// A slot that holds nothing, and an index past the table.
i32 Empty_Slot() {
    for (i32 i = MAX_INSTANCES - 1; i >= 0; --i)
        if (!InstTbl[i]) return i;
    return -2;
}
i32 Past_The_Table() {
    return MAX_INSTANCES + 3;
}

// An object outside the table that names a slot as its own.
struct Stray : K2ObjChild {
    explicit Stray(i32 index) { instanceIndex = static_cast<i16>(index); }
};

// The doom (or possession) started, then its task's unit replaced by index.
std::function<int()> Named_By_Task(i32 job, std::function<i32()> index) {
    return [job, index] {
        Unit* victim = Spawn(DEMO_HERO, 1);
        Unit* source = Spawn(DEMO_HERO, 0);
        const bool started =
            job == JOB_DOOM ? victim->StartDoom(source) : victim->StartPossession(source);
        Task* t = started ? Task_Of_Job(victim, job) : nullptr;
        if (!t) return 7;
        const i32 i = index();
        if (i == -2) return 8;
        t->word1 = i;
        return 0;
    };
}

// The mind link's source replaced by another object (-1 keeps it).
std::function<int()> Linked_To(std::function<i32()> index) {
    return [index] {
        Unit* victim = Spawn(DEMO_HERO, 1);
        Unit* source = Spawn(DEMO_HERO, 0);
        if (!victim->StartMindLink(source)) return 7;
        const i32 i = index();
        if (i == -1) return 0;
        if (i < 0) return 8;
        // The saved index is what a damaged file would hold.
        struct Open : Unit {
            static void Attach(Unit* u, K2Object* o) { u->*(&Open::attachedObject) = o; }
        };
        Open::Attach(victim, new Stray(i));
        return 0;
    };
}

class ControlRefusal : public ::testing::Test {
  protected:
    void SetUp() override { Copy_Demo_Installation(dir.file("demo")); }
    std::string Outcome(std::function<int()> alter) {
        const std::string save = dir.file("altered.sav");
        save_run::SaveRun run;
        run.saveTick = ALTERED_AT;
        run.orders = Demo_Orders();
        run.atSave = alter;
        if (!altered_save::Save_Altered(dir.file("demo"), save, run)) return "not saved";
        return altered_save::Load_Outcome(dir.file("demo"), save, RUN_ON);
    }
    TempDir dir;
};

TEST_F(ControlRefusal, SourcesThatAreNoUnitsAreRefusedUnitsAndNoneLoad) {
    struct Case {
        const char* what;
        std::function<int()> alter;
        const char* outcome;
    };
    const Case cases[] = {
        {"doom by an empty slot", Named_By_Task(JOB_DOOM, Empty_Slot), "refused"},
        {"doom by an index past the table", Named_By_Task(JOB_DOOM, Past_The_Table), "refused"},
        {"doom without a source", Named_By_Task(JOB_DOOM, [] { return -1; }), "ran"},
        {"possessed by an empty slot", Named_By_Task(JOB_POSSESSION, Empty_Slot), "refused"},
        {"mind link to an empty slot", Linked_To(Empty_Slot), "refused"},
        {"mind link to its unit", Linked_To([] { return -1; }), "ran"},
    };
    for (const Case& c : cases) EXPECT_EQ(Outcome(c.alter), c.outcome) << c.what;
}

}  // namespace
