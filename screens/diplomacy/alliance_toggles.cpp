// Panel 66: a check box per other player marks the alliance with him.
// Nothing changes before OK; then one command toggles every alliance whose
// box differs from how the panel found it.
#include "ai/team/team_alliance.h"
#include "control/text/text_tables.h"
#include "screens/diplomacy/diplomacy_panels.h"
#include "screens/diplomacy/row_controls.h"
#include "screens/ingame/ingame_panels.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"
#include "world/map/map_view_hooks.h"

namespace {

constexpr i32 TEXT_ALLIANCE_TITLE = 4830;
constexpr i32 ALLIANCE_ROW_TOP = 40;
constexpr i32 ALLIANCE_ROW_STEP = 18;
constexpr i32 ALLIANCE_ROW_CONTROLS = 5;

// Holds the working state of the boxes. The original flags stay in the diplomacy rows, so OK can
// compare the two and leaving by another way needs no undo.
PlayerRow Alliance_Copy[PLAYER_ROW_MAX];
i32 Alliance_Shown = 0;

}  // namespace

i32 Alliance_OnCheck(const InputEvent*, Control* control, i32 code) {
    if (code != CODE_ACTIVATED && code != CODE_DESELECTED) return 0;
    const i32 k = control->id - ID_FIRST_ROW;
    // CODE_DESELECTED stores 1 and CODE_ACTIVATED stores 0, as in ChatRecipients_OnEvent. An id
    // beyond the rows shown changes nothing.
    if (k >= 0 && k < Alliance_Shown) Alliance_Copy[k].flag = code == CODE_DESELECTED ? 1 : 0;
    return 1;
}

Control* Create_Alliance_Panel(i32) {
    if (!DiplomacyRows_Fill()) return nullptr;
    if (DiplomacyRows_Count() > PLAYER_ROW_MAX) {
        DiplomacyRows_Clear();
        return nullptr;
    }
    const i32 n = Rows_Shown(DiplomacyRows_Count());
    // Room for the frame, two buttons and five controls for each of up to eight rows.
    ControlDesc children[FRAME_CHILD_COUNT + 2 + ALLIANCE_ROW_CONTROLS * DIPLOMACY_ROWS_SHOWN];
    Standard_Frame(children, 0, 0, 370, 320);
    i32 c = FRAME_CHILD_COUNT;
    children[c++] =
        Panel_Button(ID_PANEL_CLOSE, "MSGoBwd", 104, 225, GetErrorMsg(TEXT_DIPLOMACY_BACK));
    children[c++] =
        Panel_Button(ID_PANEL_OK, "MSGoFwd", 238, 225, GetErrorMsg(TEXT_DIPLOMACY_CONFIRM));
    for (i32 k = 0; k < n; ++k) {
        const PlayerRow* r = DiplomacyRows_Get(k);
        const i32 y = ALLIANCE_ROW_TOP + ALLIANCE_ROW_STEP * k;
        children[c++] = Row_Text(170, y, 143, 17, Player_Row_Name(k, r));
        children[c++] = Row_Colour_Box(k, 120, y, r->colour);
        children[c++] = Row_Frame(120, y);
        children[c++] = Row_Frame(80, y);
        children[c++] =
            Row_Check(static_cast<u16>(ID_FIRST_ROW + k), 80, y, r->flag != 0, Alliance_OnCheck);
        // The copy starts equal to the row, so a box that is not touched gives no difference on
        // OK.
        Alliance_Copy[k] = *r;
    }
    Alliance_Shown = n;
    return Build_Row_Panel(TEXT_ALLIANCE_TITLE, children, c);
}

void Flush_Alliance_Panel() {
    if (Close_Panel(Main_Board()) == ID_PANEL_OK) {
        u32 mask = 0;
        for (i32 k = 0; k < Alliance_Shown; ++k) {
            const PlayerRow* r = DiplomacyRows_Get(k);
            // A team must be 0 to 31, since shifting a 32-bit value by more is undefined. Changes
            // for teams 1 and 3 give the mask 2 + 8 = 10.
            if (r && r->flag != Alliance_Copy[k].flag && r->team >= 0 && r->team < 32)
                mask |= 1u << r->team;
        }
        // A box ticked and then unticked cancels out, and without a difference no command is sent.
        if (mask) Issue_Alliance_Change(mask);
    } else {
        ReturnToCallerPanel();
    }
    Alliance_Shown = 0;
    // The rows are cleared last because the comparison above still reads them.
    DiplomacyRows_Clear();
}
