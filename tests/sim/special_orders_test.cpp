// The special orders on units of the demo battle, given as a player's
// command gives them: the decoy and its fading, the charge, removal with
// its refund, summoning, take-off and landing, the boost, self-destruction,
// the two-part operations and the marker. Orders any machine may send with
// values that name nothing end without effect.
#include "units/orders/special_orders.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "ai/team/team.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/task_battle.h"
#include "tests/sim/task_count.h"
#include "tools/demo/demo_defs.h"
#include "units/build/build_hooks.h"
#include "units/orders/order_codes.h"
#include "units/unit/decoy_unit.h"
#include "units/unit/unit_factory.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "units/weapon/weapon.h"
#include "world/map/map.h"
#include "world/place/placement.h"

namespace {

using task_battle::Battle;
using task_battle::Fighter;
using task_battle::Find_Unit;
using task_battle::In_Battle;
using task_battle::Set_MP;

// A mask for the second word of TestEffect; CHARGE_BIT and BOOSTED below are tested in the first
// word, so the argument position matters as much as the value.
constexpr u32 FLYING_BIT = 0x10000;
constexpr i32 FLYER_KIND = 1131;

// A free spot for the kind near the unit.
MapPos Spot_Near(Unit* u, i32 kind) {
    i16 p[3];
    u->GetPosition(p);
    MapPos at{};
    // A failed search ends the process at once with its own exit code, so callers get only
    // positions that the search reported as found.
    if (!Map_FindPlaceNear(Pack_XY(p[0], p[1]), p[2], kind, &at, 0)) std::_Exit(5);
    return at;
}

// The spot is searched for the kind about to be made, not for the kind of the unit it stands near,
// since the two may need different room.
Unit* Make_Near(i32 kind, i32 team, Unit* near) {
    const MapPos at = Spot_Near(near, kind);
    Unit* u = CreateUnit(-1, kind, at.xy, at.z, team);
    if (!u) std::_Exit(6);
    return u;
}

// An order of the unit's own team through the command path, with its
// parameters and place.
void Give_Special(Unit* u, i32 code, i32 p1 = 0, i32 p2 = 0, u32 xy = 0, i32 z = 0) {
    // The braces zero the whole command, so fields not set below reach the unit as 0.
    Cmd c{};
    c.delivery = CMD_REPLACE;
    // The order is stamped with the current tick, so it is due now. Several tests look at its
    // effect before running another tick.
    c.executeTick = static_cast<i32>(GameTick);
    c.code = code;
    c.team = static_cast<u8>(u->GetTeam());
    c.unit = u->InstanceIndex();
    c.param1 = p1;
    c.param2 = p2;
    c.x = Packed_X(xy);
    c.y = Packed_Y(xy);
    c.z = static_cast<i16>(z);
    SetCmd2Instance(&c);
}

// Empty slots need no check of their own: dynamic_cast of a null pointer gives null. A decoy that
// is dying but still in the table is not counted, because its life state is no longer 0.
i32 Live_Decoys() {
    i32 n = 0;
    for (i32 i = 0; i < MAX_INSTANCES; ++i)
        if (auto* d = dynamic_cast<DecoyUnit*>(InstTbl[i]); d && d->GetLifeState() == 0) ++n;
    return n;
}

// Counts structures and decoys too, since both are Units. Callers compare two counts instead of
// expecting a fixed number.
i32 Live_Units() {
    i32 n = 0;
    for (i32 i = 0; i < MAX_INSTANCES; ++i)
        if (auto* u = dynamic_cast<Unit*>(InstTbl[i]); u && u->GetLifeState() == 0) ++n;
    return n;
}

// Returns the live decoy with the highest instance index, which is the newest one only if no lower
// slot was reused. Null when there is none.
DecoyUnit* Last_Decoy() {
    DecoyUnit* found = nullptr;
    for (i32 i = 0; i < MAX_INSTANCES; ++i)
        if (auto* d = dynamic_cast<DecoyUnit*>(InstTbl[i]); d && d->GetLifeState() == 0) found = d;
    return found;
}

// Every refund and payment the unit code makes, as "team:ki/ore".
std::string& Payments() {
    // The log keeps growing until a test clears it, so tests clear it just before the order whose
    // payments they want to see.
    static std::string log;
    return log;
}
void (*Team_Add)(i32, i32, i32, i32) = nullptr;
// Puts a recorder in front of the present addResources hook. A lambda without captures is needed
// for a plain function pointer, so the earlier hook is kept in the global Team_Add. Call this once
// per process: a second call would store the recorder in Team_Add, and the next payment would
// recurse without end.
void Record_Payments() {
    Team_Add = Build_Hooks.addResources;
    Build_Hooks.addResources = [](i32 team, i32 ki, i32 ore, i32 food) {
        // Food is passed on below but not logged, so a payment in food alone would show as "0/0".
        Payments() +=
            std::to_string(team) + ":" + std::to_string(ki) + "/" + std::to_string(ore) + " ";
        if (Team_Add) Team_Add(team, ki, ore, food);
    };
}

// Command parameters are integers, so a float travels as its bit pattern: 1.5f becomes 0x3FC00000.
// Bit patterns also let a NaN be compared for equality, which the float itself would fail.
u32 Float_Bits(float f) {
    return std::bit_cast<u32>(f);
}

// Tries both sides of the limit on one unit: at 40 MP nothing is made and nothing is paid, at 41
// MP one decoy appears and 41 - 20 leaves 21.
TEST(SpecialOrders, ADecoyNeedsMoreThan40MPCosts20AndTakesNoCommands) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Unit* u = Fighter(0);
        // One spot serves both orders. The refused first order leaves it free for the second.
        const MapPos at = Spot_Near(u, u->ID());
        Set_MP(u, 40);
        Give_Special(u, ORDER_MAKE_DECOY, 0, 0, at.xy, at.z);
        battle.Run(5);
        std::printf("40: %d MP %d, ", Live_Decoys(), u->GetMP());
        Set_MP(u, 41);
        Give_Special(u, ORDER_MAKE_DECOY, 0, 0, at.xy, at.z);
        battle.Run(5);
        DecoyUnit* d = Last_Decoy();
        std::printf("41: %d MP %d", Live_Decoys(), u->GetMP());
        // Without a decoy the output just ends early, so the test fails on the comparison and not
        // on a null pointer.
        if (d) {
            i16 p[3];
            d->GetPosition(p);
            // Kind, team and place are printed as comparisons with the caster, so the expected
            // text holds whichever fighter is picked.
            std::printf(" kind %d team %d at %d selected %d", d->ID() == u->ID(),
                        d->GetTeam() == u->GetTeam(), Pack_XY(p[0], p[1]) == at.xy,
                        d->IsSelected());
        }
    });
    EXPECT_EQ(out, "40: 0 MP 40, 41: 1 MP 21 kind 1 team 1 at 1 selected 0");
}

// The drain takes 10 HP a step, first 2 ticks after placing and then every 30: 25 falls to 15 at
// tick 2 and to 5 at tick 32, and the step at tick 62 kills.
TEST(SpecialOrders, ADecoyOf25HPDiesOnItsThirdDrainStep) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Unit* u = Fighter(0);
        const MapPos at = Spot_Near(u, u->ID());
        // Built directly and not by an order, so that the tick of placing is known exactly. The
        // team is set before Place.
        auto* d = new DecoyUnit(u->ID());
        d->SetTeamIndex(u->GetTeam());
        std::printf("placed %d ", d->Place(at.xy, at.z));
        // ChangeHP takes a difference, so subtracting the present HP sets the value to exactly 25.
        d->ChangeHP(25 - d->GetHP());
        const u32 start = GameTick;
        i32 hp = d->GetHP();
        const i32 index = d->InstanceIndex();
        // The decoy is looked up by index on each call, because the pointer d may not outlive its
        // death. A line is printed only when the HP changes, and -1 stands for dead or gone.
        battle.Run(100, [&] {
            auto* now = dynamic_cast<Unit*>(Index2Ptr(index));
            const i32 h = now && now->GetLifeState() == 0 ? now->GetHP() : -1;
            if (h != hp) std::printf("%u:%d ", GameTick - start, h);
            hp = h;
        });
        std::printf("tasks %d", Tasks_Of(JOB_DRAIN));
    });
    EXPECT_EQ(out, "placed 1 2:15 32:5 62:-1 tasks 0");
}

// The charger's kills fill its count; the charge's 30 steps of 30 ticks
// after the first 2 pay it as ki on the step after the last.
std::string Charge_Run(i32 count, i32 cancelAfterSteps) {
    // A negative cancelAfterSteps lets the charge run to its end. Otherwise the charge is ended by
    // order after that many steps, and the progress just before is printed.
    return In_Battle([=](Battle& battle) {
        battle.Run(5);
        Record_Payments();
        Unit* charger = Make_Near(DEMO_CHARGER, 0, Fighter(0));
        charger->AddKill(Fighter(1), count);
        auto* weapon = dynamic_cast<Weapon*>(charger->FindWeaponById(CHARGED_WEAPON));
        std::printf("count %d, ", charger->GetPanelCount());
        // Drops whatever was paid while the charger was made and credited, so the log starts at
        // the order.
        Payments().clear();
        Give_Special(charger, ORDER_CHARGE);
        const u32 start = GameTick;
        // Read with no tick run since the order, so the bit shows whether the charge was taken up
        // at once.
        std::printf("running %d, ", charger->TestEffect(static_cast<i32>(CHARGE_BIT), 0) != 0);
        if (cancelAfterSteps >= 0) {
            // The first 2 ticks come before the counted steps: for 10 steps this runs 2 + 30 * 10
            // = 302 ticks, and 10 of 30 steps give the ratio 0.333.
            battle.Run(2 + 30 * static_cast<u32>(cancelAfterSteps));
            ProgressInfo info{};
            charger->GetProgressInfo(&info);
            std::printf("progress %.3f, ", static_cast<double>(info.ratio));
            Give_Special(charger, ORDER_END_CHARGE);
        }
        std::string paid;
        // The log is emptied on each call, so every payment carries its own tick. 1000 ticks reach
        // past 2 + 30 * 30 = 902, also when counted from a cancelled charge, so a charge that
        // wrongly ran on would show up here.
        battle.Run(1000, [&] {
            if (!Payments().empty()) paid += std::to_string(GameTick - start) + "=" + Payments();
            Payments().clear();
        });
        std::printf("paid %s| count %d mode %d tasks %d", paid.c_str(), charger->GetPanelCount(),
                    weapon ? weapon->GetState() : -1, Tasks_Of(JOB_CHARGE));
    });
}

// Together with the 499 case below this brackets the count that arms the weapon: 600 leaves it in
// state 3, 499 in state 0, and both are paid in full.
TEST(SpecialOrders, AChargeOf600PaysItAfter30StepsAndArmsTheWeapon) {
    EXPECT_EQ(Charge_Run(600, -1),
              "count 600, running 1, paid 902=0:600/0 | count 0 mode 3 tasks 0");
}

TEST(SpecialOrders, AChargeOf499PaysItAndLeavesTheWeaponAlone) {
    EXPECT_EQ(Charge_Run(499, -1),
              "count 499, running 1, paid 902=0:499/0 | count 0 mode 0 tasks 0");
}

// With a count of 0 the effect bit is not even set, and no task is left behind.
TEST(SpecialOrders, AChargeOfNothingDoesNotStart) {
    EXPECT_EQ(Charge_Run(0, -1), "count 0, running 0, paid | count 0 mode 0 tasks 0");
}

// Ending the charge early keeps the whole count of 600 on the unit, so nothing is lost and nothing
// is paid.
TEST(SpecialOrders, AChargeEndedAfter10StepsPaysNothing) {
    EXPECT_EQ(Charge_Run(600, 10),
              "count 600, running 1, progress 0.333, paid | count 600 mode 0 tasks 0");
}

TEST(SpecialOrders, RemovalRefundsAQuarterAtHalfHPAndTheQueueInFull) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Record_Payments();
        Unit* u = Fighter(0);
        // Half HP is set as a difference from the present HP. The refund depends on it, so it has
        // to come before the removal order.
        u->ChangeHP(u->GetMaxHP() / 2 - u->GetHP());
        Payments().clear();
        Give_Special(u, ORDER_REMOVE);
        battle.Run(3);
        std::printf("unit %sdead %d, ", Payments().c_str(), u->GetLifeState());
        const i32 fighter = u->ID();
        Unit* centre = nullptr;
        // Takes the first live structure of team 0 that has a producer, in instance order.
        for (i32 i = 0; i < MAX_INSTANCES && !centre; ++i)
            if (auto* s = dynamic_cast<Unit*>(InstTbl[i]); s && s->GetLifeState() == 0 &&
                                                           s->GetTeam() == 0 && s->IsStructure() &&
                                                           s->GetProducer())
                centre = s;
        if (!centre) std::_Exit(7);
        // The two calls may be evaluated in either order, which does not matter because they are
        // identical; "11" means both were accepted.
        std::printf("queued %d%d, ", centre->ProducerMake(fighter), centre->ProducerMake(fighter));
        centre->ChangeHP(centre->GetMaxHP() / 2 - centre->GetHP());
        // The bit is set by hand before the removal, whose expected refund includes the queue.
        centre->SetEffect(static_cast<i32>(REFUND_QUEUE), 0);
        Payments().clear();
        Give_Special(centre, ORDER_REMOVE);
        battle.Run(3);
        // Centre and queue arrive as one payment: 100 + 2 * 100 = 300 ki and 50 + 2 * 50 = 150
        // ore.
        std::printf("centre %s", Payments().c_str());
    });
    // The fighter costs 100 ki and 50 ore, the command centre 400 and 200: a
    // quarter, rounded down, and the two queued fighters whole.
    EXPECT_EQ(out, "unit 0:25/12 dead 1, queued 11, centre 0:300/150 ");
}

// The map has room for two: the search finds nothing once two summoned
// units stand.
i32 Summoned = 0;
// Keeps the real map while CurrentMap is null. It is global because the hook that fills it cannot
// capture.
Map* Full_Map = nullptr;

// The first order has room for all 3 items and uses them up. The second places 2 units and keeps
// the third item, so 3 + 2 = 5 summoned units stand at the end.
TEST(SpecialOrders, SummoningMakesAUnitForEachItemItCanPlace) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Unit* u = Fighter(0);
        u->AddItemCount(SUMMON_ITEM, 3);
        Give_Special(u, ORDER_SUMMON);
        std::printf("room: items %d, ", u->GetItemCount(SUMMON_ITEM));
        u->AddItemCount(SUMMON_ITEM, 3);
        // Set after the first order, so Summoned counts the second order's units alone. On the
        // second of them the map is taken away in the middle of the order, and the search for the
        // third finds no place.
        Unit_Hooks.postGmEvent = [](i32, i32, i32 index, i32, i32, i32) {
            if (Index2Ptr(index)->ID() == SUMMONED_KIND && ++Summoned == 2) {
                Full_Map = CurrentMap;
                CurrentMap = nullptr;
            }
        };
        Give_Special(u, ORDER_SUMMON);
        // The map has to be back before the battle runs on below.
        CurrentMap = Full_Map;
        std::printf("two places: %d units, items %d, ", Summoned, u->GetItemCount(SUMMON_ITEM));
        i32 live = 0;
        for (i32 i = 0; i < MAX_INSTANCES; ++i)
            if (K2Object* o = InstTbl[i]; o && o->ID() == SUMMONED_KIND && o->GetLifeState() == 0)
                ++live;
        std::printf("summoned %d", live);
        battle.Run(30);
    });
    EXPECT_EQ(out, "room: items 0, two places: 2 units, items 1, summoned 5");
}

TEST(SpecialOrders, TakeOffClimbsNorthAndSpeedsUpAndLandingUndoesIt) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Unit* u = Make_Near(FLYER_KIND, 0, Fighter(0));
        // The new unit gets a few ticks before its position and speed are taken as the baseline.
        // All later output is a difference or a ratio to these.
        battle.Run(5);
        i16 a[3];
        u->GetPosition(a);
        const float speed = u->GetStatMultiplier();
        Give_Special(u, ORDER_TAKE_OFF);
        // Long enough for the climb to finish; a shorter run would catch the unit part of the way
        // up.
        battle.Run(300);
        i16 b[3];
        u->GetPosition(b);
        // North is towards smaller y, hence the -50. Speed is printed as a ratio, so 1.30 does not
        // depend on the kind's own multiplier.
        std::printf("up %d %d %d flying %d speed %.2f, ", b[0] - a[0], b[1] - a[1], b[2] - a[2],
                    u->TestEffect(0, static_cast<i32>(FLYING_BIT)) != 0,
                    static_cast<double>(u->GetStatMultiplier() / speed));
        // Once up, a second take-off changes nothing.
        Give_Special(u, ORDER_TAKE_OFF);
        // As long as the first climb, so a second one would have time to show in the height.
        battle.Run(300);
        u->GetPosition(b);
        std::printf("again %d, ", b[2] - a[2]);
        Give_Special(u, ORDER_LAND);
        battle.Run(300);
        u->GetPosition(b);
        std::printf("down %d %d %d flying %d speed %.2f", b[0] - a[0], b[1] - a[1], b[2] - a[2],
                    u->TestEffect(0, static_cast<i32>(FLYING_BIT)) != 0,
                    static_cast<double>(u->GetStatMultiplier() / speed));
    });
    EXPECT_EQ(out, "up 0 -50 120 flying 1 speed 1.30, again 120, down 0 0 0 flying 0 speed 1.00");
}

// The boost's parameters are the bits of two floats from a command.
TEST(SpecialOrders, TheBoostPaysItsSpellAndRefusesAMultiplierNoSaveWouldHold) {
    struct Case {
        const char* name;
        i32 mp;
        u32 multiplier, modifier;
    };
    // Three multipliers are accepted: 1.5, 2 and exactly 1000, the upper limit. NaN, infinity, -1
    // and 1000.5 are refused before any MP is taken, and 29 MP falls one short of the 30 the boost
    // costs.
    const Case cases[] = {
        {"boost", 100, Float_Bits(1.5f), Float_Bits(-7.9f)},
        {"too little MP", 29, Float_Bits(1.5f), Float_Bits(3.0f)},
        {"NaN", 100, Float_Bits(std::numeric_limits<float>::quiet_NaN()), Float_Bits(3.0f)},
        {"infinite", 100, Float_Bits(std::numeric_limits<float>::infinity()), Float_Bits(3.0f)},
        {"below 0", 100, Float_Bits(-1.0f), Float_Bits(3.0f)},
        {"above 1000", 100, Float_Bits(1000.5f), Float_Bits(3.0f)},
        {"huge modifier", 100, Float_Bits(1000.0f), Float_Bits(1e9f)},
        {"NaN modifier", 100, Float_Bits(2.0f),
         Float_Bits(std::numeric_limits<float>::quiet_NaN())},
    };
    for (const Case& c : cases) {
        const std::string out = In_Battle([&](Battle& battle) {
            battle.Run(5);
            Unit* u = Fighter(0);
            Set_MP(u, c.mp);
            // The casts to i32 keep the bits as they are; they do not convert the float's value.
            Give_Special(u, ORDER_BOOST, static_cast<i32>(c.multiplier),
                         static_cast<i32>(c.modifier));
            battle.Run(3);
            // The modifier ends up as a whole number: -7.9 is cut to -7, 1e9 is held at 32767 and
            // NaN becomes 0.
            std::printf("MP %d speed %g stat %d bit %d", u->GetMP(),
                        static_cast<double>(u->GetStatMultiplier()), u->GetStatModifier(),
                        u->TestEffect(static_cast<i32>(BOOSTED), 0) != 0);
        });
        // The plain boost is the default and the later lines override it. The last condition
        // catches every refused multiplier by exclusion, so a new case with another valid
        // multiplier must be added there too.
        const char* expected = "MP 70 speed 1.5 stat -7 bit 1";
        if (std::string(c.name) == "huge modifier") expected = "MP 70 speed 1000 stat 32767 bit 1";
        if (std::string(c.name) == "NaN modifier") expected = "MP 70 speed 2 stat 0 bit 1";
        if (c.mp == 29) expected = "MP 29 speed 1 stat 0 bit 0";
        if (c.multiplier != Float_Bits(1.5f) && c.multiplier != Float_Bits(1000.0f) &&
            c.multiplier != Float_Bits(2.0f))
            expected = "MP 100 speed 1 stat 0 bit 0";
        EXPECT_EQ(out, expected) << c.name;
    }
}

TEST(SpecialOrders, SelfDestructionAttacksItsOwnPlaceAndANamelessWeaponDoesNothing) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Unit* u = Fighter(0);
        // The weapon id goes in the first parameter. This one names no weapon, so the unit must
        // stay alive, get no attack order and have no task left.
        Give_Special(u, ORDER_SELF_DESTRUCT, 8217932);
        battle.Run(5);
        Cmd now{};
        u->GetOrder(&now);
        std::printf("nameless: alive %d order %d tasks %d, ", u->GetLifeState() == 0,
                    now.code == ORDER_WHERE_ATTACK, Tasks_Of(JOB_SELF_DESTRUCT));
        // The id in the unit's own first weapon slot is one that does name a weapon, so now the
        // attack order has to appear.
        Give_Special(u, ORDER_SELF_DESTRUCT, u->GetWeaponIdAt(0));
        // Queued, fetched, the task's order queued, then fetched.
        battle.Run(4);
        u->GetOrder(&now);
        std::printf("own weapon: order %d", now.code == ORDER_WHERE_ATTACK);
    });
    EXPECT_EQ(out, "nameless: alive 1 order 0 tasks 0, own weapon: order 1");
}

TEST(SpecialOrders, TwoPartOrdersAndStopToAUnitWithoutPartsEndQuietly) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Unit* u = Fighter(0);
        const i32 units = Live_Units();
        // Each code is given twice: through the command path, then straight into the order queue.
        // The i32 braces give all elements one type, which a range-for over a braced list
        // requires.
        for (i32 code :
             {i32{ORDER_PARTS_A}, i32{ORDER_PARTS_B}, i32{ORDER_STOP}, ORDER_DONE, ORDER_DONE_B}) {
            Give_Special(u, code);
            Cmd queued{};
            queued.code = code;
            queued.team = static_cast<u8>(u->GetTeam());
            queued.unit = u->InstanceIndex();
            u->ReplaceOrders(&queued);
            // The raw replacement does not wake a standing unit's idle task:
            // the stand order gives way when that task next looks, after its
            // drawn patience or an idle animation.
            Cmd now{};
            // Stops on the tick the order is first seen as current, and gives up after 80.
            for (i32 tick = 0; tick < 80 && now.code != code; ++tick) {
                battle.Run(1);
                u->GetOrder(&now);
            }
            // Kept before the next four ticks overwrite now. The pair "11" then reads as fetched,
            // and gone again four ticks later.
            const bool fetched = now.code == code;
            battle.Run(4);
            u->GetOrder(&now);
            std::printf("%d:%d%d ", code, fetched, now.code != code);
        }
        // A change from 0 would mean that one of the orders had made or lost a unit.
        std::printf("units %d", Live_Units() - units);
    });
    EXPECT_EQ(out, "6020:11 6021:11 6012:11 6001:11 6006:11 units 0");
}

TEST(SpecialOrders, AMarkerShowsTheFogWhenPlacedAndLives572Ticks) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Unit* enemy = Fighter(1);
        i16 p[3];
        enemy->GetPosition(p);
        const u32 xy = Pack_XY(p[0], p[1]);
        const auto visible = Unit_Place_Hooks.fogIsVisible;
        std::printf("before %d, ", visible(xy));
        // Placed for team 0 exactly on the enemy fighter's position, with no search for a free
        // spot, so the same point is asked about before and after.
        Unit* marker = CreateUnit(-1, MARKER_KIND, xy, p[2], 0);
        if (!marker) std::_Exit(7);
        std::printf("after %d marker %d, ", visible(xy),
                    dynamic_cast<MarkerUnit*>(marker) != nullptr);
        const i32 index = marker->InstanceIndex();
        const u32 start = GameTick;
        u32 died = 0;
        // Runs past the expected end. The marker's twenty drain steps start at tick 2 and come 30
        // apart, so the last falls on 2 + 19 * 30 = 572.
        battle.Run(600, [&] {
            K2Object* m = Index2Ptr(index);
            // Zero doubles as "not yet dead", so only the first tick on which the marker is dead
            // or gone is kept.
            if (!died && (!m || m->GetLifeState() == 1)) died = GameTick - start;
        });
        std::printf("died %u", died);
    });
    EXPECT_EQ(out, "before 0, after 1 marker 1, died 572");
}

}  // namespace
