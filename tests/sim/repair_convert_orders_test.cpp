// The repair (4010) and conversion (4009, 5011) orders on units of the demo
// battle: what a repair step asks of the team and whom it tells when the
// team cannot pay, the kinds that repair only some targets, a whole repair
// walked to and done, a conversion walked to and stopped, and orders from
// any machine that name nothing or reach a unit that cannot repair.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ai/team/team.h"
#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "core/object/cmd_refs.h"
#include "engine/files/pack.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/task_battle.h"
#include "tools/demo/demo_defs.h"
#include "tools/formats/def_row_writer.h"
#include "units/orders/hero_orders.h"
#include "units/status/control_effects.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_target.h"
#include "units/work/work_orders.h"
#include "units/worker/worker.h"
#include "world/map/map.h"

namespace {

using task_battle::Battle;
using task_battle::In_Battle;
using task_battle::Sounds;

// An advanced form of the first tribe's fighter that costs nothing itself:
// its repair asks the fighter's 100 ki, 50 ore and 20 s.
constexpr i32 ADVANCED_FIGHTER = 1002;
// A kind built in no time, and one without hit points.
constexpr i32 TIMELESS_KIND = 1076;
// Priced and timed like the fighter but with 0 hit points, so any share of its hit points would
// have to be worked out against zero.
constexpr i32 HPLESS_KIND = 1077;
constexpr i32 TEAM_WEST = 0;
constexpr i32 TEAM_EAST = 1;
// Neither the units nor the purse belong to this team, so a message sent to it shows that the
// issuer of the order is told and not the owner of the worker.
constexpr i32 OTHER_ISSUER = 2;
constexpr i32 CANNOT_PAY = 28014;

// No object of this type is made. Naming the members through a derived class gives access to them,
// and since they are inherited the pointers have the type Unit::*, so they apply to any unit
// without a cast.
struct RepairAccess : Unit {
    static constexpr Cmd Unit::*order = &RepairAccess::currentOrder;
    static constexpr i32 Unit::*phase = &RepairAccess::orderPhase;
};

// The message hook is a lambda without captures, so the list it fills must be reachable by a plain
// call. Each entry holds the team told first and the message second.
std::vector<std::pair<i32, i32>>& Repair_Messages() {
    static std::vector<std::pair<i32, i32>> shown;
    return shown;
}

// The ore price is not passed but taken as half the ki price, so 100 ki means 50 ore and 0 ki
// makes the kind free of both. Shadow and selector come from the first tribe.
void Define_Target(i32 id, i32 hp, i32 ki, i32 buildTime) {
    const DemoTribe& t = Demo_Tribes()[0];
    const DefRow row = Unit_Row(id, "FT1")
                           .i32_at(UNIT_SHADOW_OFFSET, t.shadow)
                           .i32_at(UNIT_SELECTOR_OFFSET, t.selector)
                           .i32_at(13, 2)
                           .i32_at(21, 60)
                           .i32_at(29, DEMO_TURN_RATE)
                           .i32_at(49, hp)
                           .i32_at(109, ki)
                           .i32_at(113, ki / 2)
                           .i32_at(137, 1)
                           .i32_at(141, buildTime)
                           .i32_at(149, 7)
                           .i32_at(153, 1);
    // Ending the process here keeps a test from going on with a kind that was not defined.
    if (!Create_Definition(id, row.str().data(), UNIT_ROW_SIZE)) std::_Exit(5);
}

// The battle loads no motions once it runs and has closed their pack; the
// kinds defined here load theirs when they are made.
void Start_Repair_Battle(Battle& b) {
    control_battle::Print_Fatal_And_End();
    Motion_Hooks.setLoadLock(0);
    if (!Open_Pack("res")) std::_Exit(5);
    Define_Target(ADVANCED_FIGHTER, 100, 0, 0);
    Define_Target(TIMELESS_KIND, 100, 100, 0);
    Define_Target(HPLESS_KIND, 0, 100, 20);
    // Messages are recorded here, and Repair_Start empties the list before each order it gives.
    Unit_Hooks.showMessageToPlayer = [](i32 team, i32 message) {
        Repair_Messages().push_back({team, message});
    };
    b.Run(2);
}

// On the first free spot at or right of (x, y), rows below it after.
Unit* Make_Near(i32 kind, i32 x, i32 y, i32 team) {
    // Tries 20 columns in each of 20 rows, in steps of 20, so the last spot is 380 right and 380
    // below. A null from CreateUnit moves the search on to the next spot.
    for (i32 dy = 0; dy < 400; dy += 20)
        for (i32 dx = 0; dx < 400; dx += 20)
            if (Unit* u = CreateUnit(-1, kind, Pack_XY(x + dx, y + dy),
                                     CurrentMap->GetGroundHeight(x + dx, y + dy), team))
                return u;
    // Callers use the result unchecked, so a search that finds no spot ends the process instead of
    // returning null.
    std::fprintf(stderr, "no unit %d near %d,%d\n", kind, x, y);
    std::_Exit(6);
}

// The issuer goes into the command's team and may differ from the unit's own team. What param1
// means depends on the code: repair and convert take the index of the target, while the cancel
// order below is given a kind's ID.
void Give(Unit* u, i32 code, i32 param1, i32 issuer) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    // Stamped with the current tick, so the order is not put off to a later one.
    c.executeTick = static_cast<i32>(GameTick);
    c.code = code;
    c.team = static_cast<u8>(issuer);
    c.unit = u->InstanceIndex();
    c.param1 = param1;
    SetCmd2Instance(&c);
}

i32 Order_Of(Unit* u) {
    return (u->*RepairAccess::order).code;
}

i32 Phase_Of(Unit* u) {
    return u->*RepairAccess::phase;
}

// Sets both balances outright, so what an earlier case spent or left does not carry over into the
// next.
void Set_Purse(i32 team, i32 ki, i32 ore) {
    Team_At(team)->SetKi(ki);
    Team_At(team)->SetOre(ore);
}

// Each message is followed by a blank, which is why the expected lines that show one end in a
// space, as in "28014>2 ".
std::string Messages_Text() {
    std::string s;
    for (const auto& [team, message] : Repair_Messages())
        s += std::to_string(message) + ">" + std::to_string(team) + " ";
    return s.empty() ? "none" : s;
}

// The repair order, 4 ticks after it was given: walking to the target
// (its handler in phase 2) or ended at once, and what was shown.
std::string Repair_Start(Battle& b, Unit* worker, K2Object* target, i32 issuer) {
    Repair_Messages().clear();
    Give(worker, ORDER_REPAIR, target->InstanceIndex(), issuer);
    b.Run(4);
    // All three must hold. An order that is still current but not yet in phase 2, or a unit that
    // stands still, counts as ended.
    const bool walks =
        Order_Of(worker) == ORDER_REPAIR && Phase_Of(worker) == 2 && worker->IsMoving();
    return std::string(walks ? "walks" : "ends") + " shown " + Messages_Text();
}

TEST(RepairOrder, AStepOfTheSummedCostIsAskedAndTheIssuerToldWhenTheTeamCannotPay) {
    const std::string out = In_Battle([](Battle& b) {
        Start_Repair_Battle(b);
        const i32 worker = Demo_Tribes()[0].worker;
        struct Case {
            i32 kind, damage, ki, ore;
        };
        // One step on the advanced fighter costs 5 ki and 2 ore: 100 ki over 20 s is 5, and 50 ore
        // over 20 s is 2.5, cut to 2. The first purse pays this exactly, the next two are one
        // short in ki and in ore. The last three are empty and still suffice, as nothing is asked
        // for an unhurt target, a kind built in no time or one without hit points.
        const Case cases[] = {
            {ADVANCED_FIGHTER, 50, 5, 2}, {ADVANCED_FIGHTER, 50, 4, 2},
            {ADVANCED_FIGHTER, 50, 5, 1}, {ADVANCED_FIGHTER, 0, 0, 0},
            {TIMELESS_KIND, 50, 0, 0},    {HPLESS_KIND, 0, 0, 0},
        };
        i32 x = 300;
        for (const Case& c : cases) {
            Unit* repairer = Make_Near(worker, x, 300, TEAM_WEST);
            Unit* target = Make_Near(c.kind, x + 80, 300, TEAM_WEST);
            // A negative change is damage, so 50 leaves 50 of 100. The cases with 0 leave the
            // target as it was made.
            target->ChangeHP(-c.damage);
            Set_Purse(TEAM_WEST, c.ki, c.ore);
            std::printf("%d/%d %d,%d: %s\n", target->GetHP(), target->GetMaxHP(), c.ki, c.ore,
                        Repair_Start(b, repairer, target, OTHER_ISSUER).c_str());
            x += 150;
        }
    });
    EXPECT_EQ(out,
              "50/100 5,2: walks shown none\n"
              "50/100 4,2: ends shown 28014>2 \n"
              "50/100 5,1: ends shown 28014>2 \n"
              "100/100 0,0: walks shown none\n"
              "50/100 0,0: walks shown none\n"
              "0/0 0,0: walks shown none\n");
}

TEST(RepairOrder, TheMasonRepairsStructuresAndTheMonkNoFlyersAndNoWorkerItself) {
    const std::string out = In_Battle([](Battle& b) {
        Start_Repair_Battle(b);
        // With plenty in the purse, an order that ends here does so because of the pairing and not
        // the price.
        Set_Purse(TEAM_WEST, 10000, 10000);
        const i32 fighter = Demo_Tribes()[0].fighter;
        // The housing is the second tribe's kind but is made for the west team below, so the mason
        // meets a structure of its own team.
        const i32 housing = Demo_Tribes()[1].housing;
        struct Case {
            i32 repairer, target;
        };
        // Each refusal but the last is paired with a target the same repairer accepts. The targets
        // are unhurt, which does not stop a repairer from setting out, as the test above shows.
        const Case cases[] = {
            {MASON, fighter},   {MASON, housing}, {STANLEY, DEMO_CIRCLER},
            {STANLEY, fighter}, {GOBLIN, 0},
        };
        i32 x = 300;
        for (const Case& c : cases) {
            Unit* repairer = Make_Near(c.repairer, x, 500, TEAM_WEST);
            // A target of 0 stands for the repairer itself.
            K2Object* target = c.target ? Make_Near(c.target, x + 100, 500, TEAM_WEST) : repairer;
            std::printf("%d>%d %s\n", c.repairer, c.target,
                        Repair_Start(b, repairer, target, TEAM_WEST).c_str());
            x += 200;
        }
    });
    const std::string fighter = std::to_string(Demo_Tribes()[0].fighter);
    const std::string housing = std::to_string(Demo_Tribes()[1].housing);
    EXPECT_EQ(out, "1026>" + fighter + " ends shown none\n" +       //
                       "1026>" + housing + " walks shown none\n" +  //
                       "1124>1108 ends shown none\n" +              //
                       "1124>" + fighter + " walks shown none\n" +  //
                       "1080>0 ends shown none\n");
}

TEST(RepairOrder, AWorkerWalksToItsTargetRepairsItWholeAndLetsItGo) {
    const std::string out = In_Battle([](Battle& b) {
        Start_Repair_Battle(b);
        Set_Purse(TEAM_WEST, 1000, 1000);
        Unit* worker = Make_Near(Demo_Tribes()[0].worker, 400, 700, TEAM_WEST);
        Unit* target = Make_Near(ADVANCED_FIGHTER, 600, 700, TEAM_WEST);
        target->ChangeHP(-50);
        Give(worker, ORDER_REPAIR, target->InstanceIndex(), TEAM_WEST);
        auto* work = static_cast<WorkOrder*>(worker->GetWorkRepair());
        i32 ticks = 0, worked = 0;
        // The order may not be current yet right after it is given, so at least two ticks are run
        // before its absence counts as the end.
        while (Order_Of(worker) == ORDER_REPAIR || ticks < 2) {
            b.Run(1);
            // Keeps any working state seen on the way, since the work is idle again by the time
            // the line is printed.
            worked |= work->GetState() != WORK_IDLE;
            // Stops a repair that never ends. The count is then 1001, so the last value printed,
            // labelled refs, is 1 only if the order ended within 1000 ticks.
            if (++ticks > 1000) break;
        }
        // Looked at after the order has ended: inUse must be 0, which shows that the worker no
        // longer holds its target.
        auto* holder = static_cast<UnitTarget*>(worker->GetTarget1());
        std::printf("worked %d hp %d/%d ki %d ore %d holder %d work %d refs %d\n", worked,
                    target->GetHP(), target->GetMaxHP(), 1000 - Team_At(TEAM_WEST)->GetKi(),
                    1000 - Team_At(TEAM_WEST)->GetOre(), holder->inUse, work->GetState(),
                    ticks <= 1000);
    });
    // Five steps of 10 HP, each 5 ki and 2 ore.
    EXPECT_EQ(out, "worked 1 hp 100/100 ki 25 ore 10 holder 0 work 0 refs 1\n");
}

// The handler itself, as an order that names nothing would reach it.
std::string Run_Naming_Nothing(Unit* u, i32 code, i32 param1) {
    // Sets the order and its phase directly instead of going through SetCmd2Instance, then
    // processes the unit once. The result is the phase and whether the unit moves, so "0/0" means
    // the handler dropped the order in that one call.
    u->ClearOrders();
    Cmd c{};
    c.code = code;
    c.unit = u->InstanceIndex();
    c.team = static_cast<u8>(u->GetTeam());
    c.param1 = param1;
    Cmd_AddTargetRefs(&c);
    // Overwrites whatever order is current, which is why the unit's orders are cleared first.
    u->*RepairAccess::order = c;
    u->*RepairAccess::phase = 1;
    u->Process();
    return std::to_string(Phase_Of(u)) + "/" + std::to_string(u->IsMoving() != 0);
}

TEST(RepairOrder, OrdersFromAnyMachineThatCannotRunEndWithoutEffect) {
    const std::string out = In_Battle([](Battle& b) {
        Start_Repair_Battle(b);
        Set_Purse(TEAM_WEST, 1000, 1000);
        Unit* fighter = Make_Near(Demo_Tribes()[0].fighter, 300, 900, TEAM_WEST);
        Unit* hurt = Make_Near(Demo_Tribes()[0].fighter, 400, 900, TEAM_WEST);
        hurt->ChangeHP(-50);
        // The fighter's kind has no repair work, so the order must end although the target is hurt
        // and the team can pay.
        std::printf("no repair work: %s\n", Repair_Start(b, fighter, hurt, TEAM_WEST).c_str());
        Unit* worker = Make_Near(Demo_Tribes()[0].worker, 500, 900, TEAM_WEST);
        // Three ways to name nothing: a negative index, the last index of the table, 16383, with
        // no object in it, and 1 << 30, far past the end.
        for (i32 code : {ORDER_REPAIR, ORDER_CONVERT})
            for (i32 p1 : {-1, MAX_INSTANCES - 1, 1 << 30})
                std::printf("%d naming %d: %s\n", code, p1,
                            Run_Naming_Nothing(worker, code, p1).c_str());
        // Gives a repair started by mistake time to show. The hurt fighter must still have the 70
        // hit points its damage left.
        b.Run(30);
        std::printf("hp %d\n", hurt->GetHP());
    });
    // Checked apart from the full comparison so that a fatal report is named as the cause, with
    // the whole output shown.
    EXPECT_EQ(out.find("fatal"), std::string::npos) << out;
    EXPECT_EQ(out,
              "no repair work: ends shown none\n"
              "4010 naming -1: 0/0\n"
              "4010 naming 16383: 0/0\n"
              "4010 naming 1073741824: 0/0\n"
              "4009 naming -1: 0/0\n"
              "4009 naming 16383: 0/0\n"
              "4009 naming 1073741824: 0/0\n"
              "hp 70\n");
}

bool Converting(Unit* u) {
    return u->TestEffect(Effect_Bits(EFFECT_CONVERTING), 0) != 0;
}

TEST(ConvertOrder, AConverterWalksToAnEnemyConvertsAndStopsOn5011ButSparesItsOwnTeam) {
    const std::string out = In_Battle([](Battle& b) {
        Start_Repair_Battle(b);
        const i32 fighter = Demo_Tribes()[0].fighter;
        Unit* converter = Make_Near(fighter, 300, 1100, TEAM_WEST);
        Unit* friendly = Make_Near(fighter, 400, 1100, TEAM_WEST);
        Unit* enemy = Make_Near(Demo_Tribes()[1].fighter, 500, 1100, TEAM_EAST);
        // A target of its own team must end the order within the four ticks, before the unit takes
        // a step.
        Give(converter, ORDER_CONVERT, friendly->InstanceIndex(), TEAM_WEST);
        b.Run(4);
        std::printf("own team: order %d moving %d converting %d\n",
                    Order_Of(converter) == ORDER_CONVERT, converter->IsMoving() != 0,
                    Converting(converter));
        // Emptied so that the first sound found later comes from the conversion order and not from
        // the battle before it.
        Sounds().clear();
        Give(converter, ORDER_CONVERT, enemy->InstanceIndex(), TEAM_WEST);
        b.Run(4);
        std::printf("enemy: phase %d moving %d\n", Phase_Of(converter), converter->IsMoving() != 0);
        i32 ticks = 0;
        while (!Converting(converter) && ticks < 600) {
            b.Run(1);
            ++ticks;
        }
        // By the time the effect is on, the convert order is no longer current and the unit is not
        // selected. Only the first three characters of the sound entry are compared.
        std::printf("converting %d order %d selected %d sound %s\n", Converting(converter),
                    Order_Of(converter) == ORDER_CONVERT, converter->IsSelected(),
                    Sounds().empty() ? "none" : Sounds().front().substr(0, 3).c_str());
        // The parameter is the converter's own kind ID, not an instance index.
        Give(converter, ORDER_CANCEL_EFFECT, converter->ID(), TEAM_WEST);
        // The stand order it took meanwhile ends at its idle task's next look.
        ticks = 0;
        while (Converting(converter) && ticks < 60) {
            b.Run(1);
            ++ticks;
        }
        std::printf("cancelled: converting %d in time %d phase %d\n", Converting(converter),
                    ticks < 60, Phase_Of(converter));
        // The converter counts as selected again after these ticks. The enemy must still be on its
        // own team, as the conversion was stopped.
        b.Run(40);
        std::printf("selected %d enemy team %d\n", converter->IsSelected(), enemy->GetTeam());
    });
    EXPECT_EQ(out,
              "own team: order 0 moving 0 converting 0\n"
              "enemy: phase 2 moving 1\n"
              "converting 1 order 0 selected 0 sound 441\n"
              "cancelled: converting 0 in time 1 phase 0\n"
              "selected 1 enemy team 1\n");
}

}  // namespace
