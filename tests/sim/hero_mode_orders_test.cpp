// A hero's modes and the orders that change them (5006) and switch its
// weapon (5005) on units of the demo battle: the mode table, the immediate
// part that changes a hero's mode at once, the same order queued behind the
// change's work, a non-hero left waiting until another order replaces it,
// and a change given up half way.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/sim/control_battle.h"
#include "tests/sim/task_battle.h"
#include "tools/demo/demo_defs.h"
#include "units/orders/hero_orders.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit_hooks.h"
#include "units/work/work_orders.h"
#include "world/registry/destealth_units.h"
#include "world/world_hooks.h"

namespace {

using task_battle::Battle;
using task_battle::In_Battle;
using task_battle::Sounds;

// Passed as the first argument of TestEffect and SetEffect, while the two mode bits below go in
// the second. The masks are not interchangeable between the two positions.
constexpr i32 HIDING_BIT = 0x2;
constexpr i32 MODE_4_BIT = 0x4;
constexpr i32 MODE_7_BIT = 0x8;
constexpr i32 ORDER_WALK = 3000;

// Never instantiated. Deriving from Unit lets it name members that outside code may not, and the
// resulting pointers to members apply to any Unit without a cast.
struct ModeAccess : Unit {
    static constexpr Cmd Unit::*order = &ModeAccess::currentOrder;
    static constexpr i32 Unit::*phase = &ModeAccess::orderPhase;
};

// Function-local so that the hook, a lambda without captures, can reach it. Events pile up across
// a whole battle, so a test clears the list just before the step it measures.
std::vector<i32>& Panel_Events() {
    static std::vector<i32> events;
    return events;
}

// Runs first in each battle body, before any unit is spawned. Every object counts as locally
// selected, so what is reported for selected units is not filtered out, and panel events are
// recorded instead of shown.
void Hero_Start(Battle& b) {
    control_battle::Print_Fatal_And_End();
    Unit_Hooks.isLocallySelected = [](K2Object*) { return 1; };
    Unit_Hooks.panelEvent = [](i32 event) { Panel_Events().push_back(event); };
    b.Run(2);
}

// The order carries the current tick, so it is built right before it is given. The issuer is
// separate from the unit's own team, which lets the weapon test send a team 0 unit an order
// stamped with another team.
Cmd Hero_Order(Unit* u, i32 code, i32 param1, i32 issuer) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = static_cast<i32>(GameTick);
    c.code = code;
    c.team = static_cast<u8>(issuer);
    c.unit = u->InstanceIndex();
    c.param1 = param1;
    return c;
}

// Goes through SetCmd2Instance, which performs an order's immediate part. Tests that want the
// change to go through its work call ReplaceOrders instead.
void Command(Unit* u, i32 code, i32 param1) {
    const Cmd c = Hero_Order(u, code, param1, u->GetTeam());
    SetCmd2Instance(&c);
}

i32 Current_Code(Unit* u) {
    return (u->*ModeAccess::order).code;
}

i32 Current_Phase(Unit* u) {
    return u->*ModeAccess::phase;
}

// Mode, stance, stat bonus, the hiding bit, the bits of modes 4 and 7, and
// whether the unit reveals hidden units.
std::string Mode_State(Unit* u) {
    // In the text, "m40" is the mode 4 bit reading 0, not forty, and "m71" is the mode 7 bit set.
    // The number after the slash is the global count of revealing units, not a value of this unit.
    char s[96];
    std::snprintf(s, sizeof s, "%d s%d b%d h%d m4%d m7%d r%d/%d", u->GetHeroMode(),
                  u->GetHeroStance(), u->GetStatBonus(), u->TestEffect(HIDING_BIT, 0),
                  u->TestEffect(0, MODE_4_BIT), u->TestEffect(0, MODE_7_BIT),
                  u->IsDeStealthRegistered(), DeStealthCount);
    return s;
}

std::string Change_State(Unit* u) {
    // May be null: the fighter has no such work and prints -1, while a hero with nothing under way
    // prints 0.
    auto* change = static_cast<WorkOrder*>(u->GetChangeLevel());
    char s[96];
    std::snprintf(s, sizeof s, "mode %d order %d phase %d selected %d changing %d work %d",
                  u->GetHeroMode(), Current_Code(u), Current_Phase(u), u->IsSelected(),
                  u->TestEffect(static_cast<i32>(EFFECT_CHANGING_MODE), 0),
                  change ? change->GetState() : -1);
    return s;
}

TEST(HeroMode, LeavingAndEnteringEachModeChangeWhatItsRowSays) {
    const std::string out = In_Battle([](Battle& b) {
        Hero_Start(b);
        Unit* hero = control_battle::Spawn(DEMO_HERO, 0);
        std::printf("%s\n", Mode_State(hero).c_str());
        // The order of the modes matters, since each line shows leaving one mode as well as
        // entering the next. The final repeated 1 checks that entering the current mode again does
        // not register the unit twice.
        for (i32 mode : {5, 2, 3, 1, 4, 7, 6, 9, 0, 1, 1}) {
            // Mode 2 leaves the hiding bit to be cleared when it is left.
            if (mode == 3) hero->SetEffect(HIDING_BIT, 0);
            // Called directly, with no order and no tick run in between, so each printed line is
            // the effect of SetMode alone.
            hero->SetMode(mode);
            std::printf("%s\n", Mode_State(hero).c_str());
        }
    });
    EXPECT_EQ(out.find("fatal"), std::string::npos) << out;
    // Each line is checked against the count of revealing units the demo
    // battle starts with (the line before the first mode 1 shows it).
    std::vector<std::string> lines;
    // Keeps only text ended by a newline. For "a\nb\n" it takes "a" at 0 and "b" at 2, then finds
    // no newline from 4 on and stops.
    for (std::size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(out.substr(at, end - at));
    // One line for the new hero plus eleven mode changes. This must stop the test on a mismatch,
    // because the lines are indexed below.
    ASSERT_EQ(lines.size(), 12u) << out;
    // A new hero is not registered, so its line holds "r0/" and the count follows those three
    // characters. If it ended in "r0/4", base would be "4" and more "5".
    const std::string base = lines[0].substr(lines[0].find("r0/") + 3);
    const std::string more = std::to_string(std::stoi(base) + 1);
    // Stance 2 set by mode 7 stays through 6, 9 and 0, so returning to mode 0 does not restore the
    // new hero's stance 0; mode 1 does. The bonus of 30 lasts only while mode 5 does.
    const std::vector<std::string> expected = {
        "0 s0 b0 h0 m40 m70 r0/" + base,  // a new hero
        "5 s1 b30 h0 m40 m70 r0/" + base, "2 s1 b0 h0 m40 m70 r0/" + base,
        "3 s0 b0 h0 m40 m70 r0/" + base,  // leaving 2 cleared the hiding bit
        "1 s0 b0 h0 m40 m70 r1/" + more,  "4 s0 b0 h0 m41 m70 r0/" + base,
        "7 s2 b0 h0 m40 m71 r0/" + base,  "6 s2 b0 h0 m40 m70 r0/" + base,
        "9 s2 b0 h0 m40 m70 r0/" + base,  // only the mode is stored
        "0 s2 b0 h0 m40 m70 r0/" + base,  "1 s0 b0 h0 m40 m70 r1/" + more,
        "1 s0 b0 h0 m40 m70 r1/" + more,  // once on the list
    };
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
}

TEST(HeroMode, AHerosOrderChangesItsModeAtOnceAndTheSameOrderQueuedAfterItsWork) {
    const std::string out = In_Battle([](Battle& b) {
        Hero_Start(b);
        Unit* hero = control_battle::Spawn(DEMO_HERO, 0);
        Unit* magic = control_battle::Spawn(DEMO_MAGIC_HERO, 0);
        b.Run(2);
        // Drops whatever spawning and the first ticks recorded, so the counts below belong to the
        // two commands.
        Sounds().clear();
        Panel_Events().clear();
        Command(hero, ORDER_CHANGE_MODE, 5);
        Command(magic, ORDER_CHANGE_MODE, 4);
        // Printed before any tick runs, so the new modes, the two sounds and the two panel events
        // can only come from the immediate part.
        std::printf("at once: %s / %d, sounds %zu %s %s, panel %zu\n", Change_State(hero).c_str(),
                    magic->GetHeroMode(), Sounds().size(), Sounds()[0].substr(0, 3).c_str(),
                    Sounds()[1].substr(0, 3).c_str(), Panel_Events().size());
        // Twenty more ticks show that the immediate change leaves no order or work behind: the
        // hero still has order 6000 and work 0.
        b.Run(20);
        std::printf("later: %s\n", Change_State(hero).c_str());

        // Queued as it is: the change's work runs first.
        const Cmd queued = Hero_Order(hero, ORDER_CHANGE_MODE, 2, 0);
        // Skips the immediate part, so the hero stays in mode 5 until the work is done.
        hero->ReplaceOrders(&queued);
        i32 ticks = 0;
        // The limit turns an order that never starts into a wrong printed line instead of an
        // endless loop.
        while (Current_Code(hero) != ORDER_CHANGE_MODE && ticks < 60) {
            b.Run(1);
            ++ticks;
        }
        std::printf("changing: %s\n", Change_State(hero).c_str());
        ticks = 0;
        // Counts from the tick the order was first seen as current. The expected 66 therefore pins
        // the length of the work, not the wait before it.
        while (hero->GetHeroMode() != 2 && ticks < 200) {
            b.Run(1);
            ++ticks;
        }
        std::printf("after %d: %s\n", ticks, Change_State(hero).c_str());
    });
    EXPECT_EQ(out,
              "at once: mode 5 order 6000 phase 2 selected 1 changing 0 work 0 / 4, sounds 2 405 "
              "404, panel 2\n"
              "later: mode 5 order 6000 phase 2 selected 1 changing 0 work 0\n"
              "changing: mode 5 order 5006 phase 2 selected 0 changing 1 work 1\n"
              "after 66: mode 2 order 3002 phase 2 selected 1 changing 0 work 0\n");
}

TEST(HeroMode, ANonHeroWaitsOnItsChangeUntilAnotherOrderTakesItsPlace) {
    const std::string out = In_Battle([](Battle& b) {
        Hero_Start(b);
        Unit* fighter = control_battle::Spawn(Demo_Tribes()[0].fighter, 0);
        b.Run(2);
        // The fighter is already in mode 0, so this order ends and the unit is back on 3002 within
        // the 40 ticks.
        Command(fighter, ORDER_CHANGE_MODE, 0);
        b.Run(40);
        std::printf("its own mode: %s\n", Change_State(fighter).c_str());
        Command(fighter, ORDER_CHANGE_MODE, 5);
        // Far longer than the 66 ticks a hero's change takes, so an order still current here is
        // waiting and not merely slow.
        b.Run(200);
        std::printf("waits: %s\n", Change_State(fighter).c_str());
        i16 at[3];
        fighter->GetPosition(at);
        Cmd walk = Hero_Order(fighter, ORDER_WALK, 0, 0);
        // A point 100 to the side on the same row, far enough for the unit to be seen moving.
        walk.x = static_cast<i16>(at[0] + 100);
        walk.y = at[1];
        SetCmd2Instance(&walk);
        i32 ticks = 0;
        while (!fighter->IsMoving() && ticks < 60) {
            b.Run(1);
            ++ticks;
        }
        std::printf("replaced: %s moving %d\n", Change_State(fighter).c_str(),
                    fighter->IsMoving() != 0);
    });
    EXPECT_EQ(out,
              "its own mode: mode 0 order 3002 phase 2 selected 1 changing 0 work -1\n"
              "waits: mode 0 order 5006 phase 2 selected 0 changing 0 work -1\n"
              "replaced: mode 0 order 3000 phase 2 selected 1 changing 0 work -1 moving 1\n");
}

TEST(HeroMode, AHeroGivenAnotherOrderHalfWayThroughItsChangeTakesCommandsAgain) {
    const std::string out = In_Battle([](Battle& b) {
        Hero_Start(b);
        Unit* hero = control_battle::Spawn(DEMO_HERO, 0);
        b.Run(2);
        const Cmd queued = Hero_Order(hero, ORDER_CHANGE_MODE, 6, 0);
        hero->ReplaceOrders(&queued);
        // Long enough for the work to have reached state 2, yet short of its end, so the hero is
        // still in mode 0.
        b.Run(30);
        std::printf("half way: %s\n", Change_State(hero).c_str());
        i16 at[3];
        hero->GetPosition(at);
        Cmd walk = Hero_Order(hero, ORDER_WALK, 0, 0);
        walk.x = static_cast<i16>(at[0] + 100);
        walk.y = at[1];
        SetCmd2Instance(&walk);
        b.Run(20);
        std::printf("given up: %s moving %d\n", Change_State(hero).c_str(), hero->IsMoving() != 0);
    });
    // Giving up clears the changing effect, returns the work to 0 and makes the hero selected
    // again. The mode stays 0, so nothing of mode 6 was applied.
    EXPECT_EQ(out,
              "half way: mode 0 order 5006 phase 2 selected 0 changing 1 work 2\n"
              "given up: mode 0 order 3000 phase 2 selected 1 changing 0 work 0 moving 1\n");
}

TEST(HeroWeapon, ASwitchActsAtOnceUnlessAHeroNamesAWeaponAndTellsThePanelOfOthersOrders) {
    const std::string out = In_Battle([](Battle& b) {
        Hero_Start(b);
        Unit* hero = control_battle::Spawn(DEMO_HERO, 0);
        Unit* fighter = control_battle::Spawn(Demo_Tribes()[0].fighter, 0);
        b.Run(2);
        // The issuer is the team stamped on the order; both units belong to team 0 in every case.
        struct Case {
            Unit* unit;
            i32 weapon, issuer;
        };
        const Case cases[] = {
            {hero, 0, Local_Team()},
            {hero, 0, Local_Team() + 1},
            {fighter, 77, Local_Team()},
            {hero, 12345, Local_Team()},
        };
        for (const Case& c : cases) {
            Sounds().clear();
            Panel_Events().clear();
            const Cmd order = Hero_Order(c.unit, ORDER_SWITCH_WEAPON, c.weapon, c.issuer);
            SetCmd2Instance(&order);
            // Taken before any tick, so 1 means the switch was made by the immediate part and 0
            // that it waited for the queued order.
            const std::size_t atOnce = Sounds().size();
            i32 ticks = 0;
            while (Sounds().empty() && ticks < 60) {
                b.Run(1);
                ++ticks;
            }
            // Gives the order time to end and a late panel event time to arrive before both are
            // printed.
            b.Run(2);
            std::printf("%d %d: at once %zu, sound %s, panel %zu, order %d\n", c.unit->ID(),
                        c.weapon, atOnce,
                        Sounds().empty() ? "none" : Sounds()[0].substr(0, 3).c_str(),
                        Panel_Events().size(), Current_Code(c.unit) == ORDER_SWITCH_WEAPON);
        }
    });
    EXPECT_EQ(out.find("fatal"), std::string::npos) << out;
    // The hero is of the second tribe group, the fighter of the first.
    const std::string fighter = std::to_string(Demo_Tribes()[0].fighter);
    // With weapon 0 the hero switches at once, and the panel hears of it only when the issuer is
    // not the local team. The fighter switches at once even with weapon 77. The hero naming 12345
    // makes its sound only once ticks run, and the panel is told although the order is local.
    EXPECT_EQ(out,
              "1003 0: at once 1, sound 402, panel 0, order 0\n"
              "1003 0: at once 1, sound 402, panel 1, order 0\n" +
                  fighter + " 77: at once 1, sound 401, panel 0, order 0\n" +
                  "1003 12345: at once 0, sound 402, panel 1, order 0\n");
}

}  // namespace
