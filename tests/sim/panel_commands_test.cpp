// The battle panel's command buttons pressed for units of the demo battle:
// what each press sends through the player's command path, the messages,
// voices and placements it asks for, and the page, flags and target order
// it leaves for the panel's rebuild.
#include "control/panel/panel_commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/team/team.h"
#include "control/command/cmd_list.h"
#include "control/command/net_commands.h"
#include "control/panel/battle_panel.h"
#include "control/panel/panel_cmd_hooks.h"
#include "control/panel/panel_tables.h"
#include "control/select/unit_control.h"
#include "control/select/unit_control_hooks.h"
#include "core/defs/definitions.h"
#include "core/object/cmd.h"
#include "core/shell/game_info.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "tests/sim/panel_press.h"
#include "tools/demo/demo_defs.h"
#include "tools/formats/def_row_writer.h"
#include "ui/controls/control.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hit_hooks.h"

namespace {

using control_battle::Spawn;
using namespace panel_press;

// Also the parameter expected in the log, where 5008:1001 asks for one spearman and 5009:1001
// takes one back.
constexpr i32 SPEARMAN = 1001;   // made by the first tribe's producer
constexpr i32 BUTTON_VALUE = 7;  // a cancel button's value
// Buttons of the table: training the spearman (right button cancels) and
// building the first tribe's housing.
constexpr i32 TRAIN_SPEARMAN_BUTTON = 448;
constexpr i32 BUILD_HOUSING_BUTTON = 433;

// Has no definition until the SDI test creates one, so a press with this id depends on that step.
constexpr i32 SDI_SPELL = 2277;

// Holds the permission outside the test body, so the canTeamMake lambda needs no capture and the
// loop can change the answer after the hook is set.
i32& Sdi_Allowed() {
    static i32 allowed = 0;
    return allowed;
}

class PanelCommands : public DemoBattleFixture {};

// The queue is filled and emptied by direct producer calls while the presses are just recorded, so
// the number queued at each press is known: five, then four for the remaining spearman presses.
TEST_F(PanelCommands, ASixthProductionOfAKindIsIgnoredAndACancelPressTakesOneBack) {
    const std::string out = In_Battle([](Sim_Battle&) {
        // Must come before the first press. The recorder's queue hook logs a command and does not
        // carry it out, so a logged 5008 adds nothing to the producer's queue.
        Record_Panel_Effects();
        // Plenty of every resource, so the ignored sixth press cannot be put down to an empty
        // purse.
        Fund(0, 100000);
        Unit* producer = Spawn(Demo_Tribes()[0].producer, 0);
        Select(producer);
        for (i32 i = 0; i < 5; ++i) producer->ProducerMake(SPEARMAN);
        std::printf("queued %d\n", producer->ProducerCountQueued(SPEARMAN));
        // Plants page 9, cleared flags and event 5. In the lines below, page 0 is therefore the
        // press's doing, while ev5 and b0 are values it left alone.
        Reset_Panel();
        Press_Row(TRAIN_SPEARMAN_BUTTON);
        std::printf("sixth: %s\n", Panel_After().c_str());
        // Brings the queue from five to four, which makes room for the next left press to send
        // 5008.
        producer->ProducerCancel(SPEARMAN);
        Reset_Panel();
        Press_Row(TRAIN_SPEARMAN_BUTTON);
        std::printf("fifth: %s\n", Panel_After().c_str());
        Reset_Panel();
        Press_Row(TRAIN_SPEARMAN_BUTTON, IK_RIGHT_UP);
        std::printf("right: %s\n", Panel_After().c_str());
        Reset_Panel();
        // A left release with modifier bit 0x10 counts as a cancel: it logs 5009:1001, just as the
        // right button did.
        Press_Row(TRAIN_SPEARMAN_BUTTON, IK_LEFT_UP, 0x10);
        std::printf("modifier: %s\n", Panel_After().c_str());
        // Nothing of the kind queued: the cancel press sends nothing.
        Reset_Panel();
        Press(Btn_Produce, SPEARMAN + 1, 0, IK_RIGHT_UP);
        std::printf("none queued: %s\n", Panel_After().c_str());
    });
    EXPECT_EQ(out,
              "queued 5\n"
              "sixth: page 0 b0 i0 ev5 word 0 | \n"
              "fifth: page 0 b0 i0 ev5 word 0 | 5008:1001 \n"
              "right: page 0 b0 i0 ev5 word 0 | 5009:1001 \n"
              "modifier: page 0 b0 i0 ev5 word 0 | 5009:1001 \n"
              "none queued: page 0 b0 i0 ev5 word 0 | \n");
}

// Placement is asked for through a hook and sends no command, so the paid press logs the worker's
// ID and the structure, 1080 and 1507, with no code:param entry.
TEST_F(PanelCommands, AWorkersStructureButtonStartsPlacementWhenTheTeamCanPay) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        const DemoTribe& tribe = Demo_Tribes()[0];
        K2Object* worker = Demo_Unit(tribe.worker, 0);
        Select(worker);
        Fund(0, 100000);
        Reset_Panel();
        Press_Row(BUILD_HOUSING_BUTTON);
        std::printf("paid: %s\n", Panel_After().c_str());
        // Fixes the price so that the next purse is exactly one short: 49 ore against 50. Fund
        // gives ki and food the same 49.
        Find_Definition(tribe.housing)->SetOreCost(50);
        Fund(0, 49);
        Reset_Panel();
        Press_Row(BUILD_HOUSING_BUTTON);
        std::printf("poor: %s\n", Panel_After().c_str());
    });
    EXPECT_EQ(out,
              "paid: page 1 b0 i0 ev5 word 0 | place1080,1507 \n"
              "poor: page 0 b0 i0 ev5 word 0 | msg28014 \n");
}

// Mana is set relative to the spell's own cost, so the test keeps its meaning if the demo
// definition's cost changes.
TEST_F(PanelCommands, ASpellNobodyAffordsShowsTheMessageAndWaitsForNoTarget) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        Unit* hero = Spawn(DEMO_MAGIC_HERO, 0);
        Select(hero);
        const i32 cost = Find_Definition(DEMO_TELEPORT)->GetManaCost();
        // ChangeMP takes a difference, not a new value. With a cost of 30 and 50 mana, for
        // example, the change is 30 - 1 - 50 = -21, which leaves 29, one short.
        hero->ChangeMP(cost - 1 - hero->GetMP(), 1);
        // Starts with a patrol order waiting. The expected word 0 then shows that a refused spell
        // also drops the target order that was pending before it.
        Reset_Panel(0, TC_PATROL);
        Press(Btn_Spell, DEMO_TELEPORT);
        // Prints the comparison and not the mana, so the expected text holds no number taken from
        // the definition.
        std::printf("short %d: %s\n", hero->GetMP() < cost, Panel_After().c_str());
        hero->ChangeMP(cost - hero->GetMP(), 1);
        Reset_Panel(0);
        // With mana equal to the cost the press is accepted. It logs no command yet and leaves
        // word 1024, a different target order from the 16 that the next spell leaves.
        Press(Btn_Spell, DEMO_TELEPORT);
        std::printf("enough %d: %s\n", hero->GetMP() >= cost, Panel_After().c_str());
        // Another targeted spell keeps its id for the map click.
        Reset_Panel(0);
        Press(Btn_Spell, DEMO_ARC_WEAPON);
        std::printf("other: %s pending %d\n", Panel_After().c_str(), Unit_Control.pendingOrderId);
        // A hero's spell row on an item page is its weapon item.
        Reset_Panel(2);
        // The page set just before decides how the value is read. From page 2, value 3 goes out at
        // once as 5005:3 and word stays 0, whereas the accepted spells above sent nothing and left
        // a target order.
        Press(Btn_Spell, 3);
        std::printf("item page: %s\n", Panel_After().c_str());
    });
    EXPECT_EQ(out,
              "short 1: page 0 b0 i0 ev5 word 0 | msg28015 \n"
              "enough 1: page 0 b1 i0 ev5 word 1024 | \n"
              "other: page 0 b1 i0 ev5 word 16 |  pending 2046\n"
              "item page: page 0 b1 i0 ev5 word 0 | 5005:3 \n");
}

// The SDI spell waits for its target only when the caster's team may use
// it; other targeted spells always do.
TEST_F(PanelCommands, TheSdiSpellWaitsForATargetOnlyWhenTheTeamMayUseIt) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        const std::string row = Weapon_Row(SDI_SPELL, "NULL").str();
        // The press looks the spell up by id, so the test cannot go on without its definition;
        // status 5 ends the process at once.
        if (!Create_Definition(SDI_SPELL, row.data(), static_cast<i32>(row.size()))) std::_Exit(5);
        Unit* hero = Spawn(DEMO_MAGIC_HERO, 0);
        Select(hero);
        // Answers 1 for any other id or team, so the SDI spell's permission for team 0 is the one
        // thing that varies between the two rounds.
        Unit_Hit_Hooks.canTeamMake = [](i32 team, i32 id) {
            return id == SDI_SPELL && team == 0 ? Sdi_Allowed() : 1;
        };
        for (i32 allowed : {0, 1}) {
            Sdi_Allowed() = allowed;
            // Reset_Panel does not touch this field. Clearing it here makes pending 0 in the
            // refused round, and 2277 in the allowed one, results of that round's press.
            Unit_Control.pendingOrderId = 0;
            Reset_Panel(0, TC_PATROL);
            // The handler answers 1 in both rounds, so its result does not tell a refusal; the
            // target word and the pending id do.
            const i32 result = Press(Btn_Spell, SDI_SPELL);
            std::printf("allowed %d -> %d: %s pending %d\n", allowed, result, Panel_After().c_str(),
                        Unit_Control.pendingOrderId);
        }
    });
    EXPECT_EQ(out,
              "allowed 0 -> 1: page 0 b0 i0 ev5 word 0 |  pending 0\n"
              "allowed 1 -> 1: page 0 b1 i0 ev5 word 16 |  pending 2277\n");
}

// The cancel voice follows the local team's side; the unit's work decides
// what is cancelled, research first. Codes of the 6000s carry no parameter
// in their packed lists.
TEST_F(PanelCommands, CancelPlaysTheSidesVoiceAndCancelsTheWorkInOrder) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        GameInfoManager* info = GetGameInfoManager();
        // The voice is chosen by the local team's side, so the local team must be the one whose
        // nation the loop changes.
        info->localTeam = Team_At(0);
        auto* worker = static_cast<Unit*>(Demo_Unit(Demo_Tribes()[0].worker, 0));
        Select(worker);
        for (i32 side = 0; side < 6; ++side) {
            Team_At(0)->nation = side;
            // Called directly on a worker with no work set, so the voice is all that is logged.
            // Sides share voices in pairs: 0 and 1 give 158, 2 and 3 give 157, 4 and 5 give 156.
            Panel_CancelWork(worker->InstanceIndex(), BUTTON_VALUE);
        }
        std::printf("sides: %s\n", Log().c_str());
        Log().clear();
        // Back to side 0, so every row below starts with sound158 and differs just in what follows
        // it.
        Team_At(0)->nation = 0;
        struct Work {
            const char* name;
            i32 bits;
        };
        // Two rows combine bits to test precedence. "both" sends the research cancel 5007 and not
        // 6005; "producing" sets the research bit as well, yet sends nothing after the voice.
        const Work works[] = {
            {"research", 0x8000},
            {"upgrade", 0x10000},
            {"both", 0x8000 | 0x10000},
            {"mutation", 2048},
            {"stealing", 0x2000000},
            {"recycling", 0x20000000},
            {"cloning", 0x4000},
            {"construction", 4096},
            {"change", 0x20000},
            {"producing", 0x40000 | 0x8000},
            {"idle", 0},
        };
        for (const Work& w : works) {
            worker->SetEffect(w.bits, 0);
            // Starts from page 1 with a rally order waiting, so page 0 and word 0 in the results
            // show that a cancel press resets both, even for an idle unit.
            Reset_Panel(1, TC_RALLY);
            // The parameter depends on the work: research carries the button's value 7, while
            // stealing, construction and change carry 1080, the number the worker's ID() gives.
            Press(Btn_Cancel, BUTTON_VALUE);
            // Without this, the research bit of the first row would stay set and, being checked
            // first, would hide the later kinds of work.
            worker->ClearEffect(w.bits, 0);
            std::printf("%s: %s\n", w.name, Panel_After().c_str());
        }
    });
    EXPECT_EQ(out,
              "sides: sound158 sound158 sound157 sound157 sound156 sound156 \n"
              "research: page 0 b1 i0 ev5 word 0 | sound158 5007:7 \n"
              "upgrade: page 0 b1 i0 ev5 word 0 | sound158 6005:0 \n"
              "both: page 0 b1 i0 ev5 word 0 | sound158 5007:7 \n"
              "mutation: page 0 b1 i0 ev5 word 0 | sound158 6006:0 \n"
              "stealing: page 0 b1 i0 ev5 word 0 | sound158 5011:1080 \n"
              "recycling: page 0 b1 i0 ev5 word 0 | sound158 6010:0 \n"
              "cloning: page 0 b1 i0 ev5 word 0 | sound158 6001:0 \n"
              "construction: page 0 b1 i0 ev5 word 0 | sound158 5018:1080 \n"
              "change: page 0 b1 i0 ev5 word 0 | sound158 5018:1080 \n"
              "producing: page 0 b1 i0 ev5 word 0 | sound158 \n"
              "idle: page 0 b1 i0 ev5 word 0 | sound158 \n");
}

// Both handlers get the same research id and the same two purses, so the rows differ just in the
// code sent: 5002 from the research button, 5001 from the upgrade button.
TEST_F(PanelCommands, ResearchAndUpgradeAreRefusedToATeamThatCannotPay) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        Unit* producer = Spawn(Demo_Tribes()[0].producer, 0);
        Select(producer);
        // The trade's research as the database would give it at 100 ki.
        const std::string row = Research_Row(DEMO_KI_TRADE).i32_at(4, 100).str();
        Find_Definition(DEMO_KI_TRADE)->SetRes(row.data(), static_cast<i32>(row.size()));
        for (Handler h : {Btn_Research, Btn_Upgrade}) {
            // The purses 99 and 100 lie on either side of the price of 100, which shows that
            // having exactly the price is enough.
            Fund(0, 99);
            Reset_Panel(0);
            Press(h, DEMO_KI_TRADE);
            std::printf("poor: %s\n", Panel_After().c_str());
            Fund(0, 100);
            // From page 0, the paid rows' page 1, b1 and ev0 are all changes made by the press;
            // the refused rows keep the values set here.
            Reset_Panel(0);
            Press(h, DEMO_KI_TRADE);
            std::printf("paid: %s\n", Panel_After().c_str());
        }
    });
    EXPECT_EQ(out,
              "poor: page 0 b0 i0 ev5 word 0 | msg28014 \n"
              "paid: page 1 b1 i0 ev0 word 0 | 5002:20500 \n"
              "poor: page 0 b0 i0 ev5 word 0 | msg28014 \n"
              "paid: page 1 b1 i0 ev0 word 0 | 5001:20500 \n");
}

// Page, flags and target order after a press of each button of the table,
// from page 9 with the patrol order waiting.
TEST_F(PanelCommands, EachButtonLeavesItsPageFlagsAndTargetOrder) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        K2Object* worker = Demo_Unit(Demo_Tribes()[0].worker, 0);
        struct Row {
            const char* name;
            i32 button;
        };
        const Row rows[] = {
            {"patrol", 16},   {"rally", 20},      {"repair", 17},     {"clone", 619},
            {"steal", 614},   {"unload all", 19}, {"attack", 18},     {"stop", 952},
            {"hold", 15},     {"weapons", 34},    {"armour", 40},     {"third build", 528},
            {"recycle", 615}, {"divide", 616},    {"take off", 1062}, {"bridge", 620},
        };
        Select(worker);
        for (const Row& r : rows) {
            // Page 9 and the patrol word 2 act as markers: where a result still shows them, the
            // button left that field alone. Rally replaces the word with 1, while attack adds to
            // it, 2048 + 2 = 2050, as unload all does with 512 + 2 = 514.
            Reset_Panel(9, TC_PATROL);
            const i32 result = Press_Row(r.button);
            std::printf("%s %d: %s\n", r.name, result, Panel_After().c_str());
        }
        // Sub-menu ids outside the button table answer 0.
        for (i32 id : {11, 1120}) {
            Reset_Panel(9, TC_PATROL);
            std::printf("menu %d -> %d: %s\n", id, Press(Btn_SubMenu, 0, id),
                        Panel_After().c_str());
        }
        // Another notification than a press, or nothing selected: nothing;
        // the palette still sets the placement tool.
        Reset_Panel(9, TC_PATROL);
        // The same rally button that gave page 1 and word 1 above now leaves everything as set,
        // because the handler acts on the notification code before anything else shows.
        Press_Row(20, IK_LEFT_UP, 0, CODE_ENABLED);
        std::printf("code 1: %s\n", Panel_After().c_str());
        DeselectAll();
        Reset_Panel(9, TC_PATROL);
        // Three presses share one reset and one printed line, so an effect of any of them would
        // show there. The rally press adds nothing, and the log ends with tool0 from the palette
        // press of value 0.
        Press_Row(20);
        Press_Row(653);
        Press(Btn_Palette, 0, 5);
        std::printf("none selected: %s\n", Panel_After().c_str());
    });
    EXPECT_EQ(out,
              "patrol 1: page 0 b0 i0 ev5 word 2 | \n"
              "rally 1: page 1 b1 i0 ev5 word 1 | \n"
              "repair 1: page 1 b1 i0 ev5 word 128 | \n"
              "clone 1: page 1 b1 i0 ev5 word 32 | \n"
              "steal 1: page 1 b1 i0 ev5 word 256 | \n"
              "unload all 1: page 9 b0 i0 ev5 word 514 | \n"
              "attack 1: page 9 b1 i0 ev5 word 2050 | \n"
              "stop 1: page 9 b0 i0 ev5 word 0 | 6012:0 \n"
              "hold 1: page 9 b0 i0 ev5 word 0 | 6012:0 6011:0 \n"
              "weapons 1: page 2 b1 i0 ev5 word 2 | \n"
              "armour 1: page 3 b1 i0 ev5 word 2 | \n"
              "third build 1: page 4 b1 i0 ev5 word 2 | \n"
              "recycle 1: page 1 b1 i0 ev0 word 2 | 6009:0 \n"
              "divide 1: page 0 b1 i0 ev0 word 2 | 6020:0 \n"
              "take off 1: page 9 b1 i0 ev5 word 2 | 6023:0 \n"
              "bridge 1: page 9 b0 i0 ev5 word 2 | \n"
              "menu 11 -> 0: page 9 b0 i0 ev5 word 2 | \n"
              "menu 1120 -> 0: page 9 b0 i0 ev5 word 2 | \n"
              "code 1: page 9 b0 i0 ev5 word 2 | \n"
              "none selected: page 9 b0 i0 ev5 word 2 | tool1001 tool0 \n");
}

// A type icon of a mixed selection keeps that kind, or with the modifiers
// lets one unit of it go (a selection change the panel answers with page 0
// and the first unit's voice).
TEST_F(PanelCommands, ATypeIconNarrowsTheSelection) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        // Two of one kind and one of another, so that dropping a single spearman and dropping the
        // worker both leave a mixed or a pure pair to tell apart.
        K2Object* units[] = {Spawn(SPEARMAN, 0), Spawn(SPEARMAN, 0),
                             Demo_Unit(Demo_Tribes()[0].worker, 0)};
        SelectUnits(units, 3, 0);
        Reset_Panel(9);
        // Modifier bit 0x20 turns the press into a removal: one of the three units goes and two
        // stay.
        Press(Btn_TypeIcon, SPEARMAN, 0, IK_LEFT_UP, 0x20);
        std::printf("less one: %d %s\n", GetSelectedCount(), Panel_After().c_str());
        // The press above changed the selection, so all three units are selected again before the
        // plain press.
        SelectUnits(units, 3, 0);
        Reset_Panel(9);
        Press(Btn_TypeIcon, SPEARMAN);
        // Both presses end with two units selected, so the count alone proves little. The
        // summary's first entry, kind 1001 x2, shows that the spearmen stayed and the worker went.
        std::printf("keep: %d kind %d x%d %s\n", GetSelectedCount(), Battle_Panel.summary[0].id,
                    Battle_Panel.summary[0].count, Panel_After().c_str());
    });
    EXPECT_EQ(out,
              "less one: 2 page 0 b1 i1 ev1 word 0 | sound1001 \n"
              "keep: 2 kind 1001 x2 page 0 b1 i1 ev1 word 0 | \n");
}

}  // namespace
