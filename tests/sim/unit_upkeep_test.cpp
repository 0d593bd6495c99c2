// The tasks that cost the demo's fighters MP: a hero mode's drain, every
// 30 ticks, putting a hero without MP into mode 3; and the airborne state,
// 2 MP every 30 ticks until the unit is ordered to land.
#include <gtest/gtest.h>

#include <string>

#include "ai/team/breath_pass.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/task_battle.h"
#include "units/orders/order_codes.h"
#include "units/orders/order_handlers.h"
#include "units/tasks/unit_tasks.h"
#include "units/unit/unit_consts.h"

namespace {

using task_battle::Battle;
using task_battle::Fighter;
using task_battle::In_Battle;
using task_battle::Set_MP;
using task_battle::Sounds;

TEST(UnitUpkeep, AHeroModeDrainsMPAndAHeroWithoutMPRestsInMode3) {
    struct Case {
        i32 mode, mp;
        const char* after;  // mode and MP after the first and the second step
    };
    const Case cases[] = {
        {2, 0, "3/0 3/0"},  // mode 2 pays nothing: straight to mode 3
        {3, 0, "3/0 3/0"}, {1, 2, "1/1 3/0"}, {4, 5, "4/4 4/3"},
        {5, 1, "3/0 3/0"}, {7, 9, "7/8 7/7"}, {6, 4, "6/4 6/4"},
    };
    for (const Case& c : cases) {
        const std::string out = In_Battle([&](Battle& battle) {
            battle.Run(2);
            // The breath pass's regain would hide the task's own MP changes.
            StopBreathProcess();
            Unit* hero = Fighter(0);
            Set_MP(hero, c.mp);
            hero->SetMode(c.mode);
            // As a hero's constructor schedules it, with its reference.
            if (!AddTask(LookupByID(JOB_HERO_UPKEEP), static_cast<K2Object*>(hero), nullptr, 30))
                std::_Exit(5);
            hero->AddRef(0, 0);
            for (int step = 0; step < 2; ++step) {
                battle.Run(30);
                std::printf("%s%d/%d", step ? " " : "", hero->GetHeroMode(), hero->GetMP());
            }
        });
        EXPECT_EQ(out, c.after) << "mode " << c.mode << ", MP " << c.mp;
    }
}

TEST(UnitUpkeep, AnAirborneUnitPays2MPEach30TicksAndLandsAtItsThirdStep) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(2);
        Unit* u = Fighter(0);
        Set_MP(u, 5);
        static u32 start = 0;
        static std::string log;
        Set_Order_Handler(ORDER_LAND, [](Unit* lander) {
            log += std::to_string(GameTick - start) + ":land ";
            lander->End_Order_Now();
            return 1;
        });
        start = GameTick;
        std::printf("%d %d ", u->StartAirborne(), u->StartAirborne());
        const i32 refs = u->GetRefCount();
        i32 mp = u->GetMP();
        battle.Run(100, [&] {
            if (u->GetMP() == mp) return;
            mp = u->GetMP();
            log += std::to_string(GameTick - start) + ":MP" + std::to_string(mp) + " ";
        });
        std::printf("%s| taking %d airborne %d task %d refs %d", log.c_str(), u->IsSelected(),
                    u->TestEffect(0, static_cast<i32>(AIRBORNE)) != 0,
                    u->TestEffectLock(0, AIRBORNE) != 0, u->GetRefCount() - refs);
        const std::string landed =
            "460@" + std::to_string(u->InstanceIndex()) + "@" + std::to_string(start + 62);
        for (const std::string& s : Sounds())
            if (s == landed) std::printf(" | landed sound");
    });
    // Given at the third step, the landing order is fetched 2 ticks later;
    // it clears the airborne bit itself, here it only records its start.
    EXPECT_EQ(
        out, "1 0 2:MP3 32:MP1 62:MP0 64:land | taking 0 airborne 1 task 0 refs -1 | landed sound");
}

}  // namespace
