// The issuers of the selection's orders in the demo battle: which units
// qualify, the messages of the refused ones, the orders of one unit and the
// developer commands every machine runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/team/team.h"
#include "control/command/user_cmd.h"
#include "control/command/user_cmd_hooks.h"
#include "control/orders/cmd_issuers.h"
#include "control/orders/map_clicks.h"
#include "control/orders/point_issuers.h"
#include "control/orders/unit_issuers.h"
#include "control/panel/battle_panel.h"
#include "core/defs/def_rows.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "tests/sim/map_click_scene.h"
#include "tests/sim/panel_press.h"
#include "tools/demo/demo_defs.h"
#include "tools/formats/def_row_writer.h"
#include "units/move/movement.h"
#include "units/unit/unit.h"

namespace {

using namespace panel_press;
using namespace map_click_scene;

constexpr i32 ISSUERS_GROUND_X = 520;
constexpr i32 ISSUERS_GROUND_Y = 420;
constexpr i32 SHOP_ITEM = 7;

class OrderIssuers : public DemoBattleFixture {};

// The spell aims at the fighters' class and costs the demo boost's MP.
void Aimed_Boost(i32 targets) {
    const std::string row = Weapon_Row(DEMO_BOOST_SPELL, "NULL")
                                .i32_at(61, DEMO_BOOST_MP)
                                .i32_at(77, targets)
                                .u8_at(WEAPON_LEVELS_OFFSET, 1)
                                .str();
    Find_Definition(DEMO_BOOST_SPELL)->SetRes(row.data(), static_cast<i32>(row.size()));
}

// Three casters of which one is short of MP: two cast, the message shows
// once; a spell that reaches neither the target nor a place is refused.
TEST_F(OrderIssuers, ASpellGoesToTheCastersWithItsMpAndTellsOfTheShortOnce) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        Reveal_Map();
        K2Object* enemy = Demo_Unit(Demo_Tribes()[1].fighter, 1);
        K2Object* casters[3];
        const i32 mana[3] = {DEMO_BOOST_MP, DEMO_BOOST_MP - 1, DEMO_BOOST_MP};
        for (i32 i = 0; i < 3; ++i) {
            Unit* u = control_battle::Spawn(Demo_Casters()[i].id, 0);
            u->AddWeaponById(DEMO_BOOST_SPELL, 0);
            u->ChangeMP(mana[i] - u->GetMP(), 1);
            casters[i] = u;
        }
        Unit_Control.pendingOrderId = DEMO_BOOST_SPELL;
        struct Row {
            const char* name;
            i32 targets;
        };
        for (const Row& r : {Row{"on the enemy", 1}, Row{"out of reach", 2}}) {
            Aimed_Boost(r.targets);
            SelectUnits(casters, 3, 0);
            Reset_Panel(9, TC_SPELL);
            Point_At(enemy);
            LeftPressOnMap();
            std::printf("%s: %s\n", r.name, Named(Panel_After(), enemy, "E").c_str());
        }
    });
    EXPECT_EQ(out,
              "on the enemy: page 0 b0 i0 ev5 word 0 | 2000:Ex2 msg28015 \n"
              "out of reach: page 0 b0 i0 ev5 word 0 | msg28061 \n");
}

// Command 5003 reaches 900 pixels: the unit 899 away gets it, the one 901
// away nothing, and the message tells of it.
TEST_F(OrderIssuers, Command5003ReachesNineHundredPixels) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        Reveal_Map();
        // The flyer's class is no plain object's.
        Unit* target = control_battle::Spawn(DEMO_CIRCLER, 1);
        i16 t0[3];
        target->GetPosition(t0);
        Unit* near = control_battle::Spawn(Demo_Tribes()[0].fighter, 0);
        Unit* far = control_battle::Spawn(Demo_Tribes()[0].fighter, 0);
        near->SetPosition(Pack_XY(t0[0] + 899, t0[1]), 0);
        far->SetPosition(Pack_XY(t0[0], t0[1] + 901), 0);
        i16 t[3], a[3], b[3];
        target->GetPosition(t);
        near->GetPosition(a);
        far->GetPosition(b);
        K2Object* both[] = {far, near};
        SelectUnits(both, 2, 0);
        Reset_Panel(9, TC_CLONE);
        Point_At(target);
        LeftPressOnMap();
        std::printf("offsets %d,%d %d,%d: far %d, near %d: %s\n", a[0] - t[0], a[1] - t[1],
                    b[0] - t[0], b[1] - t[1], Unit_Control.pending[0].code,
                    Unit_Control.pending[1].code, Panel_After().c_str());
    });
    EXPECT_EQ(
        out,
        "offsets 899,0 0,901: far 0, near 5003: page 0 b0 i0 ev5 word 0 | 5003:1108 msg28126 \n");
}

// A patrol goes to the units that move; a unit without a mover (the
// demo's structures have one, so this one's is taken away) gets no command
// at all rather than the one its slot held before.
TEST_F(OrderIssuers, APatrolSkipsAUnitWithoutMover) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        const DemoTribe& first = Demo_Tribes()[0];
        auto* still = static_cast<Unit*>(control_battle::Spawn(first.fighter, 0));
        auto* kept = static_cast<Movement*>(still->GetMover());
        still->SetMover(nullptr);
        K2Object* picked[] = {still, Demo_Unit(first.fighter, 0)};
        SelectUnits(picked, 2, 0);
        for (Cmd& c : Unit_Control.pending) c.code = 3000;
        Reset_Panel(9, TC_PATROL);
        Point_At(ISSUERS_GROUND_X, ISSUERS_GROUND_Y);
        LeftPressOnMap();
        // The list's first parameter is the patrol's start, which the list
        // fills itself.
        const bool oneList = Log().rfind("3003:", 0) == 0 && Log().find(' ') + 1 == Log().size();
        const bool oneActor = Log().find('x') == std::string::npos;
        std::printf("without mover %d, fighter %d: one list %d of one actor %d\n",
                    Unit_Control.pending[0].code, Unit_Control.pending[1].code, oneList, oneActor);
        still->SetMover(kept);
    });
    EXPECT_EQ(out, "without mover 0, fighter 3003: one list 1 of one actor 1\n");
}

// Only a unit that holds the teleport scroll is sent: the others' teleport
// would have every machine refuse the whole list.
TEST_F(OrderIssuers, ATeleportGoesOnlyToTheUnitsHoldingTheScroll) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        Reveal_Map();
        Unit* hero = control_battle::Spawn(DEMO_HERO, 0);
        hero->AddItemCount(DEMO_TELEPORT, 1);
        K2Object* picked[] = {Demo_Unit(Demo_Tribes()[0].fighter, 0), hero};
        SelectUnits(picked, 2, 0);
        Reset_Panel(9, TC_SPELL_2262);
        Point_At(ISSUERS_GROUND_X, ISSUERS_GROUND_Y);
        LeftPressOnMap();
        std::printf("fighter %d, hero %d: %s\n", Unit_Control.pending[0].code,
                    Unit_Control.pending[1].code, Panel_After().c_str());
    });
    EXPECT_EQ(out, "fighter 0, hero 3001: page 0 b0 i0 ev5 word 0 | 3001:0 \n");
}

// A defeated local team still selects by a left click but orders nothing,
// neither the waiting order nor a right click's default.
TEST_F(OrderIssuers, ADefeatedLocalTeamSelectsButIssuesNothing) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        Reveal_Map();
        K2Object* fighter = Demo_Unit(Demo_Tribes()[0].fighter, 0);
        Team_At(0)->finished = 1;
        DeselectAll();
        Reset_Panel(9, TC_PATROL);
        Point_At(fighter);
        LeftPressOnMap();
        std::printf("left: selected %d, %s\n", GetSelectedCount(), Panel_After().c_str());
        Battle_Panel.targetCommand = 0;
        Point_At(ISSUERS_GROUND_X, ISSUERS_GROUND_Y);
        RightPressOnMap();
        std::printf("right: %s\n", Panel_After().c_str());
    });
    EXPECT_EQ(out,
              "left: selected 1, page 0 b0 i0 ev5 word 0 | \n"
              "right: page 0 b0 i0 ev5 word 0 | \n");
}

// A change into kind 1127 is issued unpaid; one into 1128 must be paid.
TEST_F(OrderIssuers, AChangeOfKindIsPaidForUnlessItsKindIsFree) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        Fund(0, 0);
        Find_Definition(DEMO_SUMMONED)->SetKiCost(10);
        Select(Demo_Unit(Demo_Tribes()[0].fighter, 0));
        IssueChangeKind(1127);
        IssueChangeKind(DEMO_SUMMONED);
        std::printf("%s\n", Log().c_str());
    });
    EXPECT_EQ(out, "5000:1127 msg28014 \n");
}

// The orders of one unit: buying for no unit is refused and sends nothing;
// the unit-list keys create the placement type at the ground under the
// pointer, nothing off the map; RETURN for the computer's machine.
TEST_F(OrderIssuers, OneUnitOrdersRefuseWhatNoUnitOrPlaceTakes) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        K2Object* fighter = Demo_Unit(Demo_Tribes()[0].fighter, 0);
        std::printf("buy for -1: %d %s\n", IssueBuyItem(SHOP_ITEM, -1), Log().c_str());
        Log().clear();
        std::printf("buy: %d %s\n", IssueBuyItem(SHOP_ITEM, fighter->InstanceIndex()),
                    Log().c_str());
        Log().clear();
        std::printf("sell: %d %s\n", IssueSellItem(SHOP_ITEM, fighter->InstanceIndex()),
                    Log().c_str());
        Log().clear();
        const auto key = User_Cmd_Hooks.issueKeyCommand;
        key(UC_SPACE, ISSUERS_GROUND_X, ISSUERS_GROUND_Y);
        std::printf("space: %s\n", Log().c_str());
        Log().clear();
        key(UC_SPACE, -4000, -4000);
        std::printf("off the map: %s\n", Log().c_str());
        key(UC_RETURN, ISSUERS_GROUND_X, ISSUERS_GROUND_Y);
        std::printf("return: %s\n", Log().c_str());
    });
    EXPECT_EQ(out,
              "buy for -1: 0 \n"
              "buy: 1 5019:7 \n"
              "sell: 1 5020:7 \n"
              "space: 1001:1001 \n"
              "off the map: \n"
              "return: 1002:1001 \n");
}

// The developer commands run on the machines: a new level for the
// selection, and its removal.
TEST_F(OrderIssuers, TheMachinesRunTheLevelAndTheRemovalOfTheSelection) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        K2Object* fighter = Demo_Unit(Demo_Tribes()[0].fighter, 0);
        const i32 index = fighter->InstanceIndex();
        Select(fighter);
        IssueSetLevelToSelected(2);
        control_battle::Run_For(battle, 10);
        std::printf("level %d\n", fighter->GetLevel());
        Select(fighter);
        IssueDevDelete();
        control_battle::Run_For(battle, 10);
        K2Object* after = InstTbl[index];
        std::printf("removed %d\n", after != fighter || after->GetLifeState() == LIFE_DEAD);
    });
    EXPECT_EQ(out, "level 2\nremoved 1\n");
}

// The issuers that look at the point's object or the unit's kind: an
// unload goes to the transports only, a repair only to a damaged object
// (the waiting order ends either way), command 4009 only on a command
// centre (the order waits on otherwise).
TEST_F(OrderIssuers, PointIssuersQualifyByKindAndTarget) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        Reveal_Map();
        const DemoTribe& first = Demo_Tribes()[0];
        K2Object* fighter = Demo_Unit(first.fighter, 0);
        K2Object* centre = Demo_Unit(first.commandCentre, 0);
        K2Object* transport = control_battle::Spawn(1101, 0);
        struct Row {
            const char* name;
            i32 bit;
            K2Object* at;  // null: the ground
            i32 damage;
        };
        const Row rows[] = {
            {"unload", TC_UNLOAD, nullptr, 0},
            {"repair, undamaged", TC_REPAIR, centre, 0},
            {"repair, damaged", TC_REPAIR, centre, 10},
            {"4009 on a fighter", TC_STEAL, fighter, 0},
            {"4009 on the centre", TC_STEAL, centre, 0},
        };
        for (const Row& r : rows) {
            K2Object* both[] = {fighter, transport};
            SelectUnits(both, 2, 0);
            if (r.damage) centre->ChangeHP(-r.damage);
            Reset_Panel(9, r.bit);
            if (r.at)
                Point_At(r.at);
            else
                Point_At(ISSUERS_GROUND_X, ISSUERS_GROUND_Y);
            LeftPressOnMap();
            std::printf("%s: %s\n", r.name, Named(Panel_After(), centre, "C").c_str());
        }
    });
    EXPECT_EQ(out,
              "unload: page 0 b0 i0 ev5 word 0 | 3006:0 \n"
              "repair, undamaged: page 0 b0 i0 ev5 word 0 | \n"
              "repair, damaged: page 0 b0 i0 ev5 word 0 | 4010:Cx2 \n"
              "4009 on a fighter: page 9 b0 i0 ev5 word 256 | \n"
              "4009 on the centre: page 9 b0 i0 ev5 word 0 | 4009:Cx2 \n");
}

// A pending spell without a definition stops the game: the panel never
// leaves one waiting.
TEST_F(OrderIssuers, ASpellWithoutDefinitionIsFatal) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Select(Demo_Unit(Demo_Tribes()[0].fighter, 0));
        Unit_Control.pendingOrderId = 2999;
        Reset_Panel(9, TC_SPELL);
        Point_At(ISSUERS_GROUND_X, ISSUERS_GROUND_Y);
        LeftPressOnMap();
        std::printf("went on\n");
    });
    EXPECT_EQ(out, "fatal 162974\n");
}

}  // namespace
