// Panel 61: to whom the player's chat lines go: everybody, his allies, or
// the players he ticks. The mode and the ticks take effect on OK only.
#include "control/text/text_tables.h"
#include "screens/diplomacy/diplomacy_panels.h"
#include "screens/diplomacy/row_controls.h"
#include "screens/ingame/ingame_panels.h"
#include "screens/options/option_records.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"
#include "world/map/map_view_hooks.h"

namespace {

constexpr i32 TEXT_RECIPIENTS_TITLE = 4840;
constexpr i32 RECIPIENT_ROW_TOP = 104;
constexpr i32 RECIPIENT_ROW_STEP = 18;
// Eight rows at this step stay above the button strip.
constexpr i32 RECIPIENT_ROW_TIGHT = 14;
constexpr i32 RECIPIENT_ROW_CONTROLS = 3;
constexpr i32 CHAT_MODE_COUNT = 3;
// These button ids also serve as the chat mode values: the handler stores the id, and the panel
// compares it with the current mode.
constexpr u16 CHAT_MODE_IDS[CHAT_MODE_COUNT] = {ID_CHAT_ALL, ID_CHAT_ALLIES, ID_CHAT_SELECTED};
constexpr i32 CHAT_MODE_TEXTS[CHAT_MODE_COUNT] = {4842, 4843, 4844};
constexpr std::intptr_t CHAT_MODE_CHOSEN = 1;

// Ticks are collected here and written back to the recipient rows on OK.
PlayerRow Recipient_Copy[PLAYER_ROW_MAX];
i32 Recipients_Shown = 0;
i32 Working_Chat_Mode = CHAT_TO_ALL;

}  // namespace

i32 ChatRecipients_OnEvent(const InputEvent*, Control* control, i32 code) {
    if (code != CODE_ACTIVATED && code != CODE_DESELECTED) return 0;
    const u16 id = control->id;
    if (id >= ID_CHAT_ALL && id <= ID_CHAT_SELECTED) {
        // Only the activation of a mode button sets the mode; the deselection of another one is
        // accepted without effect, so it cannot overwrite the new choice.
        if (code == CODE_ACTIVATED) Working_Chat_Mode = id;
        return 1;
    }
    const i32 k = id - ID_FIRST_ROW;
    if (k >= 0 && k < Recipients_Shown) Recipient_Copy[k].flag = code == CODE_DESELECTED ? 1 : 0;
    return 1;
}

Control* Create_Chat_Recipients_Panel(i32) {
    if (!RecipientRows_Fill()) return nullptr;
    // Starts from the mode in force, so pressing OK without a change keeps it.
    Working_Chat_Mode = Get_Chat_Mode();
    ControlDesc radios[CHAT_MODE_COUNT];
    // Beyond the frame there are two buttons and the radio group, a text and a frame for each
    // mode, and three controls for each row.
    ControlDesc children[FRAME_CHILD_COUNT + 3 + 2 * CHAT_MODE_COUNT +
                         RECIPIENT_ROW_CONTROLS * DIPLOMACY_ROWS_SHOWN];
    Standard_Frame(children, 0, 0, 370, 320);
    i32 c = FRAME_CHILD_COUNT;
    children[c++] =
        Panel_Button(ID_PANEL_CLOSE, "MSGoBwd", 104, 225, GetErrorMsg(TEXT_DIPLOMACY_BACK));
    children[c++] =
        Panel_Button(ID_PANEL_OK, "MSGoFwd", 238, 225, GetErrorMsg(TEXT_DIPLOMACY_CONFIRM));
    for (i32 m = 0; m < CHAT_MODE_COUNT; ++m) {
        radios[m] = Row_Radio(CHAT_MODE_IDS[m], 0, 18 * m, ChatRecipients_OnEvent);
        // The label of a radio button carries the mark that it is the chosen one when the panel
        // opens.
        if (CHAT_MODE_IDS[m] == Working_Chat_Mode) radios[m].label = Label_Code(CHAT_MODE_CHOSEN);
    }
    children[c++] = Row_Group(ID_ROW_GROUP, 60, 50, 32, 54, radios, CHAT_MODE_COUNT);
    for (i32 m = 0; m < CHAT_MODE_COUNT; ++m) {
        // The radio buttons are placed relative to their group, whose top is 50, so the texts and
        // frames add 50 to reach the same lines.
        children[c++] = Row_Text(100, 50 + 18 * m, 213, 17, GetErrorMsg(CHAT_MODE_TEXTS[m]));
        children[c++] = Row_Frame(60, 50 + 18 * m);
    }
    const i32 n = Rows_Shown(RecipientRows_Count());
    // Eight rows at a step of 18 would put the last at 104 + 126 = 230, below the buttons' top at
    // 225. At 14 the last starts at 202 and its text ends at 219.
    const i32 step = Row_Step(n, RECIPIENT_ROW_STEP, RECIPIENT_ROW_TIGHT);
    for (i32 k = 0; k < n; ++k) {
        const PlayerRow* r = RecipientRows_Get(k);
        const i32 y = RECIPIENT_ROW_TOP + step * k;
        children[c++] = Row_Text(140, y, 173, 17, Player_Row_Name(k, r));
        children[c++] = Row_Frame(100, y);
        children[c++] = Row_Check(static_cast<u16>(ID_FIRST_ROW + k), 100, y, r->flag != 0,
                                  ChatRecipients_OnEvent);
        Recipient_Copy[k] = *r;
    }
    // Set once the copies are filled, this is the bound for both the event handler and the flush.
    Recipients_Shown = n;
    return Build_Row_Panel(TEXT_RECIPIENTS_TITLE, children, c);
}

void Flush_Chat_Recipients_Panel() {
    const i32 result = Close_Panel(Main_Board());
    if (result == ID_PANEL_OK) {
        SetNextPanel(PANEL_DIPLOMACY_HUB, 0);
        Set_Chat_Mode(Working_Chat_Mode);
        for (i32 k = 0; k < Recipients_Shown; ++k) {
            const PlayerRow* r = RecipientRows_Get(k);
            // Only rows whose tick differs are written back.
            if (r && r->flag != Recipient_Copy[k].flag)
                RecipientRows_SetChecked(k, Recipient_Copy[k].flag);
        }
    } else if (result == ID_PANEL_CLOSE) {
        ReturnToCallerPanel();
    } else {
        ReloadPanel();
    }
    // Done for each way of leaving, so a late event finds no row to change. The commit follows the
    // write-back above, which is what makes the new ticks part of it.
    Recipients_Shown = 0;
    RecipientRows_Commit();
}
