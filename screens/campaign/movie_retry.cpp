// Screens 93 and 94: one board, a black screen with the prompt centred on
// it.
#include "screens/campaign/movie_retry.h"

#include <iterator>

#include "control/text/text_tables.h"
#include "engine/display/display_state.h"
#include "engine/text/font.h"
#include "screens/campaign/campaign_continue.h"
#include "screens/campaign/campaign_movies.h"
#include "screens/campaign/campaign_screens.h"
#include "screens/campaign/campaign_state.h"
#include "screens/campaign/mission_lines.h"
#include "screens/frame/front_frame.h"
#include "screens/popup/message_popup.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

namespace {

// Combined with a width: the prompt's 332 stays in the low 16 bits and this value lies above them.
constexpr i32 RETRY_SPLIT_CORNERS = 3 << 16;
constexpr i32 RETRY_CENTRED = 2;
constexpr i32 RETRY_COLOUR_BACKGROUND = 6;
constexpr i16 RETRY_SCAN_ESC = 1, RETRY_SCAN_ENTER = 28;
constexpr i16 RETRY_ANY_MODIFIERS = 0;

// Holds all that the board's descriptors point into, so it has to outlive Declare_Retry_Board.
// Screens 93 and 94 share the single record, and opening either one rewrites it.
struct RetryBoard {
    ControlDesc screen;
    ControlDesc prompt;
    ControlDesc children[4];
    u32 black[COLOR_COUNT];
    u32 text[COLOR_COUNT];
};
RetryBoard Retry_Decl;

ControlDesc Retry_Button(u16 id, const char* shape, i32 x, i32 y, i32 w, i32 h, const char* help) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, shape, x, y, w, h);
    d.label = help;
    // The flush functions depend on the pressed button's id coming back as the board's result.
    d.callback = Default_Button_Callback;
    return d;
}

void Declare_Retry_Board(i32 campaign) {
    RetryBoard& b = Retry_Decl;
    for (u32& c : b.black) c = UI_Color(0, 0, 0);
    for (u32& c : b.text) c = UI_Color(0, 0, 0);
    // Entries 1 and 6 are set after the loop, which would otherwise turn them black again.
    b.text[1] = UI_Color(255, 45, 1);
    b.text[RETRY_COLOUR_BACKGROUND] = UI_Color(235, 235, 235);

    // The reference edits child 0 in place, so the settings that follow land in the stored record
    // and not in a copy.
    ControlDesc& text = b.children[0] = Plain_Desc(0, CT_CONTROL, PT_TEXT, 20, 36, 292, 17);
    text.param = RETRY_CENTRED;
    text.vAlign = RETRY_CENTRED;
    text.loaded = &MenuFont;
    text.colours = b.text;
    text.label = GetErrorMsg(Movie_Retry_Text(campaign));
    b.children[1] = Retry_Button(ID_RETRY_CLOSE, "mjeexit", 311, 5, 16, 14, Popup_Button_Help);
    b.children[1].stateMap = CHOICE_STATE_MAP;
    b.children[2] =
        Retry_Button(ID_RETRY_CANCEL, "mjscex", 97, 61, 26, 26, GetErrorMsg(TEXT_HELP_BACK));
    b.children[3] =
        Retry_Button(ID_RETRY_OK, "mjscok", 208, 61, 26, 26, GetErrorMsg(TEXT_HELP_START));

    b.prompt = Shape_Desc(ID_RETRY_PROMPT, CT_CONTAINER, "mjepop", 234, 246,
                          332 | RETRY_SPLIT_CORNERS, 108);
    b.prompt.childCount = std::size(b.children);
    b.prompt.children = b.children;

    // The black area takes the screen size at the moment of opening, so a change of screen mode
    // shows up at the next opening.
    b.screen = Plain_Desc(0, CT_CONTAINER, PT_COLOR, 0, 0, Screen_Width, Screen_Height);
    b.screen.colours = b.black;
    b.screen.childCount = 1;
    b.screen.children = &b.prompt;
}

Control* Open_Retry_Board(i32 campaign) {
    Declare_Retry_Board(campaign);
    Control* root = Init_Menu_Board(&Retry_Decl.screen, nullptr, nullptr);
    if (!root) return nullptr;
    // Set only after the board was made, so a failed opening leaves the modes alone.
    // Close_Retry_Board sets all three back to 0.
    Set_Front_End_Modes(1, 2, 1);
    Panel_SetHotKey(ID_RETRY_CLOSE, RETRY_SCAN_ESC, RETRY_ANY_MODIFIERS);
    // Esc is bound to both close and cancel. It makes no difference to what follows, since the
    // flush functions test for ID_RETRY_OK alone.
    Panel_SetHotKey2(ID_RETRY_CANCEL, RETRY_SCAN_ESC, RETRY_ANY_MODIFIERS);
    Panel_SetHotKey(ID_RETRY_OK, RETRY_SCAN_ENTER, RETRY_ANY_MODIFIERS);
    return root;
}

i32 Close_Retry_Board() {
    Set_Front_End_Modes(0, 0, 0);
    Clear_Ctrl_Table();
    return Close_Panel(Main_Board());
}

bool Still_Missing(i32 played) {
    // Under any other code page a missing file counts as done, so the prompt is not shown again.
    return played == MOVIE_NOT_FOUND && Get_Code_Page() == CODE_PAGE_KOREAN;
}

}  // namespace

i32 Movie_Retry_Text(i32 campaign) {
    switch (campaign) {
        case 0:
        case 1:
            return TEXT_RETRY_CAMPAIGNS_0_1;
        case 2:
        case 3:
            return TEXT_RETRY_CAMPAIGNS_2_3;
        case 4:
        case 5:
            return TEXT_RETRY_CAMPAIGNS_4_5;
        // NO_CAMPAIGN ends up here as well.
        default:
            return TEXT_RETRY_GENERAL;
    }
}

Control* Create_Movie_Retry_Panel(i32) {
    return Open_Retry_Board(CurrentCampaign);
}

Control* Create_Movie_Retry2_Panel(i32) {
    // Next_Campaign_Mission can set CurrentCampaign to NO_CAMPAIGN when a campaign ends, so the
    // ending prompt goes by the movie's own campaign word.
    return Open_Retry_Board(EndingMovieCampaign);
}

i32 Flush_Movie_Retry_Panel() {
    i32 next = SCREEN_BRIEFING;
    // The order of the operands matters: the board is closed in every case, and the movie is tried
    // only after that and only for OK. If it is found, the briefing follows; if it is still
    // missing under the Korean code page, screen 93 opens again.
    if (Close_Retry_Board() == ID_RETRY_OK &&
        Still_Missing(PlayIntroMovie(CurrentCampaign, CurrentMission)))
        next = SCREEN_MOVIE_RETRY;
    SetNextPanel(next, 0);
    return 1;
}

i32 Flush_Movie_Retry2_Panel() {
    i32 next = SCREEN_MAIN_MENU;
    // The same order as in Flush_Movie_Retry_Panel, with the main menu as the way out.
    if (Close_Retry_Board() == ID_RETRY_OK &&
        Still_Missing(PlayCampaignEndMovie(EndingMovieCampaign, EndingMovieMission)))
        next = SCREEN_MOVIE_RETRY_END;
    SetNextPanel(next, 0);
    return 1;
}
