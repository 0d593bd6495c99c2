/*
 * Runs the two panels of a network wait. Panel 70 lists the silent machines and counts down; its
 * OK button starts the drop vote and leads to panel 77, which repeats the vote until it is
 * complete or its time is up. Each timer first looks whether everybody answers again, and then
 * ends the wait without a drop. The panels share Silent_List, the link state and Drop_Budget,
 * through which panel 70 hands its remaining time to panel 77. Each creation sets a start flag,
 * and the next timer call stamps the clocks.
 */
#include "screens/ingame/wait_panels.h"

#include <cstdio>
#include <iterator>
#include <mutex>

#include "control/message/message_lines.h"
#include "control/orders/map_clicks.h"
#include "control/panel/battle_panel.h"
#include "control/text/text_tables.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "engine/base/engine_clock.h"
#include "engine/display/display_state.h"
#include "engine/text/font.h"
#include "netgame/end/online_calls.h"
#include "netgame/session/net_session.h"
#include "netgame/vote/drop_vote.h"
#include "platform/clock.h"
#include "screens/ingame/ingame_panels.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"
#include "ui/panel/panel_manager.h"
#include "world/map/map_view_hooks.h"

// Held in code page 949.
const char* const WAIT_NOTICE_KOREAN[WAIT_NOTICE_KOREAN_LINES] = {
    "\xC0\xA7\xBF\xA1 \xB8\xED\xBD\xC3\xB5\xC8 \xC4\xC4\xC7\xBB\xC5\xCD\xBF\xCD "
    "\xBF\xAC\xB0\xE1\xC0\xCC",
    "\xC1\xDF\xB4\xDC\xB5\xC7\xBE\xFA\xB0\xC5\xB3\xAA \xB5\xA5\xC0\xCC\xC5\xCD \xC0\xFC\xBC\xDB "
    "\xC1\xD8\xBA\xF1\xB0\xA1",
    "\xB5\xC7\xC1\xF6 \xBE\xCA\xBE\xC6 \xB4\xEB\xB1\xE2 \xBB\xF3\xC5\xC2\xB0\xA1 "
    "\xBD\xC3\xC0\xDB\xB5\xC7\xBE\xFA",
    "\xBD\xC0\xB4\xCF\xB4\xD9. 60\xC3\xCA \xB3\xBB\xB7\xCE \xBF\xAC\xB0\xE1\xC0\xCC "
    "\xBA\xB9\xB1\xB8",
    "\xB5\xC7\xC1\xF6 \xBE\xCA\xC0\xBB\xBD\xC3 \xC0\xA7\xBF\xA1 \xB8\xED\xBD\xC3\xB5\xC8 "
    "\xC4\xC4\xC7\xBB\xC5\xCD\xBF\xCD\xC0\xC7",
    "\xBF\xAC\xB0\xE1\xC0\xCC \xC0\xDA\xB5\xBF \xC7\xD8\xC1\xA6\xB5\xCB\xB4\xCF\xB4\xD9. "
    "\xB8\xB8\xBE\xE0 \xC1\xF6\xB1\xDD ",
    "\xB0\xF0\xB9\xD9\xB7\xCE \xBF\xAC\xB0\xE1\xC0\xBB \xC7\xD8\xC1\xA6\xC7\xCF\xB0\xED "
    "\xB0\xD4\xC0\xD3\xC0\xBB \xC1\xF8\xC7\xE0",
    "\xC7\xCF\xBD\xC3\xB7\xC1\xB8\xE9 \xBE\xC6\xB7\xA1 \xB9\xF6\xC6\xB0\xC0\xBB "
    "\xB4\xA9\xB8\xA3\xBD\xCA\xBD\xC3\xBF\xC0.",
};

// Held in code page 1252 (its typographic apostrophe is 0x92).
const char* const WAIT_NOTICE_ENGLISH[WAIT_NOTICE_ENGLISH_LINES] = {
    "The user's line above has not",
    "been connected with other users",
    "(or is waiting for data from",
    "other users) due to bad electrical",
    "transmission data.",
    "If it is not recovered in 60 seconds,",
    "the user\x92s line above will be",
    "disconnected automatically.",
    "If you are willing to disconnect",
    "with that user, please enter the",
    "button below.  The game will be",
    "continued.",
};

namespace {

constexpr char WAIT_PANEL_TEXT[] = "Wait\n";
constexpr i32 TITLE_SIZE = 320;

// Holds the state except for LINK_WAIT_ENDED, which is kept in LostPeerWaitEnded.
i32 Link_State_Rest = LINK_NORMAL;
// Counted in frames, not seconds. Panel 70 rewrites it as its countdown runs and panel 77 spends
// it.
i32 Drop_Budget = DROP_NOTICE_FIRST_BUDGET;

// The clocks of both panels and their start flags.
struct WaitClocks {
    // The countdown stamp stays put for the whole wait, while refresh and title are stamped anew
    // each time they fall due.
    ClockStamp countdown{}, refresh{}, title{};
    bool start = true;
};
WaitClocks Wait70;
struct NoticeClocks {
    ClockStamp budget{}, resend{}, title{};
    bool start = true;
};
NoticeClocks Wait77;

// Static, so the text given to SetLabel is still there after Show_Title returns.
char Title_Text[TITLE_SIZE];

i32 Since(const ClockStamp& s) {
    return Timer_Frames_Since(s.seconds, s.frame);
}

// Never gives 0, because the timers divide by it.
i32 Fps() {
    const u32 fps = Get_Frame_Rate();
    return fps ? static_cast<i32>(fps) : 1;
}

bool Board_Closing(Control* board) {
    return !board || board->GetRoot()->state == STATE_CLOSED;
}

// The result is set before the state, so whatever reacts to the closing finds no choice made.
void Close_Board(Control* board) {
    Control* root = board->GetRoot();
    root->result = RESULT_NO_CHOICE;
    root->Refresh();
    root->SetState(STATE_CLOSED, CODE_CLOSED);
}

// The lock is recursive, so a caller that already holds it can come here without blocking itself.
void Clear_Lost_Flag() {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    Net_Session.lost = 0;
}

void Show_Title(Control* board, i32 seconds) {
    Control* root = Panel_Root_Of(board);
    if (!root) return;
    std::snprintf(Title_Text, sizeof Title_Text, "%s ( %d )", GetErrorMsg(TEXT_WAIT_TITLE),
                  seconds);
    root->SetLabel(Title_Text);
    root->Invalidate();
}

void Add_Line(Control* list, const char* text) {
    List_AddTextLine(list, text, PANEL_LIST_MARGIN, 0, MenuFont, Panel_Text_Block(), nullptr,
                     nullptr, CT_CONTROL);
}

// Machines_FindSilent gives 0 when somebody is silent, and only then are lines added; otherwise
// the list is left empty. The old lines go first, so a refresh does not double them. Returns 0
// only when the board has no list.
i32 Fill_Wait_List(Control* board) {
    Control* root = Panel_Root_Of(board);
    Control* list = root ? root->FindChildById(ID_PANEL_LIST) : nullptr;
    auto* container = dynamic_cast<Container*>(list);
    if (!container) return 0;
    Panel_DeleteChildren(container);
    i32 count = 0;
    i32 silent[DROP_SLOTS];
    if (!Machines_FindSilent(timeGetTime(), &count, silent)) {
        Silent_List.count = count;
        for (i32 k = 0; k < DROP_SLOTS; ++k) Silent_List.machines[k] = silent[k];
        const GameInfoManager* g = GetGameInfoManager();
        for (i32 k = 0; k < count; ++k) {
            const i32 n = silent[k];
            // A machine number out of range or a missing team gives an empty line instead of a bad
            // index.
            const Team* t = g && n >= 0 && n < MAX_TEAMS ? g->teams[n] : nullptr;
            Add_Line(list, t ? t->PlayerName() : "");
        }
        Add_Line(list, "");
        if (Get_Code_Page() == WAIT_KOREAN_CODE_PAGE)
            for (const char* line : WAIT_NOTICE_KOREAN) Add_Line(list, line);
        else
            for (const char* line : WAIT_NOTICE_ENGLISH) Add_Line(list, line);
    }
    // Reached on every refill, so the periodic refresh of panel 70 calls it again as well.
    Drop_Vote_Start();
    return 1;
}

i32 Init_Callback(const ControlDesc*, Control* board) {
    return DisconnectWait_Init(board);
}

// Every machine answers again: the wait ends with nobody dropped.
void End_Without_Drop(Control* board) {
    Drop_Vote_Clear();
    Clear_Lost_Flag();
    // An ended wait is left standing, because a later recovery must not wipe out the fact that
    // players were dropped while the service was silent.
    if (Online_Link_State() != LINK_WAIT_ENDED) Set_Online_Link_State(LINK_NORMAL);
    Close_Board(board);
}

// Also brings the shared Silent_List up to date, so each timer turn that asks this renews the
// list.
bool Nobody_Silent() {
    return Machines_FindSilent(timeGetTime(), &Silent_List.count, Silent_List.machines) != 0;
}

Control* Drop_Notice_Board() {
    ControlDesc children[FRAME_CHILD_COUNT + 1];
    Standard_Frame(children, 0, 0, 432, 130);
    // Static because the description keeps only a pointer to the text.
    static char line[TITLE_SIZE];
    std::snprintf(line, sizeof line, "%s %s", GetErrorMsg(TEXT_DROP_NOTICE_A),
                  GetErrorMsg(TEXT_DROP_NOTICE_B));
    ControlDesc text = Plain_Desc(0, CT_CONTROL, PT_TEXT, 40, 35, 333, 28);
    text.loaded = &MenuFont;
    text.colours = Panel_Text_Block();
    text.param = 2;
    text.label = line;
    children[FRAME_CHILD_COUNT] = text;
    const ControlDesc root =
        Panel_Root(135, 432, 130, GetErrorMsg(TEXT_WAIT_TITLE), children, std::size(children));
    if (battleRunning) return Init_Menu_Board(&root, nullptr, WaitDialog2_OnTimer);
    // Outside a battle the notice stands on the menu background.
    ControlDesc screen = Shape_Desc(0, CT_CONTAINER, "MMnBck", 0, 0, Screen_Width, Screen_Height);
    screen.childCount = 1;
    screen.children = &root;
    return Init_Menu_Board(&screen, nullptr, WaitDialog2_OnTimer);
}

}  // namespace

i32 Online_Link_State() {
    return LostPeerWaitEnded ? LINK_WAIT_ENDED : Link_State_Rest;
}

// The two variables are always written together: state 2 sets the flag and rests at 0, while state
// 1 clears the flag and rests at 1.
void Set_Online_Link_State(i32 state) {
    LostPeerWaitEnded = state == LINK_WAIT_ENDED;
    Link_State_Rest = state == LINK_WAIT_ENDED ? LINK_NORMAL : state;
}

// At 20 frames a second the most is 800 frames: 300 stays 300, while 980 becomes 800. Zero counts
// as out of range and also gives 800.
void DropWait_SetBudget(i32 frames) {
    const i32 most = static_cast<i32>(DROP_NOTICE_MAX_SECONDS) * Fps();
    Drop_Budget = frames > 0 && frames < most ? frames : most;
}

i32 DropWait_Budget() {
    return Drop_Budget;
}

Control* Create_Disconnect_Wait_Panel(i32) {
    Panel_Message_Text = WAIT_PANEL_TEXT;
    SetMouseShape(CURSOR_ARROW);
    ControlDesc children[FRAME_CHILD_COUNT + 1 + TEXT_LIST_CHILD_COUNT];
    Standard_Frame(children, 0, 0, 370, 320);
    children[FRAME_CHILD_COUNT] =
        Panel_Button(ID_PANEL_OK, "MSGoFwd", 171, 225, GetErrorMsg(TEXT_PANEL_OK));
    Text_List_Part(children + FRAME_CHILD_COUNT + 1);
    const ControlDesc root =
        Panel_Root(50, 370, 320, GetErrorMsg(TEXT_WAIT_TITLE), children, std::size(children));
    // Only a battle gives the board its fill callback and the countdown timer.
    Control* board = battleRunning ? Init_Menu_Board(&root, Init_Callback, WaitDialog_OnTimer)
                                   : Build_Panel(&root, nullptr);
    if (!board) return nullptr;
    Bind_Hot_Keys(ID_PANEL_OK, SCAN_DIGIT_1, SCAN_ENTER_KEY);
    // Drops a no-answer state left by an earlier wait before the service is asked again; an ended
    // wait is kept here and below.
    if (Online_Link_State() != LINK_WAIT_ENDED) Set_Online_Link_State(LINK_NORMAL);
    if (Online_Game_Running()) {
        // The threads run only for the length of this one question.
        Online_StartThreads();
        if (Online_Link_State() != LINK_WAIT_ENDED)
            Set_Online_Link_State(Online_ConnectionAnswers() ? LINK_NORMAL : LINK_NO_ANSWER);
        Online_StopThreads();
    }
    char line[TITLE_SIZE];
    std::snprintf(line, sizeof line, "*** %s ***", GetErrorMsg(TEXT_WAIT_LINE));
    ShowMessageText(line, MESSAGE_OWNER_SYSTEM);
    // Makes the first timer call stamp the clocks, so time spent building the panel is not
    // counted.
    Wait70.start = true;
    return board;
}

i32 DisconnectWait_Init(Control* board) {
    return Fill_Wait_List(board);
}

i32 DisconnectWait_Refresh(Control* board) {
    if (!Fill_Wait_List(board)) return 0;
    board->Invalidate();
    return 1;
}

// Gives 0 when the board is gone or closing, 1 when this call ended the wait, and otherwise the
// result of the menu input.
i32 WaitDialog_OnTimer() {
    Timer_Tick();
    Control* board = Main_Board();
    if (Board_Closing(board)) return 0;
    const i32 fps = Fps();
    if (Wait70.start) {
        Wait70.countdown = Wait70.refresh = Wait70.title = EngineClock.stamp;
        Wait70.start = false;
        DropWait_SetBudget(static_cast<i32>(DROP_NOTICE_MAX_SECONDS) * fps);
    } else {
        // Comes before the countdown test, so players who answer again on the very last turn are
        // not dropped.
        if (Nobody_Silent()) {
            End_Without_Drop(board);
            Wait70.start = true;
            return 1;
        }
        if (Since(Wait70.refresh) >= static_cast<i32>(WAIT_REFRESH_SECONDS) * fps) {
            Wait70.refresh = EngineClock.stamp;
            DisconnectWait_Refresh(board);
        }
    }
    // At 20 frames a second a game is early below tick 3600 and the limit is 1000 frames, later
    // 600. Both are worked out on each call, so a wait that crosses the boundary goes over to the
    // shorter limit.
    const bool early = GameTick < WAIT_EARLY_GAME_SECONDS * static_cast<u32>(fps);
    const i32 limit = static_cast<i32>(early ? WAIT_EARLY_SECONDS : WAIT_LATE_SECONDS) * fps;
    const i32 elapsed = Since(Wait70.countdown);
    if (elapsed >= limit) {
        // The vote has to run before Drop_Vote_Clear below. The link state moves to ended only if
        // it was not normal, so a wait with an answering service leaves no mark.
        Machines_RunDropVote();
        Clear_Lost_Flag();
        if (Online_Link_State() != LINK_NORMAL) Set_Online_Link_State(LINK_WAIT_ENDED);
        Close_Board(board);
        Drop_Vote_Clear();
        Wait70.start = true;
        return 1;
    }
    if (Since(Wait70.title) >= fps) {
        Wait70.title = EngineClock.stamp;
        const i32 left = (limit - elapsed) / fps;
        // Keeps the budget in step with the title, so pressing OK gives panel 77 the time left
        // here. With a limit of 1000 and 240 frames gone at 20 a second, 38 seconds are left and
        // 760 frames are handed over.
        DropWait_SetBudget(left * fps);
        Show_Title(board, left);
    }
    return Menu_Input_Callback();
}

// The result is taken while closing and decides the way on: OK opens the drop notice, anything
// else goes back to the calling panel.
i32 Flush_Disconnect_Wait_Panel() {
    const i32 result = Close_Panel(Main_Board());
    if (result == ID_PANEL_OK) {
        Drop_Vote_Start();
        Drop_Vote_Send();
        if (Online_Link_State() != LINK_NORMAL) Set_Online_Link_State(LINK_WAIT_ENDED);
        SetNextPanel(SCREEN_DROP_NOTICE, 0);
    } else {
        ReturnToCallerPanel();
    }
    UpdateCommandCursor();
    // After OK the silent list and the vote must survive, since panel 77 goes on working with
    // them.
    if (result != ID_PANEL_OK) {
        Silent_List_Clear();
        Drop_Vote_Clear();
    }
    return 1;
}

Control* Create_Drop_Notice_Panel(i32) {
    Control* board = Drop_Notice_Board();
    Wait77.start = true;
    return board;
}

i32 WaitDialog2_OnTimer() {
    Timer_Tick();
    Control* board = Main_Board();
    if (Board_Closing(board)) return 0;
    const i32 fps = Fps();
    const i32 most = static_cast<i32>(DROP_NOTICE_MAX_SECONDS) * fps;
    if (Wait77.start) {
        Wait77.budget = Wait77.resend = Wait77.title = EngineClock.stamp;
        Wait77.start = false;
        // A budget of 0 means the last one was used up, and a budget above the most can be the
        // initial 1600: at 20 frames a second both become 800.
        if (Drop_Budget == 0 || Drop_Budget >= most) Drop_Budget = most;
    } else {
        if (Nobody_Silent()) {
            End_Without_Drop(board);
            Wait77.start = true;
            return 1;
        }
        // A complete vote is carried out at once, without waiting for the budget to run out.
        if (Drop_Vote_Complete()) {
            Machines_RunDropVote();
            Wait77.start = true;
            return 1;
        }
        // The vote goes out again about once a second while it is incomplete.
        if (Since(Wait77.resend) >= fps) {
            Wait77.resend = EngineClock.stamp;
            Drop_Vote_Send();
        }
    }
    const i32 elapsed = Since(Wait77.budget);
    if (elapsed >= Drop_Budget) {
        Machines_RunDropVote();
        Clear_Lost_Flag();
        // Marks the budget as spent, so the next notice starts with the full time unless panel 70
        // sets another.
        Drop_Budget = 0;
        Close_Board(board);
        Drop_Vote_Clear();
        Wait77.start = true;
        return 1;
    }
    if (Since(Wait77.title) >= fps) {
        Wait77.title = EngineClock.stamp;
        // Whole seconds, rounded down: 800 frames less 250 at 20 a second shows 27.
        Show_Title(board, (Drop_Budget - elapsed) / fps);
    }
    return Menu_Input_Callback();
}
