// Hiding on the demo battle's fighters: the fade out and in, the MP a unit
// hiding by its own ability pays, the orders 5010 and 6007 in both forms,
// the hiding a hit gives, and an enemy detector showing a hidden unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/team/breath_pass.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/task_battle.h"
#include "tools/demo/demo_orders.h"
#include "units/orders/order_codes.h"
#include "units/tasks/unit_tasks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/registry/destealth_units.h"

namespace {

using task_battle::Battle;
using task_battle::Fighter;
using task_battle::In_Battle;
using task_battle::Order;
using task_battle::Set_MP;
using task_battle::Sounds;

// The same bit is used with TestEffect, which tells whether the unit counts as hidden, and with
// TestPendingEffect, which tells whether the hiding task still runs.
constexpr i32 HIDDEN = 0x2;

// This stays true through the fade in, after the hidden effect itself has gone, and turns false
// once the level is back at 255.
bool Hiding_Runs(Unit* u) {
    return u->TestPendingEffect(HIDDEN) != 0;
}

// Every change of level, of MP and of the task, by ticks since the start.
std::string Watch(Battle& battle, Unit* u, u32 ticks) {
    // The starting values are taken before the first tick, so a task begun before this call gives
    // no ":start" entry.
    const u32 start = GameTick;
    std::string log;
    i32 level = u->GetCloakLevel();
    i32 mp = u->GetMP();
    bool runs = Hiding_Runs(u);
    battle.Run(ticks, [&] {
        const std::string at = std::to_string(GameTick - start);
        if (u->GetCloakLevel() != level)
            log += at + ":L" + std::to_string(u->GetCloakLevel()) + " ";
        if (u->GetMP() != mp) log += at + ":MP" + std::to_string(u->GetMP()) + " ";
        // runs still holds the previous value at this point, so true means that the task has just
        // ended. Within one tick the level is logged first, then MP, then the task.
        if (Hiding_Runs(u) != runs) log += at + (runs ? ":end " : ":start ");
        level = u->GetCloakLevel();
        mp = u->GetMP();
        runs = Hiding_Runs(u);
    });
    return log;
}

TEST(UnitHiding, ASelfHiddenUnitFadesOutPaysEachSteadyStepAndFadesInBelow20MP) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        // The breath pass's regain would hide the task's own MP changes.
        StopBreathProcess();
        Unit* u = Fighter(0);
        // 25 MP pays for six steady steps, ending at 19.
        Set_MP(u, 25);
        std::printf("%d ", u->StartCloak(CLOAK_FOR_EVER, 1));
        std::printf("%s", Watch(battle, u, 400).c_str());
        // With the first task ended, hiding can be started again and returns 1 once more.
        std::printf("| %d", u->StartCloak(CLOAK_FOR_EVER, 1));
    });
    // Out in 26 steps of 2 ticks; the steady steps, 10 ticks apart from the
    // first after level 0, pay 1 MP from 25 down to 19; at 19 the next step
    // fades in, 10 a step, the one past 245 going to 255 and ending the task.
    std::string expected = "1 ";
    // The first step takes 255 to 245 at tick 2 and the 25th reaches 5 at tick 50; ten less would
    // fall below zero, so the 26th ends at 0 on tick 52.
    u32 t = 2;
    for (i32 level = 245; level >= 5; level -= 10, t += 2)
        expected += std::to_string(t) + ":L" + std::to_string(level) + " ";
    expected += std::to_string(t) + ":L0 ";
    // The payments fall on ticks 54, 64, 74, 84, 94 and 104, the last taking 20 down to 19.
    for (i32 mp = 24, at = 54; mp >= 19; --mp, at += 10)
        expected += std::to_string(at) + ":MP" + std::to_string(mp) + " ";
    // The steady step due at 114 finds 19 MP and raises the level to 10 instead of paying. 250
    // comes at tick 162, then 255 and the end of the task at 164.
    t = 114;
    for (i32 level = 10; level <= 250; level += 10, t += 2)
        expected += std::to_string(t) + ":L" + std::to_string(level) + " ";
    expected += std::to_string(t) + ":L255 " + std::to_string(t) + ":end ";
    EXPECT_EQ(out, expected + "| 1");
}

TEST(UnitHiding, TheHideOrderWhileFadingInPlaysItsSoundAndHidesNothing) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Unit* u = Fighter(0);
        // The index is closed in by a mark on both sides so that unit 1 does not also match unit
        // 12. The sound's number is the part before the first mark.
        const std::string me = "@" + std::to_string(u->InstanceIndex()) + "@";
        Order(u, ORDER_CLOAK);
        // Sixty ticks cover a whole fade, which takes 52.
        battle.Run(60);
        std::printf("hidden %d %d, ", u->GetCloakLevel(), u->TestEffect(HIDDEN, 0) != 0);
        Order(u, ORDER_UNCLOAK);
        // Four ticks bring the level to 10, so the next hide order arrives with the fade in under
        // way.
        battle.Run(4);
        Order(u, ORDER_CLOAK);
        std::printf("fading in %d %d, ", u->GetCloakLevel(), u->TestEffect(HIDDEN, 0) != 0);
        battle.Run(60);
        std::printf("seen %d %d, ", u->GetCloakLevel(), Hiding_Runs(u) != 0);
        Order(u, ORDER_CLOAK);
        std::printf("again %d |", u->TestEffect(HIDDEN, 0) != 0);
        for (const std::string& s : Sounds())
            if (s.find(me) != std::string::npos)
                std::printf(" %s", s.substr(0, s.find('@')).c_str());
    });
    // The third sound, 444, is the refused order's: it is played although the unit goes on to full
    // view.
    EXPECT_EQ(out, "hidden 0 1, fading in 10 0, seen 255 0, again 1 | 444 452 444 444");
}

TEST(UnitHiding, AHitsHidingIsUnpaidAndOnlyTheImmediateStopOrderEndsItUnlessHeld) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Unit* u = Fighter(0);
        Set_MP(u, 30);
        // The last argument is 0 here and 1 where a unit pays for itself. After 200 ticks a paying
        // unit would be well past its first payment at tick 54, yet MP is still 30.
        std::printf("%d ", Unit_Place_Hooks.startCloak(u, 900, 0));
        battle.Run(200);
        std::printf("hidden %d MP %d, ", u->GetCloakLevel(), u->GetMP());
        Cmd queued{};
        queued.code = ORDER_UNCLOAK;
        queued.team = static_cast<u8>(u->GetTeam());
        queued.unit = u->InstanceIndex();
        // The same order code goes through the unit's queue this time and gets ten ticks to run;
        // the unit stays hidden.
        u->ReplaceOrders(&queued);
        battle.Run(10);
        std::printf("queued stop %d, ", u->TestEffect(HIDDEN, 0) != 0);
        // The held bit goes in the second effect argument, while HIDDEN is tested in the first.
        // While it is set the immediate order leaves the unit hidden; once it is cleared, the same
        // order ends the hiding before another tick runs.
        u->SetEffect(0, static_cast<i32>(CLOAK_HELD));
        Order(u, ORDER_UNCLOAK);
        std::printf("held %d, ", u->TestEffect(HIDDEN, 0) != 0);
        u->ClearEffect(0, static_cast<i32>(CLOAK_HELD));
        Order(u, ORDER_UNCLOAK);
        std::printf("immediate %d, ", u->TestEffect(HIDDEN, 0) != 0);
        battle.Run(60);
        std::printf("seen %d %d", u->GetCloakLevel(), Hiding_Runs(u) != 0);
    });
    EXPECT_EQ(out, "1 hidden 0 MP 30, queued stop 1, held 1, immediate 0, seen 255 0");
}

TEST(UnitHiding, AHitsHidingRunsOutAfterItsTicks) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Unit* u = Fighter(0);
        Unit_Place_Hooks.startCloak(u, 900, 0);
        battle.Run(900);
        std::printf("%d %d, ", u->GetCloakLevel(), u->TestEffect(HIDDEN, 0) != 0);
        // Steady steps are ten ticks apart, so the one that finds the time used up falls within
        // this run.
        battle.Run(10);
        std::printf("%d, ", u->TestEffect(HIDDEN, 0) != 0);
        battle.Run(60);
        std::printf("%d %d", u->GetCloakLevel(), Hiding_Runs(u) != 0);
    });
    EXPECT_EQ(out, "0 1, 0, 255 0");
}

TEST(UnitHiding, AnEnemyDetectorWithin320PixelsShowsTheUnitUntilItLeaves) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Unit* u = Fighter(0);
        Unit* detector = Fighter(1);
        u->StartCloak(CLOAK_FOR_EVER, 1);
        battle.Run(60);
        i16 at[3];
        u->GetPosition(at);
        i16 home[3];
        detector->GetPosition(home);
        AddDeStealthUnit(detector);
        // 300 pixels along x lies inside the range of 320, and the level printed next is still 0
        // because no tick has run since the move.
        detector->SetPosition(Pack_XY(at[0] + 300, at[1]), at[2]);
        std::printf("%d", u->GetCloakLevel());
        for (int i = 0; i < 5; ++i) {
            battle.Run(2);
            std::printf(" %d", u->GetCloakLevel());
        }
        // Sent home in the middle of the fade in, the detector no longer shows the unit, and the
        // level turns back from 40 without first reaching 255.
        detector->SetPosition(Pack_XY(home[0], home[1]), home[2]);
        std::printf(" |");
        for (int i = 0; i < 3; ++i) {
            battle.Run(2);
            std::printf(" %d", u->GetCloakLevel());
        }
    });
    // The detector comes between two steady steps: the next one fades in.
    EXPECT_EQ(out, "0 0 10 20 30 40 | 30 20 10");
}

TEST(UnitHiding, TheDemoScriptHidesTheWestFighterThenShowsIt) {
    const std::string out = In_Battle([](Battle& battle) {
        const std::vector<Cmd> script = Demo_Orders();
        Unit* fighter = nullptr;
        std::string seen;
        // The stops lie on either side of both changes: 129 is before the hiding shows and 200
        // after its fade, 699 is still hidden and 760 is past the fade in.
        for (u32 tick : {129u, 200u, 699u, 760u}) {
            battle.Run_Script(script, tick);
            // The slot is read again at each stop; if it holds no unit the process ends with
            // status 4 instead of using a null pointer.
            fighter = dynamic_cast<Unit*>(InstTbl[1]);
            if (!fighter) std::_Exit(4);
            seen += std::to_string(GameTick) + ":" + std::to_string(fighter->GetCloakLevel()) +
                    (fighter->TestEffect(HIDDEN, 0) ? "h " : " ");
        }
        std::printf("%s", seen.c_str());
    });
    EXPECT_EQ(out, "129:255 200:0h 699:0h 760:255 ");
}

}  // namespace
