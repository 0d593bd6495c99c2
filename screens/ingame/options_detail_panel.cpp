/*
 * The second options page, with a single check box for the light effects. Opening it reads the
 * game options into Ingame_Options_Detail, and the init callback sets the check box from that
 * copy. Each click writes the new state back into the copy, and the flush hands the copy on only
 * when the player confirmed. Leaving by the back button therefore changes nothing outside the
 * copy.
 */
#include <iterator>

#include "control/text/text_tables.h"
#include "screens/ingame/ingame_options.h"
#include "screens/ingame/ingame_panels.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/panel_manager.h"

namespace {

constexpr i32 TEXT_DETAIL_TITLE = 4105;
constexpr i32 TEXT_APPLY = 4002;
constexpr i32 TEXT_LIGHT_EFFECTS = 4132;
// Frames of the check box by its state: unchecked, pressed, -, checked,
// pressed while checked.
constexpr u8 CHECK_STATE_MAP[STATE_MAP_SIZE] = {0, 1, 0, 1, 0, 0, 0, 0, 0};

}  // namespace

GameOptions Ingame_Options_Detail = {};

Control* Create_Options_Detail_Panel(i32) {
    // The copy is read afresh on every opening, so a change abandoned earlier does not reappear.
    // Without the options no panel is built.
    if (!Options_GetGame(&Ingame_Options_Detail)) return nullptr;
    // The five extra places are the two buttons, the label, the box and its mark.
    ControlDesc children[FRAME_CHILD_COUNT + 5];
    Standard_Frame(children, 0, 0, 370, 320);
    i32 n = FRAME_CHILD_COUNT;
    children[n++] =
        Panel_Button(ID_OPTIONS_CANCEL, "MSGoBwd", 104, 225, GetErrorMsg(TEXT_OPTIONS_BACK));
    children[n++] = Panel_Button(ID_OPTIONS_CONFIRM, "MSGoFwd", 238, 225, GetErrorMsg(TEXT_APPLY));
    ControlDesc text = Plain_Desc(0, CT_CONTROL, PT_TEXT, 113, 81, 210, 20);
    text.loaded = &MenuFont;
    text.colours = Panel_Text_Block();
    text.label = GetErrorMsg(TEXT_LIGHT_EFFECTS);
    children[n++] = text;
    // The empty box and the mark are separate controls at the same spot. Only the mark has an id
    // and a callback, so it alone holds the state.
    children[n++] = Shape_Desc(0, CT_CONTROL, "MChkBox", 71, 78, SIZE_FROM_SHAPE, 0);
    ControlDesc check =
        Shape_Desc(ID_LIGHT_CHECK, CT_CHECK_BUTTON, "MChkMark", 71, 78, SIZE_FROM_SHAPE, 0);
    check.stateMap = CHECK_STATE_MAP;
    check.callback = MoreOptions_OnCheck;
    children[n++] = check;
    const ControlDesc root = Panel_Root(50, 370, 320, GetErrorMsg(TEXT_DETAIL_TITLE), children, n);
    Control* board = Build_Panel(&root, MoreOptions_InitChecks);
    if (!board) return nullptr;
    Bind_Hot_Keys(ID_OPTIONS_CANCEL, SCAN_DIGIT_1, SCAN_ESCAPE);
    Bind_Hot_Keys(ID_OPTIONS_CONFIRM, SCAN_DIGIT_1 + 1, SCAN_ENTER_KEY);
    return board;
}

i32 MoreOptions_InitChecks(const ControlDesc*, Control* board) {
    Control* root = Panel_Root_Of(board);
    if (!root || root->type != CT_CONTAINER) return 0;
    // A missing child or one of another type gives null here; the check box is then left alone and
    // the init still succeeds.
    auto* check = dynamic_cast<StateButton*>(root->FindChildById(ID_LIGHT_CHECK));
    if (check) {
        // Any nonzero option value shows as checked. The index is written directly, so UpdateFrame
        // must follow to bring the picture into line with it.
        check->stateIndex =
            static_cast<i8>(Ingame_Options_Detail.lightEffects ? FLAG_ON : FLAG_OFF);
        check->UpdateFrame();
    }
    return 1;
}

i32 MoreOptions_OnCheck(const InputEvent*, Control* control, i32 code) {
    // Ticking and unticking arrive as different codes and both must be taken; other events are
    // refused with 0.
    if (code != CODE_ACTIVATED && code != CODE_DESELECTED) return 0;
    if (auto* check = dynamic_cast<StateButton*>(control))
        Ingame_Options_Detail.lightEffects = static_cast<u8>(check->stateIndex);
    return 1;
}

i32 Flush_Options_Detail_Panel() {
    const i32 result = Close_Panel(Main_Board());
    // Both options panels name themselves as the caller when they open this page, so this leads
    // back to the right one, whatever the result.
    ReturnToCallerPanel();
    if (result == ID_OPTIONS_CONFIRM) Options_SetFlags(&Ingame_Options_Detail);
    return 1;
}
