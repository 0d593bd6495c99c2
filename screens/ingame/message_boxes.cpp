/*
 * Shows one message with an OK button and then returns to the caller. The text comes from the
 * panel manager's pending error text. During a battle the error box is a tall framed panel whose
 * list is filled through Panel_Message_Text; outside one it is a small popup as wide as its
 * message needs. The notice box uses the pending text as its title instead.
 */
#include "screens/ingame/message_boxes.h"

#include "control/orders/map_clicks.h"
#include "control/text/text_tables.h"
#include "core/shell/game_state.h"
#include "screens/campaign/mission_lines.h"
#include "screens/ingame/ingame_panels.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/panel_manager.h"
#include "ui/text/text_measure.h"

namespace {

constexpr i32 POPUP_SCREEN_WIDTH = 800;
constexpr i32 POPUP_Y = 246;
constexpr i32 POPUP_HEIGHT = 108;
constexpr i32 POPUP_MARGIN = 40;
// Only states 1 and 2 draw frame 1; the other seven draw frame 0.
constexpr u8 POPUP_OK_STATE_MAP[STATE_MAP_SIZE] = {0, 1, 1, 0, 0, 0, 0, 0, 0};
constexpr char ERROR_BOX_TITLE[] = "ERROR";
constexpr char ERROR_BOX_BLANK_LABEL[] = " ";

Control* In_Battle_Error_Box() {
    ControlDesc children[FRAME_CHILD_COUNT + 1 + TEXT_LIST_CHILD_COUNT];
    Standard_Frame(children, 0, 0, 370, 320);
    children[FRAME_CHILD_COUNT] =
        Panel_Button(ID_PANEL_OK, "MSGoFwd", 166, 225, GetErrorMsg(TEXT_PANEL_OK));
    Text_List_Part(children + FRAME_CHILD_COUNT + 1);
    const ControlDesc root =
        Panel_Root(50, 370, 320, ERROR_BOX_TITLE, children, std::size(children));
    return Build_Panel(&root, Briefing_FillText);
}

Control* Popup_Error_Box(const char* message) {
    // The margin is added here and taken off again for the text control. A message 300 pixels wide
    // gives w = 340 and a text width of 340 - 40 = 300, starting at x = 20, so 20 pixels stay free
    // on each side.
    const i32 w = Error_Box_Width(Font_StringWidth(MenuFont, message));
    ControlDesc text = Plain_Desc(0, CT_CONTROL, PT_TEXT, 20, 36, w - POPUP_MARGIN, 17);
    text.loaded = &MenuFont;
    text.colours = Panel_Text_Block();
    text.label = message;
    ControlDesc close = Shape_Desc(ID_PANEL_CLOSE, CT_PUSH_BUTTON, "mjeexit", w - 21, 5, 16, 14);
    close.stateMap = CHOICE_STATE_MAP;
    close.label = ERROR_BOX_BLANK_LABEL;
    close.callback = Default_Button_Callback;
    // Half the 26-pixel button is subtracted from the middle, so OK stays centred at any width.
    ControlDesc ok = Shape_Desc(ID_PANEL_OK, CT_PUSH_BUTTON, "mjscok", w / 2 - 13, 68, 26, 26);
    ok.stateMap = POPUP_OK_STATE_MAP;
    ok.label = ERROR_BOX_BLANK_LABEL;
    ok.callback = Default_Button_Callback;
    const ControlDesc children[] = {text, close, ok};
    // Centres the popup: with w = 340 its x is (800 - 340) / 2 = 230. The split flag sits above
    // bit 15 of the width, which leaves the lower bits free for w.
    ControlDesc root =
        Shape_Desc(ID_PANEL_ROOT, CT_CONTAINER, "mjepop", (POPUP_SCREEN_WIDTH - w) / 2, POPUP_Y,
                   w | PANEL_SPLIT_CORNERS, POPUP_HEIGHT);
    root.childCount = std::size(children);
    root.children = children;
    return Build_Panel(&root, nullptr);
}

}  // namespace

i32 Error_Box_Width(i32 textWidth) {
    const i32 w = textWidth + POPUP_MARGIN;
    if (w < ERROR_BOX_NARROW) return ERROR_BOX_NARROW_WIDTH;
    // A text of 760 pixels already reaches the limit (760 + 40 = 800). The cap keeps the popup's x
    // from going negative.
    if (w >= ERROR_BOX_MAX_WIDTH) return ERROR_BOX_MAX_WIDTH;
    return w;
}

Control* Create_Error_Message_Panel(i32) {
    const char* pending = PanelManager.pendingErrorText;
    const char* message = pending ? pending : NO_ERROR_MESSAGE;
    // Must be set before the board is built, because Briefing_FillText reads it as the in-battle
    // box's init callback.
    Panel_Message_Text = message;
    Control* board = battleRunning ? In_Battle_Error_Box() : Popup_Error_Box(message);
    if (!board) return nullptr;
    // Cleared only after a successful build, so a failed attempt keeps the message pending. Only
    // the pointer is dropped; the board was made from the local copy of it.
    PanelManager.pendingErrorText = nullptr;
    Bind_Hot_Keys(ID_PANEL_OK, SCAN_DIGIT_1, SCAN_ENTER_KEY);
    return board;
}

Control* Create_Notice_Message_Panel(i32) {
    const char* pending = PanelManager.pendingErrorText;
    ControlDesc children[FRAME_CHILD_COUNT + 1];
    Standard_Frame(children, 0, 0, 260, 130);
    children[FRAME_CHILD_COUNT] =
        Panel_Button(ID_PANEL_OK, "MSGoFwd", 116, 35, GetErrorMsg(TEXT_PANEL_OK));
    const ControlDesc root =
        Panel_Root(143, 260, 130, pending ? pending : GetErrorMsg(TEXT_NOTICE_TITLE), children,
                   std::size(children));
    Control* board = Build_Panel(&root, nullptr);
    if (board) Bind_Hot_Keys(ID_PANEL_OK, SCAN_DIGIT_1, SCAN_ENTER_KEY);
    return board;
}

i32 Flush_Message_Box_Panel() {
    // The result is ignored: whichever button closed the box, the way back is the same.
    Close_Panel(Main_Board());
    ReturnToCallerPanel();
    UpdateCommandCursor();
    return 1;
}
