/*
 * Shows the briefing text in a framed list with one OK button, and goes back to the calling panel
 * when it is closed.
 */
#include <iterator>

#include "control/text/text_tables.h"
#include "screens/ingame/game_menus.h"
#include "screens/ingame/ingame_panels.h"
#include "screens/rows/player_rows.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"

namespace {

constexpr i32 TEXT_BRIEFING_TITLE = 4861;

}  // namespace

Control* Create_Briefing_Panel(i32) {
    Panel_Message_Text = Get_Briefing_Text();
    // The parts lie in a fixed order: frame, OK button, then the list, which starts one place
    // after the button.
    ControlDesc children[FRAME_CHILD_COUNT + 1 + TEXT_LIST_CHILD_COUNT];
    Standard_Frame(children, 0, 0, 370, 320);
    children[FRAME_CHILD_COUNT] =
        Panel_Button(ID_PANEL_OK, "MSGoFwd", 166, 225, GetErrorMsg(TEXT_PANEL_OK));
    Text_List_Part(children + FRAME_CHILD_COUNT + 1);
    const ControlDesc root =
        Panel_Root(50, 370, 320, GetErrorMsg(TEXT_BRIEFING_TITLE), children, std::size(children));
    Control* board = Build_Panel(&root, Briefing_FillText);
    if (board) Bind_Hot_Keys(ID_PANEL_OK, SCAN_DIGIT_1, SCAN_ENTER_KEY);
    return board;
}

i32 Flush_Briefing_Panel() {
    const i32 result = Close_Panel(Main_Board());
    // OK and close both return to the caller; another result brings the briefing up again.
    if (result == ID_PANEL_OK || result == ID_PANEL_CLOSE)
        ReturnToCallerPanel();
    else
        ReloadPanel();
    return 1;
}
