// The battle panel's events from the game and the selection, the input it
// takes from the executor, and the command buttons' keyboard shortcuts.
#include "control/command/user_cmd_exec.h"
#include "control/command/user_cmd_hooks.h"
#include "control/panel/battle_panel.h"
#include "control/panel/panel_hooks.h"
#include "control/panel/panel_tables.h"
#include "control/select/player_control.h"
#include "control/select/unit_control.h"
#include "control/select/unit_control_hooks.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "ui/controls/control.h"
#include "units/unit/work_state.h"

namespace {

// 1 while Inform_Battle_Panel runs, so that a control callback entering it again is reported.
i32 InformGuard = 0;

constexpr i32 SOUND_SLOT_PRESS = 101;
constexpr i32 SOUND_SLOT_OTHER = 104;
constexpr i32 FIRST_EVENT = 1;
constexpr i32 LAST_EVENT = 30;
constexpr i32 PALETTE_KEY_PAGES = 40;

struct SlotKey {
    i32 code;
    i32 slot;
};
// Each slot from 0 to 7 has exactly one code; code 31, for example, presses slot 0.
constexpr SlotKey SLOT_KEYS[] = {{14, 7}, {17, 5}, {18, 1}, {19, 4},
                                 {30, 3}, {31, 0}, {32, 6}, {36, 2}};

void Play(i32 sound) {
    if (sound && Unit_Control_Hooks.playSound) Unit_Control_Hooks.playSound(sound);
}

void Refresh_Both() {
    Panel_RefreshArea(Panel_Controls.buttonArea);
    Panel_RefreshArea(Panel_Controls.infoArea);
}

void Rebuild_Info(i32 event, const float* values) {
    InfoArea_Rebuild(event, values);
    Panel_RefreshArea(Panel_Controls.infoArea);
}

void Rebuild_Buttons(i32 event, const float* values) {
    Reset_Battle_Panel(event, values);
    Panel_RefreshArea(Panel_Controls.buttonArea);
}

void Rebuild_Both(i32 event, const float* values) {
    RebuildPanelAreas(event, values);
    Refresh_Both();
}

bool Summary_Empty() {
    return GetFirstSelectedType() == 0;
}

void Selection_Event(const float* values) {
    // The summary is refilled before anything else, so both the empty and the filled path rebuild
    // after it is up to date.
    Panel_FillSummary();
    if (Summary_Empty()) {
        // Nothing selected: the areas are emptied (or show the palette).
        Rebuild_Both(1, values);
        if (Panel_UnitListOn()) Panel_BuildPalette();
        return;
    }
    // The page shown until now is saved before it is set to 0 below. Clearing the flag keeps the
    // next selection event from overwriting the saved page: with page 7 open, palettePage becomes
    // 7 and stays so.
    if (Battle_Panel.palettePageFlag && Panel_UnitListOn()) {
        Battle_Panel.palettePage = Battle_Panel.page;
        Battle_Panel.palettePageFlag = 0;
    }
    Battle_Panel.page = 0;
    Rebuild_Both(1, values);
    K2Object* first = GetFirstSelected();
    // The areas are rebuilt for anyone's unit, but the voice is only for one the local player may
    // command.
    if (first && CanUsePlayerControl(first->GetTeam()) && Panel_Hooks.selectSound)
        Play(Panel_Hooks.selectSound(first));
}

void Work_Progress_Event(i32 event, const float* values) {
    K2Object* first = GetFirstSelected();
    // Work moves the panel to page 1 unless the first selected unit's kind is one that keeps its
    // page. With no first unit the page also becomes 1.
    if (!first || !Panel_KeepsPageWhileWorking(first->ID())) Battle_Panel.page = 1;
    Rebuild_Buttons(event, values);
    Rebuild_Info(event, values);
}

}  // namespace

bool Panel_UnitListOn() {
    return UnitListFlag != 0 || UnitListMode != 0;
}

bool Panel_KeepsPageWhileWorking(i32 defId) {
    switch (defId) {
        case 1109:
        case 1126:
        case 1127:
        case 1129:
        case 1135:
        case 1555:
            return true;
        default:
            return false;
    }
}

void Panel_FillSummary() {
    // Cleared first, so that entries the new selection does not fill cannot keep a kind from the
    // previous one.
    for (SelectionKind& k : Battle_Panel.summary) k = {};
    GetSelectionSummary(Battle_Panel.summary);
}

bool IsHeroBuilding(i32 defId) {
    return defId == 1509 || defId == 1522 || defId == 1547;
}

void ResetInformGuard() {
    InformGuard = 0;
}

// Turns an event number into a page change, a new summary and rebuilds, handing values on
// unchanged. A number outside 1 to 30, or one without a case, does nothing and still gives 1. The
// only 0 comes from event 4 while something is selected.
i32 Battle_Panel_Event(i32 event, const float* values) {
    if (event < FIRST_EVENT || event > LAST_EVENT) return 1;
    switch (event) {
        case 1:
            Selection_Event(values);
            break;
        case 2:
            if (Summary_Empty() && Panel_UnitListOn()) Panel_BuildPalette();
            break;
        case 3:
            Panel_FillSummary();
            if (Panel_UnitListOn()) Panel_BuildPalette();
            Rebuild_Both(event, values);
            break;
        case 4:
            // The palette is for an empty selection, so this event leaves the panel alone and
            // answers 0 when a kind is selected.
            if (!Summary_Empty()) return 0;
            if (Panel_UnitListOn()) Panel_BuildPalette();
            break;
        case 6:
        case 18:
            Rebuild_Info(event, values);
            break;
        case WORKEV_CONSTRUCTION:
        case WORKEV_RESEARCH:
        case WORKEV_UPGRADE:
        case WORKEV_MUTATION:
        case WORKEV_CLONING:
        case 24:
        case WORKEV_STEALING:
        case WORKEV_RECYCLING:
            Work_Progress_Event(event, values);
            break;
        case 8:
        case WORKEV_PRODUCTION:
        case 23:
        case 30:
            Rebuild_Info(event, values);
            Rebuild_Buttons(event, values);
            break;
        case 10:
        case 12:
        case 14:
        case 16:
        case 17:
        case 21:
        case 25:
        case 27:
        case 29:
            Battle_Panel.page = 0;
            Panel_FillSummary();
            Rebuild_Both(event, values);
            break;
        // Like the group above, but the summary is not counted again. DoBuildStruct raises this
        // event through the panelEvent hook after an order or a lack of resources.
        case 19:
            Battle_Panel.page = 0;
            Rebuild_Both(event, values);
            break;
        case WORKEV_CANCEL_ONLY:
            Battle_Panel.page = 1;
            Rebuild_Buttons(event, values);
            break;
        default:
            break;
    }
    return 1;
}

// Passes input to the controls, whose callbacks may ask for rebuilds through Panel_After_Press,
// and then carries out the requests. Rebuilding only after HandleEvent has returned keeps the
// controls in place while they are still handling the input.
i32 Inform_Battle_Panel(const InputEvent* event, i32 code) {
    if (InformGuard)
        Report_System_Error(213434, "Already in Inform_Battle_Panel, event[%d]\n",
                            event ? event->kind : 0);
    InformGuard = 1;
    // Code 100 reaches the controls as 0; other codes pass unchanged.
    if (Panel_Controls.upper) Panel_Controls.upper->HandleEvent(event, code == 100 ? 0 : code);
    // Taken before the flags are cleared, because both rebuilds share pendingEvent and it may only
    // be reset after the second. An event noted without either flag stays for a later call.
    const bool any = Battle_Panel.rebuildButtons || Battle_Panel.rebuildInfo;
    if (Battle_Panel.rebuildButtons) {
        Reset_Battle_Panel(Battle_Panel.pendingEvent, nullptr);
        Battle_Panel.rebuildButtons = 0;
        Panel_RefreshArea(Panel_Controls.buttonArea);
    }
    if (Battle_Panel.rebuildInfo) {
        InfoArea_Rebuild(Battle_Panel.pendingEvent, nullptr);
        Battle_Panel.rebuildInfo = 0;
        Panel_RefreshArea(Panel_Controls.infoArea);
    }
    if (any) Battle_Panel.pendingEvent = 0;
    InformGuard = 0;
    return 1;
}

// Presses a command button from the keyboard: the code gives a slot, the slot gives the button
// with that tag, and its callback is called directly. This path does not pass through
// Inform_Battle_Panel, so it does the rebuilds itself.
void Panel_PressSlotKey(i32 userCode) {
    i32 slot = -1;
    for (const SlotKey& k : SLOT_KEYS)
        if (k.code == userCode) slot = k.slot;
    K2Object* u = GetFirstSelected();
    if (slot < 0 || !u || !Panel_Controls.buttonArea) return;
    // A unit the player may not command still takes the key when its effect bit shows its buttons.
    if (!CanUsePlayerControl(u->GetTeam()) && !u->TestEffect(0, EFFECT2_SHOWS_PANEL)) return;
    if (!GetPageGroup(u->ID())) return;
    Control* button = Panel_Controls.buttonArea->FirstChild();
    // Corner labels share the slots' tags; they are no buttons.
    while (button && (button->tag != slot || button->type == CT_CONTAINER)) button = button->next;
    if (!button) return;
    // Played before the disabled test, so that a disabled button still answers with a sound.
    Play(button->state == STATE_NORMAL ? SOUND_SLOT_PRESS : SOUND_SLOT_OTHER);
    if (button->state == STATE_DISABLED) return;
    InputEvent press;
    press.kind = IK_KEY;
    // A callback that returns 0 ends the press here, and whatever it noted in Battle_Panel stays
    // pending.
    if (!button->callback || !button->callback(&press, button, CODE_ACTIVATED)) return;
    // The event is copied before the fields are cleared. Clearing both flags keeps
    // Inform_Battle_Panel from repeating the work, since both areas are rebuilt here whatever the
    // callback asked for.
    const i32 event = Battle_Panel.pendingEvent;
    Battle_Panel.rebuildButtons = Battle_Panel.rebuildInfo = 0;
    Battle_Panel.pendingEvent = 0;
    Rebuild_Buttons(event, nullptr);
    Rebuild_Info(event, nullptr);
}

// With units selected the step goes to the scroll hooks, as 8 for a negative step and 9 for a
// positive one. With nothing selected it turns the palette's pages instead.
void Panel_ScrollPage(i32 step) {
    if (!Panel_UnitListOn()) return;
    if (GetSelectedCount() > 0) {
        if (step == 0) return;
        if (User_Cmd_Hooks.keyScroll) User_Cmd_Hooks.keyScroll(step < 0 ? 8 : 9);
        if (User_Cmd_Hooks.checkScrollStart) User_Cmd_Hooks.checkScrollStart();
        return;
    }
    // Wraps at both ends: page 0 with step -1 gives 39, and page 39 with step 1 gives 0.
    i32 page = Battle_Panel.page + step;
    if (page < 0) page = PALETTE_KEY_PAGES - 1;
    if (page >= PALETTE_KEY_PAGES) page = 0;
    Battle_Panel.page = page;
    Battle_Panel_Event(4, nullptr);
}
