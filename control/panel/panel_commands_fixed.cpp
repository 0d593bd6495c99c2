// The three fixed buttons, leaving the game, the unit palette and the
// sub-menus: screens, the placement tool and panel pages.
#include "control/panel/battle_panel.h"
#include "control/panel/panel_cmd_hooks.h"
#include "control/panel/panel_commands.h"
#include "control/panel/panel_commands_internal.h"
#include "control/panel/panel_tables.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"

namespace {

constexpr i32 SCREEN_CHAT = 60;
constexpr i32 SCREEN_DIPLOMACY = 76;
// Btn_SubMenu refuses lower ids and answers 0 for them instead of 1.
constexpr i32 FIRST_SUB_MENU_BUTTON = 12;

// The sub-menu buttons by the page they open: the weapon lists and first
// build lists, the armour lists and second build lists, the third build
// lists.
constexpr i32 SUB_MENUS_PAGE_2[] = {34,  52,  70,  88,  106, 124, 145, 160, 178,
                                    196, 214, 232, 250, 268, 286, 310, 328, 346,
                                    364, 382, 400, 418, 516, 611, 624, 1077};
constexpr i32 SUB_MENUS_PAGE_3[] = {40,  58,  76,  94,  112, 130, 152, 166, 184,
                                    202, 220, 238, 256, 274, 292, 316, 334, 352,
                                    370, 388, 406, 424, 522, 617, 629, 1083};
constexpr i32 SUB_MENUS_PAGE_4[] = {528, 636};

// The length is deduced from the array, so a list can grow without a count to keep in step.
template <std::size_t N>
bool In_List(const i32 (&list)[N], i32 id) {
    for (i32 v : list)
        if (v == id) return true;
    return false;
}

}  // namespace

i32 Btn_GameMenu(const InputEvent*, Control*, i32 code) {
    if (code == CODE_ACTIVATED && Panel_Cmd_Hooks.openGameMenu) Panel_Cmd_Hooks.openGameMenu();
    return 1;
}

i32 Btn_Chat(const InputEvent*, Control*, i32 code) {
    if (code == CODE_ACTIVATED) SetNextPanel(SCREEN_CHAT, 0);
    return 1;
}

// Does nothing outside a network game or while the alliances are locked. An empty lock hook counts
// as not locked.
i32 Btn_Alliance(const InputEvent*, Control*, i32 code) {
    if (code != CODE_ACTIVATED || !Is_Network_Game()) return 1;
    if (Panel_Cmd_Hooks.localAllianceLocked && Panel_Cmd_Hooks.localAllianceLocked()) return 1;
    SetNextPanel(SCREEN_DIPLOMACY, 0);
    return 1;
}

// Sets the loop state and nothing else, and only while something is selected.
i32 Btn_LeaveGame(const InputEvent*, Control*, i32 code) {
    if (code == CODE_ACTIVATED && GetSelectedCount() != 0) GameLoopState = LOOP_BATTLE_OVER;
    return 1;
}

i32 Btn_Palette(const InputEvent*, Control* control, i32 code) {
    if (code != CODE_ACTIVATED) return 1;
    // The unit type is looked up from the control's id, not from its value as the order buttons
    // do.
    if (Panel_Cmd_Hooks.setPlacementUnitType)
        Panel_Cmd_Hooks.setPlacementUnitType(Palette_Unit_Of(control->id));
    return 1;
}

i32 Btn_SubMenu(const InputEvent*, Control* control, i32 code) {
    if (code != CODE_ACTIVATED) return 1;
    const i32 id = control->id;
    if (id < FIRST_SUB_MENU_BUTTON || id >= BUTTON_COUNT) return 0;
    // Called for its checks alone: with nothing selected the press ends here, and the unit itself
    // is not used.
    if (!Panel_First_Unit(SITE_SUB_MENU)) return 1;
    // Pages count from 0, so 2 is the group's third page. Button 34 gives 2, 40 gives 3 and 528
    // gives 4; an id in none of the lists keeps the current page.
    const i32 page = In_List(SUB_MENUS_PAGE_2, id)   ? 2
                     : In_List(SUB_MENUS_PAGE_3, id) ? 3
                     : In_List(SUB_MENUS_PAGE_4, id) ? 4
                                                     : KEEP;
    // The button flag is raised even when the page is kept, and the pending event is left as it
    // was.
    Panel_After_Press(page, true, false, KEEP);
    return 1;
}
