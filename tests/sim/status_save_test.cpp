// The demo battle saved while every timed status effect and a haste run on
// its units, with the tasks only a saved game brings: the loaded battle saves the same bytes and
// runs on with the unbroken battle's digests until every effect has ended.
#include <gtest/gtest.h>

#include <string>

#include "core/instance/instance_table.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/save_run.h"
#include "tools/demo/demo_orders.h"
#include "units/status/status_effect.h"
#include "units/unit/unit.h"

namespace {

constexpr u32 START_TICK = 250;
constexpr u32 STATUS_SAVE_TICK = 300;
// The longest effect, the haste, ends 1772 ticks after its start.
constexpr u32 END_TICK = START_TICK + 1800;

using Start = i32 (*)(Unit*);
const Start STARTS[] = {
    [](Unit* u) { return u->StartWeakness(); },   [](Unit* u) { return u->StartStrength(); },
    [](Unit* u) { return u->StartAbsorption(); }, [](Unit* u) { return u->StartManaBurn(); },
    [](Unit* u) { return u->StartSilence(); },    [](Unit* u) { return u->StartRoot(); },
    [](Unit* u) { return u->StartStun(30); },     [](Unit* u) { return u->StartGiant(); },
    [](Unit* u) { return u->StartShrink(); },     [](Unit* u) { return u->StartSlow(); },
    [](Unit* u) { return u->StartReflection(); }, [](Unit* u) { return u->StartDamageShield(); },
    [](Unit* u) { return u->StartHaste(); },      [](Unit* u) { return u->StartGroundRoot(); },
    [](Unit* u) { return u->StartProtection(); },
};
// The tasks no start schedules, as a saved game brings them: job, bits, the
// count or expiry tick.
struct SavedOnly {
    i32 job;
    u32 m1, m2;
    i32 word;
};
constexpr SavedOnly SAVED_ONLY[] = {
    {JOB_TIMED_BIT_4, 0x4, 0, 12},
    {JOB_DAMAGE_HEALS, 0x4000000, 0, START_TICK + 400},
    {JOB_STUN_EXPIRY, 0x20, 0, START_TICK + 300},
    {JOB_POSSESSING_WATCH, 0, 0x80, 5},
};
// The possessing watch runs until other code clears its bit.
constexpr u32 WATCH_CLEARED = 700;
constexpr i32 JOBS_STARTED =
    sizeof STARTS / sizeof STARTS[0] + sizeof SAVED_ONLY / sizeof SAVED_ONLY[0];

// Each start on the first live unit, in instance order, that takes it.
bool Start_Every_Effect() {
    for (Start start : STARTS) {
        bool started = false;
        for (i32 i = 0; i < MAX_INSTANCES && !started; ++i) {
            auto* u = dynamic_cast<Unit*>(InstTbl[i]);
            started = u && u->GetLifeState() != 1 && !u->IsStructure() && start(u);
        }
        if (!started) return false;
    }
    for (const SavedOnly& e : SAVED_ONLY) {
        Unit* unit = nullptr;
        for (i32 i = 0; i < MAX_INSTANCES && !unit; ++i) {
            auto* u = dynamic_cast<Unit*>(InstTbl[i]);
            if (u && u->GetLifeState() != 1 && !u->IsStructure() &&
                !u->TestEffect(static_cast<i32>(e.m1), static_cast<i32>(e.m2)))
                unit = u;
        }
        Task* t =
            unit ? AddTask(LookupByID(e.job), static_cast<K2Object*>(unit), nullptr, 2) : nullptr;
        if (!t) return false;
        t->word0 = e.word;
        unit->SetEffect(static_cast<i32>(e.m1), static_cast<i32>(e.m2));
        unit->SetEffectLock(e.m1, e.m2);
        unit->AddRef(0, 0);
    }
    return true;
}

void Clear_Watch_Bits() {
    for (i32 i = 0; i < MAX_INSTANCES; ++i)
        if (auto* u = dynamic_cast<Unit*>(InstTbl[i])) u->ClearEffect(0, 0x80);
}

// The status effect tasks in the ring.
i32 Running_Effects() {
    i32 n = 0;
    Task* t = MajorScheduler->head;
    for (i32 i = 0; t && i < MajorScheduler->taskCount; ++i, t = t->next)
        if (Find_Status_Effect(Job_Id_Of(t->job))) ++n;
    return n;
}

TEST(StatusSave, ABattleSavedWithEveryEffectRunningGoesOnAsTheUnbrokenOne) {
    save_run::SaveRun run;
    run.saveTick = STATUS_SAVE_TICK;
    run.seedName = "status_effects_mid.sav";
    run.endTick = END_TICK;
    run.orders = Demo_Orders();
    run.beforeTick = [] {
        if (GameTick == START_TICK && !Start_Every_Effect()) return 5;
        if (GameTick == WATCH_CLEARED) Clear_Watch_Bits();
        return 0;
    };
    run.atSave = [] { return Running_Effects() == JOBS_STARTED ? 0 : 6; };
    run.report = [] { return " " + std::to_string(Running_Effects()); };
    const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.substr(first.find(' ')), " 0\n") << "every effect has ended";
}

}  // namespace
