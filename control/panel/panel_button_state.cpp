// The state rules of the command buttons. A rule recognises its command by
// the handler the row calls.
#include "control/panel/panel_button_state.h"

#include <cstring>

#include "control/panel/battle_panel.h"
#include "control/panel/panel_commands.h"
#include "control/panel/panel_hooks.h"
#include "control/panel/panel_tables.h"
#include "control/select/player_control.h"
#include "control/select/unit_control.h"
#include "core/defs/definitions.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "ui/controls/control.h"
#include "units/autoorder/auto_order.h"
#include "units/build/build_hooks.h"
#include "units/orders/order_codes.h"
#include "units/unit/hero_kinds.h"
#include "units/unit/unit.h"
#include "world/registry/sdi_registry.h"

// The slots run from right to left, 40 apart, first the upper row and then the lower: slot 0 is
// the upper right corner and slot 7 the lower left.
const SlotRect BUTTON_SLOTS[8] = {
    {128, 11, 32, 30}, {88, 11, 32, 30}, {48, 11, 32, 30}, {8, 11, 32, 30},
    {128, 48, 32, 30}, {88, 48, 32, 30}, {48, 48, 32, 30}, {8, 48, 32, 30},
};

namespace {

constexpr i32 FIRST_UNDER_CONSTRUCTION = 0x20;
constexpr i32 FIRST_CHANGING = 0x20000;
constexpr i32 DROP_WEAPON_BUTTON = 22;
constexpr i32 CARRIER_OF_HOUSES = 1515;
constexpr i32 KIND_REFUSED_1515 = 1052;
constexpr i32 SPELL_REFUSED_TO_1052 = 2254;
constexpr i32 WORK_MUTATION = 13;
constexpr i32 ORDER_STEAL = 4009;
constexpr i32 ESCORT_CRAFT = 1140;
constexpr i32 SPELL_SDI_LOCK = 2277;

// Codes of the fatal report of a text over 256 bytes, by the rule's site.
constexpr i32 TEXT_CODE_HELP = 3318869;
constexpr i32 TEXT_CODE_LABEL = 4512125;
constexpr i32 TEXT_CODE_CORNER = 4521355;

struct CornerLabels {
    const char* text;
    std::initializer_list<i32> buttons;
};
const CornerLabels CORNER_LABELS[] = {
    {"HP", {953,  956,  959,  962,  965,  968,  969,  971,  974,  977,  979,  981,  984,
            987,  989,  991,  993,  995,  997,  1000, 1002, 1004, 1006, 1008, 1010, 1012,
            1014, 1016, 1018, 1019, 1020, 1023, 1025, 1028, 1031, 1034, 1071}},
    {"MP",
     {954, 957, 960, 963, 966, 972, 975, 982, 985, 992, 998, 1009, 1017, 1021, 1024, 1026, 1029,
      1032, 1035}},
    {"AP", {955, 958, 961,  964,  967,  970,  973,  976,  978,  980,  983,  986,  988,  990, 994,
            996, 999, 1001, 1003, 1005, 1007, 1011, 1013, 1015, 1022, 1027, 1030, 1033, 1072}},
};

bool Calls(const PanelButtonDef* row, ControlCallback handler) {
    return row->callback == handler;
}

// The commands whose object the team must be able to make.
bool Is_Made_Command(const PanelButtonDef* row) {
    for (ControlCallback h :
         {Btn_Produce, Btn_ProduceCaptured, Btn_Research, Btn_Upgrade, Btn_Summon, Btn_ChangeKind,
          Btn_Spell, Btn_Stealth, Btn_Steal, Btn_UnloadAll, Btn_Divide, Btn_Merge, Btn_TakeOff,
          Btn_Landing, Btn_Recycle})
        if (Calls(row, h)) return true;
    return false;
}

// The row's help text takes the label's place, so the button can tell why or when it works. The
// balloon flags are left alone.
void Disable(Control* c, const PanelButtonDef* row) {
    c->state = STATE_DISABLED;
    Set_Button_Text(c, row->help, TEXT_CODE_HELP);
}

// Does not touch the state, so the control keeps the one it came with; this does not revive a
// button that was disabled before.
void Enable(Control* c, const PanelButtonDef* row) {
    Set_Button_Text(c, row->label, TEXT_CODE_LABEL);
    c->balloonFlags = row->balloonFlags;
}

bool Any_Selected_Has_Mana(i32 cost) {
    // The selection can hold empty slots, which are skipped. One unit that can pay is enough.
    for (K2Object* o : Unit_Control.selected)
        if (o && o->GetMP() >= cost) return true;
    return false;
}

i32 Mana_Cost(i32 spell) {
    const ObjectDef* def = Find_Definition(spell);
    // A spell without a definition costs 0, so mana does not hold it back.
    return def ? def->GetManaCost() : 0;
}

// The command's own condition besides the tech tree.
bool Own_Condition(K2Object* u, const PanelButtonDef* row) {
    // Each test below can refuse the command, and one that does not apply falls through to the
    // next. A command with no test of its own is accepted.
    const i32 param = row->param;
    if (Calls(row, Btn_Spell) && !u->CanUseWeaponById(param)) return false;
    if (Calls(row, Btn_UnloadAll) && u->GetCargoSize() <= 0) return false;
    if (Calls(row, Btn_Steal) && !u->CanTakeOrder(ORDER_STEAL)) return false;
    if (Calls(row, Btn_Stealth) && !u->CanTakeOrder(ORDER_CLOAK)) return false;
    // Busy parts count as well as ready ones, so the button stays usable while the parts are at
    // work.
    if ((Calls(row, Btn_Divide) || Calls(row, Btn_Merge)) &&
        u->CountPartsReady() + u->CountPartsBusy() <= 0)
        return false;
    if (Calls(row, Btn_Produce) && param == ESCORT_CRAFT && !u->HasFreePartSlot()) return false;
    if (Calls(row, Btn_Spell) && param == SPELL_SDI_LOCK) {
        const i32 team = u->GetTeam();
        // The team is checked against the table's range before it indexes SDICount.
        if (team < 0 || team >= SDI_TEAMS || SDICount[team] == 0) return false;
    }
    // This one kind may neither produce 1515 nor use spell 2254, whatever the tech tree allows.
    if (u->ID() == KIND_REFUSED_1515 && ((Calls(row, Btn_Produce) && param == CARRIER_OF_HOUSES) ||
                                         (Calls(row, Btn_Spell) && param == SPELL_REFUSED_TO_1052)))
        return false;
    return true;
}

// A command whose object the hero carries in one of its item slots; a
// built-in weapon's slot does not count.
bool Held_As_Item(K2Object* u, i32 id) {
    // Rows without an object have no item to look for.
    if (id <= 0) return false;
    const i32 count = u->GetItemCount(id);
    return count != 0 && count != HERO_ITEM_WEAPON;
}

bool Hero_Taken(i32 id) {
    if (!IsHeroKind(id)) return false;
    // The question is put to the local team, not to the team of the unit whose button this is.
    const i32 team = Build_Local_Team();
    // A hero counts as taken when the team has it or is producing it. A hook that is not set
    // counts as a no.
    return (Build_Hooks.teamHasUnitType && Build_Hooks.teamHasUnitType(team, id)) ||
           (Build_Hooks.heroInProductionHas && Build_Hooks.heroInProductionHas(team, id));
}

void Add_Corner_Label(Control* c, const PanelButtonDef* row, const SlotRect& slot) {
    for (const CornerLabels& set : CORNER_LABELS)
        for (i32 id : set.buttons)
            if (id == row->id) {
                if (std::strlen(set.text) > MAX_LABEL)
                    Report_System_Error(TEXT_CODE_CORNER, "text too long\n");
                // The label becomes a sibling of the button, under the same parent, so its place
                // is worked out from the slot: slot 0 puts it at 141, 27.
                InfoArea_AddText(c->parent, slot.x + 13, slot.y + 16, 24, 10, set.text, 0,
                                 Panel_Colours_Corner);
                return;
            }
}

}  // namespace

bool Is_Research_Button(const PanelButtonDef* row) {
    return Calls(row, Btn_Research);
}

bool Is_Cancel_Button(const PanelButtonDef* row) {
    return Calls(row, Btn_Cancel);
}

bool Is_Sub_Menu_Button(const PanelButtonDef* row) {
    return Calls(row, Btn_SubMenu);
}

void Set_Button_Text(Control* c, const char* text, i32 code) {
    // A row without a text gives an empty label, which also clears what the control showed before.
    if (!text) text = "";
    const std::size_t n = std::strlen(text);
    if (n > MAX_LABEL)
        Report_System_Error(code, "Button text of %d bytes for button %d\n", static_cast<i32>(n),
                            c->id);
    // The extra byte carries the terminator over with the text.
    std::memcpy(c->label, text, n + 1);
    c->labelLength = static_cast<u16>(n);
}

// Sets the text and state of one button for the unit shown. The branches form a priority list and
// the first match decides, so their order matters: a structure under construction disables every
// command before the later rules are asked. The queue number and the corner label come after the
// list and do not depend on which branch was taken. With several set, mana is judged over the
// whole selection.
void Apply_Button_State(K2Object* u, const PanelButtonDef* row, Control* c, i32 work, bool several,
                        const SlotRect& slot) {
    const i32 param = row->param;
    if (u->IsStructure() && u->TestEffect(FIRST_UNDER_CONSTRUCTION, 0)) {
        Disable(c, row);
    } else if (Calls(row, Btn_ChangeKind) && work == WORK_MUTATION) {
        // While this work runs, all kind-changing buttons lose their text, but just these four
        // kinds are disabled as well.
        if (param == 1109 || param == 1127 || param == 1135 || param == 1555)
            c->state = STATE_DISABLED;
        Set_Button_Text(c, "", TEXT_CODE_LABEL);
    } else if (row->id == DROP_WEAPON_BUTTON && !u->HasUsableWeapon()) {
        Disable(c, row);
    } else if (u->ID() == CARRIER_OF_HOUSES && u->TestEffect(FIRST_CHANGING, 0) &&
               Calls(row, Btn_SubMenu)) {
        Disable(c, row);
    } else if (Is_Made_Command(row)) {
        const bool spell = Calls(row, Btn_Spell);
        // A carried item goes first and skips the tech tree, the command's own condition and the
        // mana test.
        if (Held_As_Item(u, param)) {
            Enable(c, row);
        } else if (!CanTeamMake(u->GetTeam(), param) || !Own_Condition(u, row)) {
            Disable(c, row);
        } else if (spell && (several ? !Any_Selected_Has_Mana(Mana_Cost(param))
                                     : u->GetMP() < Mana_Cost(param))) {
            // Lack of mana keeps the row's label instead of the help text, unlike the other
            // refusals here. For a cost of 100, a lone unit with 40 is refused, while a selection
            // with 40 and 120 passes.
            c->state = STATE_DISABLED;
            Set_Button_Text(c, row->label, TEXT_CODE_LABEL);
        } else if ((Calls(row, Btn_Produce) || Calls(row, Btn_Summon)) && Hero_Taken(param)) {
            // Comes after the tech tree test, so it affects heroes the team could otherwise make.
            Disable(c, row);
        } else {
            Enable(c, row);
        }
    } else {
        // Commands that make nothing, such as the sub-menu, have no further condition.
        Enable(c, row);
    }
    if (Calls(row, Btn_Produce) || Calls(row, Btn_Summon) || Calls(row, Btn_ProduceCaptured)) {
        // The number is shown on a disabled button too, so products already queued stay visible;
        // with none queued no number is set.
        const i32 queued = u->ProducerCountQueued(param);
        if (queued > 0) c->SetNumberText(queued);
    }
    if (Calls(row, Btn_Upgrade)) Add_Corner_Label(c, row, slot);
}
