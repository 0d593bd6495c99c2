// The battle panel's command conditions that hang on the unit itself: a
// command the hero carries as an item, and a mothership's escorts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "control/panel/battle_panel.h"
#include "control/panel/panel_button_state.h"
#include "control/panel/panel_commands.h"
#include "control/panel/panel_tables.h"
#include "control/select/unit_control.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tools/demo/demo_defs.h"
#include "ui/controls/control.h"
#include "units/asoozel/asoozel_mir_b.h"
#include "units/unit/unit_hit_hooks.h"

namespace {

using namespace control_battle;

constexpr i32 HELD_SPELL = 2227;
constexpr i32 OTHER_SPELL = 2123;
constexpr i32 DIVIDE_BUTTON = 616;
constexpr i32 MERGE_BUTTON = 618;
constexpr i32 PRODUCE_TEMPLE_BUTTON = 432;
constexpr i32 ESCORT_KIND = 1140;

class PanelHero : public DemoBattleFixture {};

Control* Hero_Spell_Button(i32 spell) {
    for (Control* c = Panel_Controls.buttonArea->FirstChild(); c; c = c->next)
        if (c->callback == Btn_Spell && c->value == spell) return c;
    return nullptr;
}

// "state S" and whether the button reads its row's label or its help.
std::string Hero_Spell_Shown(i32 spell) {
    Control* c = Hero_Spell_Button(spell);
    if (!c) return "absent";
    const PanelButtonDef& row = ButtonList[c->id];
    const char* text = std::strcmp(c->label, row.label) == 0  ? "label"
                       : std::strcmp(c->label, row.help) == 0 ? "help"
                                                              : "other";
    return "state " + std::to_string(c->state) + " " + text;
}

// The team may make neither spell; carrying one as an item offers that one
// command alone, for as long as the item is in a slot.
TEST_F(PanelHero, ACommandTheHeroCarriesAsAnItemIsEnabledThoughTheTeamMayNotMakeIt) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Unit_Hit_Hooks.canTeamMake = [](i32, i32 id) {
            return id == HELD_SPELL || id == OTHER_SPELL ? 0 : 1;
        };
        Unit* hero = Spawn(DEMO_MAGIC_HERO, 0);
        SelectOnlyAndCentre(hero);
        for (i32 delta : {0, 1, -1}) {
            hero->AddItemCount(HELD_SPELL, delta);
            Battle_Panel_Event(19, nullptr);
            std::printf("held %d: %s, other %s\n", hero->GetItemCount(HELD_SPELL),
                        Hero_Spell_Shown(HELD_SPELL).c_str(),
                        Hero_Spell_Shown(OTHER_SPELL).c_str());
        }
    });
    EXPECT_EQ(out,
              "held 0: state 3 help, other state 3 help\n"
              "held 1: state 1 label, other state 3 help\n"
              "held 0: state 3 help, other state 3 help\n");
}

// Dividing and merging need an escort aboard or out; making an escort
// needs a free place for it.
TEST_F(PanelHero, AMothershipsEscortCommandsFollowItsPlaces) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Unit_Hit_Hooks.canTeamMake = [](i32, i32) { return 1; };
        auto* ship = dynamic_cast<AsoozelMirB*>(Spawn(DEMO_MOTHERSHIP, 0));
        if (!ship) std::_Exit(5);
        SelectOnlyAndCentre(ship);
        Control* c = Panel_Controls.buttonArea->FirstChild();
        if (!c) std::_Exit(6);
        PanelButtonDef escort = ButtonList[PRODUCE_TEMPLE_BUTTON];
        escort.param = ESCORT_KIND;
        auto state_of = [&](const PanelButtonDef* row) {
            c->state = STATE_NORMAL;
            Apply_Button_State(ship, row, c, 5, false, BUTTON_SLOTS[0]);
            return c->state;
        };
        auto print = [&](const char* when) {
            std::printf("%s aboard %d out %d: divide %d merge %d escort %d\n", when,
                        ship->CountPartsReady(), ship->CountPartsBusy(),
                        state_of(&ButtonList[DIVIDE_BUTTON]), state_of(&ButtonList[MERGE_BUTTON]),
                        state_of(&escort));
        };
        print("made");
        ship->DetachPart(ship->Part(1)->InstanceIndex());
        print("one lost");
        ship->DetachPart(ship->Part(0)->InstanceIndex());
        print("both lost");
    });
    EXPECT_EQ(out,
              "made aboard 2 out 0: divide 1 merge 1 escort 3\n"
              "one lost aboard 1 out 0: divide 1 merge 1 escort 1\n"
              "both lost aboard 0 out 0: divide 3 merge 3 escort 1\n");
}

}  // namespace
