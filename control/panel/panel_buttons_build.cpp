// Building the button area for the selection, the event and the page: the
// page row of the selection's page group, slot by slot, with the state
// rules; the type icons of a mixed selection; a transport's cargo; and the
// unit palette when nothing is selected.
#include "control/panel/battle_panel.h"
#include "control/panel/panel_button_state.h"
#include "control/panel/panel_commands.h"
#include "control/panel/panel_hooks.h"
#include "control/panel/panel_tables.h"
#include "control/select/player_control.h"
#include "control/select/unit_control.h"
#include "control/text/text_tables.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "ui/controls/control.h"
#include "units/build/build_hooks.h"
#include "units/cargo/cargo.h"
#include "units/unit/work_state.h"

namespace {

// Bit for the second argument of TestEffect; Place_Row uses it to decide between the take-off and
// the landing button.
constexpr i32 EFFECT2_FLYING = 0x10000;
// Bits for the first argument of TestEffect. Build_One turns a hero building to page 1 when the
// test holds and to page 0 when it does not.
constexpr i32 HERO_BUSY_BITS = 0x40000 | 0x8000 | 4096;
constexpr i32 TAKE_OFF_BUTTON = 1062;
constexpr i32 LANDING_BUTTON = 1063;
constexpr i32 HERO_MODE_SECOND = 2;
constexpr i32 GROUP_NO_CARRIER = 100;
constexpr i32 GROUP_CARRIERS = 101;
constexpr i32 GROUP_MIXED = 102;
constexpr i32 TYPE_ICON_SLOTS = 4;
constexpr i32 TEXT_CODE_TYPE_NAME = 234343;
constexpr i32 TEXT_CODE_PALETTE = 14546231;

// Four 32 by 30 icons, 50 apart from x 5. These are places in the info area, where
// Panel_BuildPalette registers the palette, not in the button area of BUTTON_SLOTS.
const SlotRect PALETTE_SLOTS[4] = {
    {5, 5, 32, 30}, {55, 5, 32, 30}, {105, 5, 32, 30}, {155, 5, 32, 30}};

// The three ids of Is_Transport and four more. This wider set decides the page group of a mixed
// selection, while Is_Transport decides whether cargo icons are drawn.
bool Is_Carrier(i32 id) {
    switch (id) {
        case 1101:
        case 1102:
        case 1110:
        case 1112:
        case 1115:
        case 1137:
        case 1142:
            return true;
        default:
            return false;
    }
}

bool Is_Transport(i32 id) {
    return id == 1101 || id == 1102 || id == 1110;
}

bool One_Of(i32 v, std::initializer_list<i32> set) {
    for (i32 s : set)
        if (s == v) return true;
    return false;
}

// Valid pages run from 0 to pageCount - 1, so page 2 of a two-page group is reported.
// Panel_FitPage turns such a page back to 0 instead of reporting it.
const ButtonPage& Page_Row(const PageGroup* group, i32 page, i32 id) {
    if (page < 0 || page >= group->pageCount)
        Report_System_Error(6001,
                            "*****INVALID bisSubMenuIndex[%d]**** in Reset_Battle_Panel. ID[%d, "
                            "%d]\n setList->setNumber[%d]",
                            page, id, group->objectId, group->pageCount);
    return group->first[page];
}

// The slot picks the rectangle and is also handed to the registration, so it must be 0..7, the
// range of BUTTON_SLOTS.
Control* Place(Container* area, i32 buttonId, const PanelButtonDef* row, i32 slot) {
    const SlotRect& r = BUTTON_SLOTS[slot];
    return RegisterButton2Panel(buttonId, row, Panel_Image_Of(row), area, r.x, r.y, r.width,
                                r.height, slot);
}

// A unit-type icon with its count as corner number and the kind's name as
// balloon text; its value is the kind.
void Place_Type_Icon(Container* area, i32 slot, i32 kind, i32 count, i32 code) {
    const PanelButtonDef* row = Find_Unit_Type_Button(kind);
    // A kind without a type button shows no icon, but Build_Several has already counted the slot,
    // so its place stays blank.
    if (!row) return;
    Control* c = Place(area, row->id, row, slot);
    c->value = kind;
    c->SetNumberText(count);
    Set_Button_Text(c, GetUnitName(kind), code);
}

// The row's slots for the unit u; work: its current work; several: the
// selection holds more than one unit.
void Place_Row(Container* area, K2Object* u, const ButtonPage& row, i32 work, bool several) {
    const bool structure = u->IsStructure() != 0;
    const bool heroPage = row.page == 0 && u->IsHero();
    for (i32 j = 0; j < PAGE_SLOTS; ++j) {
        i32 m = row.buttons[j];
        // A hero's second command is for its second mode only.
        if (heroPage && j == 1 && u->GetHeroMode() != HERO_MODE_SECOND) continue;
        // The row names just the take-off button; a flying unit gets the landing button in the
        // same slot. The swap comes before the ButtonList lookup so that id, row and image belong
        // together.
        if (m == TAKE_OFF_BUTTON && u->TestEffect(0, EFFECT2_FLYING)) m = LANDING_BUTTON;
        // A value of 0 or less is an empty slot. The buttons after it keep their places, because
        // the slot number is the index in the row.
        if (m <= 0 || m >= BUTTON_COUNT) continue;
        const PanelButtonDef* b = &ButtonList[m];
        // Work 9, 11 and 15 leave nothing but the cancel buttons. Work 20 does so for a mobile
        // unit, while a structure in work 20 keeps its whole row.
        const bool onlyCancel = work == 9 || work == 11 || work == 15 || (work == 20 && !structure);
        if (onlyCancel && !Is_Cancel_Button(b)) continue;
        // A research button is left out when the team has the technology, when it is under way or
        // when the map presets it. An empty hook counts as "no", so the button then depends on the
        // presets alone.
        if (Is_Research_Button(b)) {
            const i32 team = u->GetTeam();
            const bool has = Build_Hooks.techCount && Build_Hooks.techCount(team, b->param) > 0;
            const bool running = Build_Hooks.techState && Build_Hooks.techState(team, b->param);
            if (has || running || Panel_MapPresets(team, b->param)) continue;
        }
        // For several units, a button whose parameter the map does not allow to the local team is
        // left out. Buttons with parameter 0 and sub-menu buttons skip this test, and for a single
        // unit it is not made here.
        if (several && b->param && !Is_Sub_Menu_Button(b) &&
            !Panel_MapAllows(Build_Local_Team(), b->param))
            continue;
        Control* c = Place(area, m, b, j);
        Apply_Button_State(u, b, c, work, several, BUTTON_SLOTS[j]);
    }
}

// A loaded transport: its first four cargo kinds, each with its count and
// the unload-one-kind command.
void Place_Cargo(Container* area, K2Object* u) {
    auto* cargo = static_cast<Cargo*>(u->GetCargo());
    if (!cargo) return;
    K2Object* passengers[CARGO_CAPACITY] = {};
    i32 n = 0;
    if (!cargo->GetPassengers(&n, passengers, CARGO_CAPACITY)) return;
    // One entry for each possible passenger, so a full load of different kinds still fits.
    SelectionKind kinds[CARGO_CAPACITY] = {};
    i32 used = 0;
    for (i32 i = 0; i < n; ++i) {
        if (!passengers[i]) continue;
        const i32 id = passengers[i]->ID();
        // The search stops at the kind's entry or at k == used, where a new entry is opened.
        // Passengers of kinds A, B, A give A with 2 and B with 1, in order of first appearance.
        i32 k = 0;
        while (k < used && kinds[k].id != id) ++k;
        if (k == used) kinds[used++].id = id;
        ++kinds[k].count;
    }
    for (i32 k = 0; k < used && k < TYPE_ICON_SLOTS; ++k) {
        const PanelButtonDef* row = Find_Unit_Type_Button(kinds[k].id);
        if (!row) continue;
        // Place_Row has already filled the area, so a command in this slot is removed before the
        // icon takes its place. A kind without a type button leaves that command standing.
        if (Control* old = area->FindChildByTag(0, 0, 0, static_cast<u8>(k)))
            area->RemoveChild(old);
        Control* c = Place(area, row->id, row, k);
        // The type button's own callback is replaced, so a press unloads. Btn_CargoType passes the
        // control's value to the unload order, which is why the value must be the kind's id.
        c->callback = Btn_CargoType;
        c->value = kinds[k].id;
        c->SetNumberText(kinds[k].count);
        Set_Button_Text(c, GetUnitName(kinds[k].id), TEXT_CODE_TYPE_NAME);
    }
}

// Draws the row of a single selected unit and picks the page first. The area stays empty for life
// state 1, for a team the player may not control unless the unit has the panel-showing effect, and
// for a kind without a page group.
void Build_One(Container* area, i32 event) {
    K2Object* u = GetFirstSelected();
    if (!u || u->GetLifeState() == 1) return;
    if (!CanUsePlayerControl(u->GetTeam()) && !u->TestEffect(0, EFFECT2_SHOWS_PANEL)) return;
    const PageGroup* group = GetPageGroup(u->ID());
    if (!group) return;
    i32 work = event;
    // The listed events stand for the work themselves and leave the page alone. For others the
    // unit's work state is read: with event 0 and work 9, a group of two pages goes to page 1, a
    // one-page group or a kind that keeps its page to page 0.
    if (!One_Of(event, {7, 9, 11, 13, 15, 20, 22, 28})) {
        float values[2] = {};
        work = GetWorkState(u, values);
        if (One_Of(work, {7, 9, 11, 13, 15, 28}) || (work == 20 && !u->IsStructure()))
            Battle_Panel.page =
                Panel_KeepsPageWhileWorking(u->ID()) ? 0 : (group->pageCount >= 2 ? 1 : 0);
    }
    // Comes after the choice above and overrides it, so a hero building's page follows its effect
    // bits at each rebuild.
    if (IsHeroBuilding(u->ID())) Battle_Panel.page = u->TestEffect(HERO_BUSY_BITS, 0) ? 1 : 0;
    const ButtonPage& row = Page_Row(group, Battle_Panel.page, u->ID());
    Place_Row(area, u, row, work, false);
    // Must follow Place_Row, because the cargo icons replace commands already in their slots.
    if (Is_Transport(u->ID()) && u->GetCargoSize() > 0) Place_Cargo(area, u);
}

// The group of a selection of several units: the kind's own when there is
// one kind, else the mixed selections' group by whether carriers are among
// them. Kinds and carrier flag through the pointers.
const PageGroup* Several_Group(i32* kinds, bool* carrier) {
    *kinds = 0;
    *carrier = false;
    bool other = false;
    for (const SelectionKind& k : Battle_Panel.summary) {
        if (k.count <= 0) continue;
        ++*kinds;
        (Is_Carrier(k.id) ? *carrier : other) = true;
    }
    if (*kinds == 1) return GetPageGroup(GetFirstSelectedType());
    // Kinds 1101 and 1115 together give 101, 1101 with a kind that is no carrier gives 102, and no
    // carrier at all gives 100.
    return Find_Page_Group(!*carrier ? GROUP_NO_CARRIER : other ? GROUP_MIXED : GROUP_CARRIERS);
}

void Build_Several(Container* area, i32 event) {
    i32 kinds = 0;
    bool carrier = false;
    const PageGroup* group = Several_Group(&kinds, &carrier);
    const i32 first = GetFirstSelectedType();
    // Several units of a kind the page table has no group for show no
    // buttons, as one such unit does; the mixed selections' groups are the
    // table's own and must be there.
    if (!group && kinds == 1) return;
    if (!group)
        Report_System_Error(123517, "set List not EXIST in ResetCommandPanel [%d,%d], id:%d\n",
                            kinds, carrier ? 1 : 0, first);
    // Concerns a uniform selection only. A group with a single page leaves the page as it is,
    // where Build_One would set 0.
    if (kinds == 1 && One_Of(event, {7, 9, 11, 13, 15, 20, 22, 24, 26, 28}) &&
        !Panel_KeepsPageWhileWorking(first))
        Battle_Panel.page = group->pageCount >= 2 ? 1 : Battle_Panel.page;
    K2Object* u = GetFirstSelected();
    if (!u) return;
    // The event is passed as the work, so no unit's work state is read here; the first selected
    // unit stands for the whole selection in the row's rules.
    Place_Row(area, u, Page_Row(group, Battle_Panel.page, first), event, true);
    if (kinds < 2) return;
    i32 slot = 0;
    for (const SelectionKind& k : Battle_Panel.summary) {
        if (slot >= TYPE_ICON_SLOTS) break;
        if (k.count <= 0) continue;
        Place_Type_Icon(area, slot++, k.id, k.count, TEXT_CODE_TYPE_NAME);
    }
}

}  // namespace

// Brings the page back to 0 when the selection's group does not have it: page 3 becomes 0 for a
// two-page group, page 1 stays. The summary is filled first because Several_Group counts the kinds
// from it.
void Panel_FitPage() {
    Panel_FillSummary();
    const i32 selected = GetSelectedCount();
    K2Object* first = GetFirstSelected();
    if (selected == 0 || !first) return;
    i32 kinds = 0;
    bool carrier = false;
    const PageGroup* group =
        selected == 1 ? GetPageGroup(first->ID()) : Several_Group(&kinds, &carrier);
    if (group && (Battle_Panel.page < 0 || Battle_Panel.page >= group->pageCount))
        Battle_Panel.page = 0;
}

void Reset_Battle_Panel(i32 event, const float*) {
    // Events 22, 23 and 30 rebuild the buttons but leave an open balloon text standing.
    if (event != 22 && event != 23 && event != 30) Panel_HideBalloon();
    Container* area = Panel_Controls.buttonArea;
    if (!area) return;
    // Emptied before the selection is looked at, so losing the selection also clears the old
    // buttons.
    Panel_DeleteChildren(area);
    const i32 selected = GetSelectedCount();
    if (selected == 0) return;
    if (selected == 1)
        Build_One(area, event);
    else
        Build_Several(area, event);
}

void Panel_BuildPalette() {
    if (GetSelectedCount() > 0) return;
    // The saved palette page is taken over once, when the flag is still 0. Later calls keep the
    // current page, so paging through the palette is not undone by a rebuild.
    if (!Battle_Panel.palettePageFlag) {
        Battle_Panel.palettePageFlag = 1;
        Battle_Panel.page = Battle_Panel.palettePage;
    }
    Container* info = Panel_Controls.infoArea;
    Panel_DeleteChildren(Panel_Controls.buttonArea);
    Panel_DeleteChildren(info);
    const PageGroup* group = Find_Page_Group(PALETTE_GROUP);
    // An unknown page ends quietly here, unlike in Page_Row, with both areas already emptied.
    if (!info || !group || Battle_Panel.page < 0 || Battle_Panel.page >= group->pageCount) return;
    const ButtonPage& row = group->first[Battle_Panel.page];
    for (i32 j = 0; j < 4; ++j) {
        const i32 m = row.buttons[j];
        if (m <= 0 || m >= BUTTON_COUNT) continue;
        const PanelButtonDef* b = &ButtonList[m];
        const SlotRect& r = PALETTE_SLOTS[j];
        Control* c =
            RegisterButton2Panel(m, b, Panel_Image_Of(b), info, r.x, r.y, r.width, r.height, j);
        Set_Button_Text(c, b->label, TEXT_CODE_PALETTE);
    }
    Panel_RefreshArea(Panel_Controls.buttonArea);
    Panel_RefreshArea(info);
}
