// The demo battle saved while its units hide, ride, get off, fly and run a
// hero's drain and an item refill: the loaded battle saves the same bytes
// and runs on with the unbroken battle's digests. A save whose riding link
// names no unit as the carrier is refused.
#include <gtest/gtest.h>

#include <string>

#include "core/instance/instance_table.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/altered_save.h"
#include "tests/sim/save_run.h"
#include "tests/sim/task_battle.h"
#include "tests/sim/task_count.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_orders.h"
#include "units/tasks/unit_tasks.h"
#include "units/unit/unit_place_hooks.h"

namespace {

using task_battle::Find_Unit;
using task_battle::HORSE;
using task_battle::Set_MP;

constexpr u16 FLYER = 1131;
constexpr u32 TASKS_START = 250;
constexpr u32 TURN_START = 290;  // the horse's rider still turns at the save
constexpr u32 TASKS_SAVE_TICK = 300;
constexpr u32 TASKS_END_TICK = 1300;

// The script orders the camps' first units: the n-th live fighter of team
// 0 after them, by instance order.
constexpr i32 SCRIPTED_UNITS = 6;
Unit* Fighter_No(int n) {
    return Find_Unit([&](Unit* u) {
        return u->InstanceIndex() >= SCRIPTED_UNITS && u->GetTeam() == 0 && u->GetMaxMP() > 0 &&
               n-- == 0;
    });
}

// The rider's current order names its carrier, as the mount order's does:
// given two ticks before the link starts.
void Name_Carrier(Unit* rider, Unit* carrier) {
    Cmd c{};
    c.executeTick = static_cast<i32>(GameTick);
    c.code = 3002;
    c.team = static_cast<u8>(rider->GetTeam());
    c.unit = rider->InstanceIndex();
    c.param1 = carrier->InstanceIndex();
    SetCmd2Instance(&c);
}

Unit* Camp_Worker() {
    return Find_Unit([](Unit* u) { return u->GetTeam() == 0 && u->GetMaxMP() == 0; });
}

Unit* Horse() {
    return Find_Unit([](Unit* u) { return u->ID() == HORSE; });
}

// The rider turned by the angle from its carrier's heading and linked: 0,
// else the status that tells what failed.
int Start_Link(Unit* rider, Unit* carrier, float away) {
    if (!rider || !carrier) return 7;
    rider->SetHeading(carrier->GetHeading() + away);
    return rider->StartLink() ? 0 : 8;
}

int Start_Tasks() {
    Unit* hider = Fighter_No(0);
    Unit* hit = Fighter_No(1);
    // The take-off gives a unit the flying mover; the demo's flyer has it.
    Unit* flyer = Find_Unit([](Unit* u) { return u->ID() == FLYER; });
    Unit* hero = Fighter_No(3);
    Unit* worker = Find_Unit([](Unit* u) { return u->GetTeam() == 0 && u->GetMaxMP() == 0; });
    if (!hider || !hit || !flyer || !hero || !worker) return 4;
    Set_MP(hider, 60);
    if (!hider->StartCloak(CLOAK_FOR_EVER, 1) || !Unit_Place_Hooks.startCloak(hit, 900, 0) ||
        !flyer->StartAirborne())
        return 5;
    hero->SetMode(1);
    for (i32 job : {JOB_HERO_UPKEEP, JOB_ITEM_REFILL}) {
        if (!AddTask(LookupByID(job), static_cast<K2Object*>(hero), nullptr, 30)) return 5;
        hero->AddRef(0, 0);
    }
    return 0;
}

// Every seated rider gets off; getting off lasts 2 ticks for kinds without
// a mounting motion.
void Get_Seated_Riders_Off() {
    for (i32 i = 0; i < MAX_INSTANCES; ++i)
        if (auto* u = dynamic_cast<Unit*>(InstTbl[i]); u && u->IsRiding() == 1) u->GetOff();
}

TEST(UnitTasksSave, ABattleSavedWhileEveryTaskRunsGoesOnAsTheUnbrokenOne) {
    save_run::SaveRun run;
    run.saveTick = TASKS_SAVE_TICK;
    run.endTick = TASKS_END_TICK;
    run.seedName = "unit_tasks_mid.sav";
    run.orders = Demo_Orders();
    run.beforeTick = [] {
        int status = 0;
        if (GameTick == TASKS_START) status = Start_Tasks();
        // One rider mounts a worker at once and gets off just before the
        // save; the other still turns to the horse then.
        if (GameTick == TASKS_START + 1) Name_Carrier(Fighter_No(4), Camp_Worker());
        if (GameTick == TASKS_START + 3) status = Start_Link(Fighter_No(4), Camp_Worker(), 0.0f);
        if (GameTick == TURN_START - 2) Name_Carrier(Fighter_No(5), Horse());
        if (GameTick == TURN_START) status = Start_Link(Fighter_No(5), Horse(), 3.0f);
        if (GameTick == TASKS_SAVE_TICK - 1) Get_Seated_Riders_Off();
        return status;
    };
    run.atSave = [] {
        std::string counts;
        for (i32 job : {JOB_CLOAK, JOB_RIDE_LINK, JOB_GET_OFF, JOB_HERO_UPKEEP, JOB_ITEM_REFILL,
                        JOB_AIRBORNE})
            counts += std::to_string(Tasks_Of(job));
        std::fprintf(stderr, "tasks at the save: %s\n", counts.c_str());
        // Three hidings: the two started here and the script's fighter.
        return counts == "311111" ? 0 : 6;
    };
    run.report = [] {
        return " " + std::to_string(Tasks_Of(JOB_CLOAK)) + std::to_string(Tasks_Of(JOB_AIRBORNE));
    };
    const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
    ASSERT_FALSE(first.empty());
    // The hidings have ended by then (the one at 19 MP, the hit's after its
    // 900 ticks); the flyer's 100 MP keep it airborne.
    EXPECT_EQ(first.substr(first.find(' ')), " 01\n");
}

// A slot of the instance table that holds no object.
i32 Free_Slot() {
    for (i32 i = 0; i < MAX_INSTANCES; ++i)
        if (!InstTbl[i]) return i;
    return -1;
}

// A task of the riding link on the first fighter, its carrier index i.
int Link_To(i32 index) {
    Unit* rider = Fighter_No(0);
    if (index < 0 || !rider || !AddTask(LookupByID(JOB_RIDE_LINK), rider, nullptr, 2)) return 4;
    rider->AddRef(0, 0);
    rider->SetCarrierIndex(index);
    return 0;
}

std::string Load_Of_Save_Altered_By(int (*alter)()) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    save_run::SaveRun run;
    run.saveTick = 100;
    run.orders = Demo_Orders();
    run.atSave = alter;
    const std::string save = dir.file("altered.sav");
    if (!altered_save::Save_Altered(dir.file("demo"), save, run)) return "not saved";
    return altered_save::Load_Outcome(dir.file("demo"), save, 60);
}

TEST(UnitTasksSave, ALinkToACarrierThatIsNoUnitIsRefused) {
    EXPECT_EQ(Load_Of_Save_Altered_By([] { return Link_To(Free_Slot()); }), "refused");
    // The same link to a unit loads and runs.
    EXPECT_EQ(Load_Of_Save_Altered_By([] {
                  Unit* carrier = Fighter_No(1);
                  return carrier ? Link_To(carrier->InstanceIndex()) : 4;
              }),
              "ran");
}

}  // namespace
