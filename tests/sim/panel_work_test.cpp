// The checks behind the panel's production, summon, change and spell
// buttons for units of the demo battle: the team's limits, heroes and
// purse, and the casters' spells and mana.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "control/orders/cmd_issuers.h"
#include "control/panel/panel_cmd_hooks.h"
#include "control/panel/panel_commands.h"
#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/shell/game_info.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "tests/sim/panel_press.h"
#include "tools/demo/demo_defs.h"
#include "units/build/build_hooks.h"
#include "units/unit/unit.h"

namespace {

using namespace panel_press;

constexpr i32 WORK_SPEARMAN = 1001;
constexpr i32 WORK_PRODUCING_BIT = 0x40000;
constexpr i32 CHANGED_UNPAID = 1127;  // a kind changed into without payment

i32& Scripted_Limit() {
    static i32 limit = 1;
    return limit;
}

class PanelWork : public DemoBattleFixture {};

// The limit's answers 0, -1 and -2 refuse production and summoning with
// their messages; the large-monster message is the summon's alone.
TEST_F(PanelWork, AFullLimitRefusesWithItsMessage) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        Fund(0, 100000);
        K2Object* worker = Demo_Unit(Demo_Tribes()[0].worker, 0);
        Select(worker);
        Build_Hooks.checkUnitLimit = [](i32, i32) { return Scripted_Limit(); };
        for (i32 limit : {0, -1, -2, 1}) {
            Scripted_Limit() = limit;
            const i32 made = ProduceUnit(worker->InstanceIndex(), WORK_SPEARMAN);
            const i32 summoned = HDL_Summon(worker->InstanceIndex(), WORK_SPEARMAN);
            std::printf("%d: %d %d %s\n", limit, made, summoned, Log().c_str());
            Log().clear();
        }
    });
    EXPECT_EQ(out,
              "0: 0 0 msg28011 msg28011 \n"
              "-1: 0 0 msg28012 msg28012 \n"
              "-2: 0 0 msg28013 \n"
              "1: 1 1 5008:1001 5008:1001 \n");
}

// A hero kind is summoned once per team: not while the team has one, nor
// while one is being made.
TEST_F(PanelWork, AHeroTheTeamHasOrMakesIsNotSummonedAgain) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        Fund(0, 100000);
        K2Object* worker = Demo_Unit(Demo_Tribes()[0].worker, 0);
        Select(worker);
        const i32 w = worker->InstanceIndex();
        std::printf("free %d %s\n", HDL_Summon(w, DEMO_HERO), Log().c_str());
        Log().clear();
        Build_Hooks.heroInProductionAdd(0, DEMO_HERO);
        std::printf("in making %d %s\n", HDL_Summon(w, DEMO_HERO), Log().c_str());
        Log().clear();
        Build_Hooks.heroInProductionRemove(0, DEMO_HERO);
        control_battle::Spawn(DEMO_HERO, 0);
        std::printf("owned %d %s\n", HDL_Summon(w, DEMO_HERO), Log().c_str());
        Log().clear();
        // Production itself does not ask.
        std::printf("produced %d %s\n", ProduceUnit(w, DEMO_HERO), Log().c_str());
    });
    EXPECT_EQ(out,
              "free 1 5008:1003 \n"
              "in making 0 msg28016 \n"
              "owned 0 msg28016 \n"
              "produced 1 5008:1003 \n");
}

// Upgrading to another kind: the command centre and kind 1117 are placed,
// a producing unit refuses, the change is paid for unless its kind is
// changed into without payment.
TEST_F(PanelWork, AChangeOfKindPlacesRefusesOrIsPaidFor) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        auto* worker = static_cast<Unit*>(Demo_Unit(Demo_Tribes()[0].worker, 0));
        Select(worker);
        Fund(0, 100000);
        ObjectDef* spearman = Find_Definition(WORK_SPEARMAN);
        spearman->SetKiCost(10);
        spearman->SetOreCost(0);
        spearman->SetFoodCost(0);
        struct Row {
            const char* name;
            i32 id, purse, busy;
        };
        const Row rows[] = {
            {"centre", 1555, 0, 0},
            {"1117", 1117, 0, 0},
            {"producing", WORK_SPEARMAN, 100000, 1},
            {"paid", WORK_SPEARMAN, 10, 0},
            {"poor", WORK_SPEARMAN, 9, 0},
            {"unpaid kind", CHANGED_UNPAID, 0, 0},
        };
        for (const Row& r : rows) {
            Fund(0, r.purse);
            if (r.busy) worker->SetEffect(WORK_PRODUCING_BIT, 0);
            Reset_Panel(1, TC_RALLY);
            Press(Btn_ChangeKind, r.id);
            worker->ClearEffect(WORK_PRODUCING_BIT, 0);
            std::printf("%s: %s\n", r.name, Panel_After().c_str());
        }
    });
    EXPECT_EQ(out,
              "centre: page 0 b1 i0 ev5 word 1 | place1080,1555 \n"
              "1117: page 0 b1 i0 ev5 word 1 | place1080,1117 \n"
              "producing: page 1 b0 i0 ev5 word 1 | msg28071 msg28131 \n"
              "paid: page 0 b1 i0 ev5 word 0 | 5000:1001 \n"
              "poor: page 0 b1 i0 ev5 word 0 | msg28014 \n"
              "unpaid kind: page 0 b1 i0 ev5 word 0 | 5000:1127 \n");
}

// A spell cast on the casters themselves goes to those that have it and
// its mana; one short of mana shows the message once.
TEST_F(PanelWork, ASelfSpellGoesToTheCastersThatHaveItAndItsMana) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        const auto& casters = Demo_Casters();
        Unit* ready = control_battle::Spawn(casters[0].id, 0);
        Unit* shortOne = control_battle::Spawn(casters[1].id, 0);
        Unit* without = control_battle::Spawn(casters[2].id, 0);
        for (Unit* u : {ready, shortOne}) u->AddWeaponById(DEMO_BOOST_SPELL, 0);
        ready->ChangeMP(DEMO_BOOST_MP - ready->GetMP(), 1);
        shortOne->ChangeMP(DEMO_BOOST_MP - 1 - shortOne->GetMP(), 1);
        without->ChangeMP(DEMO_BOOST_MP - without->GetMP(), 1);
        K2Object* units[] = {shortOne, ready, without};
        SelectUnits(units, 3, 0);
        Reset_Panel(0);
        Press(Btn_Spell, DEMO_BOOST_SPELL);
        std::printf("slot %d, mana %d %d %d: %s\n", ready->FindWeaponSlotById(DEMO_BOOST_SPELL),
                    ready->GetMP(), shortOne->GetMP(), without->GetMP(), Panel_After().c_str());
    });
    // One actor: only the ready caster's command with its slot of the spell.
    EXPECT_EQ(out, "slot 1, mana 30 29 30: page 0 b1 i0 ev5 word 0 | 5013:1 msg28015 \n");
}

}  // namespace

namespace {

K2Object*& Placement_Builder() {
    static K2Object* builder = nullptr;
    return builder;
}

// Cancel first drops the placement its unit is building, and only its own.
TEST_F(PanelWork, CancelDropsThePlacementOfItsBuilderBeforeAnyWork) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        auto* worker = static_cast<Unit*>(Demo_Unit(Demo_Tribes()[0].worker, 0));
        K2Object* other = Demo_Unit(Demo_Tribes()[1].worker, 1);
        Panel_Cmd_Hooks.isPlacementBuilder = [](K2Object* u) -> i32 {
            return u == Placement_Builder() ? 1 : 0;
        };
        GetGameInfoManager()->localTeam = Team_At(0);
        Team_At(0)->nation = 1;
        Panel_Cmd_Hooks.clearPlacement = [] { Log() += "clear "; };
        Panel_Cmd_Hooks.endBuildRangeDisplay = [] { Log() += "range-off "; };
        Select(worker);
        worker->SetEffect(0x8000, 0);
        struct Row {
            const char* name;
            i32 pending;
            K2Object* builder;
        };
        const Row rows[] = {{"own placement", 0x40, worker},
                            {"another's placement", 0x40, other},
                            {"no builder bit", 0, worker}};
        for (const Row& r : rows) {
            worker->ClearPendingEffect(0x40);
            worker->SetPendingEffect(r.pending);
            Placement_Builder() = r.builder;
            Press(Btn_Cancel, 3);
            std::printf("%s: %s\n", r.name, Log().c_str());
            Log().clear();
        }
    });
    EXPECT_EQ(out,
              "own placement: sound158 clear range-off \n"
              "another's placement: sound158 5007:3 \n"
              "no builder bit: sound158 5007:3 \n");
}

// Cloaked units uncloak, the others cloak for good; units in the air do not
// take off again; the trades wait for their price.
TEST_F(PanelWork, StealthTogglesEachUnitAndTradesWaitForTheirPrice) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        K2Object* units[] = {control_battle::Spawn(WORK_SPEARMAN, 0),
                             control_battle::Spawn(WORK_SPEARMAN, 0),
                             control_battle::Spawn(WORK_SPEARMAN, 0)};
        units[1]->SetEffect(2, 0);
        SelectUnits(units, 3, 0);
        Reset_Panel(0, TC_RALLY);
        Press(Btn_Stealth, 0);
        std::printf("stealth: %s\n", Panel_After().c_str());
        // A unit in the air takes no take-off order.
        units[2]->SetEffect(0, 0x10000);
        Press_Row(1062);
        std::printf("take off: %s\n", Log().c_str());
        Log().clear();
        Select(units[0]);
        for (i32 purse : {199, 200}) {
            Fund(0, purse);
            Reset_Panel(0);
            Press(Btn_KiToOre, 0);
            std::printf("ki %d: %s\n", purse, Panel_After().c_str());
            Reset_Panel(0);
            Press(Btn_OreToKi, 0);
            std::printf("ore %d: %s\n", purse, Panel_After().c_str());
        }
    });
    EXPECT_EQ(out,
              "stealth: page 0 b1 i0 ev5 word 0 | 5010:2147483647x2 6007:0 \n"
              "take off: 6023:0x2 \n"
              "ki 199: page 0 b0 i0 ev5 word 0 | \n"
              "ore 199: page 0 b0 i0 ev5 word 0 | \n"
              "ki 200: page 1 b0 i0 ev5 word 0 | 5002:20500 \n"
              "ore 200: page 1 b0 i0 ev5 word 0 | 5002:20501 \n");
}

// A first selected unit missing from the instance table stops the program
// with the code of the button's check.
struct BrokenSelection {
    const char* name;
    Handler handler;
    i32 code;
};

class PanelBrokenSelection : public DemoBattleFixture,
                             public ::testing::WithParamInterface<BrokenSelection> {};

TEST_P(PanelBrokenSelection, IsFatalWithTheButtonsCode) {
    const Handler handler = GetParam().handler;
    const std::string out = In_Battle([handler](Sim_Battle&) {
        K2Object* worker = Demo_Unit(Demo_Tribes()[0].worker, 0);
        Select(worker);
        InstTbl[worker->InstanceIndex()] = nullptr;
        Press(handler, WORK_SPEARMAN, 34);
        std::printf("no stop\n");
    });
    EXPECT_EQ(out, "fatal " + std::to_string(GetParam().code) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Sites, PanelBrokenSelection,
                         ::testing::Values(BrokenSelection{"patrol", Btn_Patrol, 2053004},
                                           BrokenSelection{"cancel", Btn_Cancel, 2053009},
                                           BrokenSelection{"produce", Btn_Produce, 2053016},
                                           BrokenSelection{"submenu", Btn_SubMenu, 2053042}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
