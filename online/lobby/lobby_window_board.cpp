/*
 * Builds the static description tree of the lobby board, which LobbyWindow_Declare returns by its
 * root. The small helpers each return one filled ControlDesc by value, and the declaring functions
 * store them in the arrays of the one shared Lobby_Decl. Containers point into those arrays, so a
 * tree holds only until the next declaration resets and refills them. The reset has to come before
 * any part is declared. CurrentLobbyTab is read during the declaration and decides which create
 * button the board starts with.
 */
#include <iterator>

#include "control/text/text_tables.h"
#include "online/chat/notice_ticker.h"
#include "online/lobby/lobby_window.h"
#include "online/lobbylists/lobby_lists_view.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/pictures/picture.h"
#include "ui/scroll/scroll_bar.h"

u32 Lobby_Window_Text_Colours[COLOR_COUNT];

namespace {

// Positions count from the corner of the enclosing container. The menu bar starts at y 124 and the
// chat area at 180 inside its panel, so the chat edit at 248 stands at 124 + 180 + 248 = 552 on
// the board.
constexpr i32 LOBBY_BOARD_W = 800;
constexpr i32 LOBBY_BOARD_H = 600;
constexpr i32 LOBBY_TEXT_TITLE = 4908;
constexpr i32 LOBBY_TEXT_USERS = 28198;
constexpr i32 LOBBY_TEXT_INFO = 28199;
constexpr char LOBBY_MENU_BAR_LABEL[] = "MENU BAR";
constexpr i32 LOBBY_ALIGN_LEFT = 0;
constexpr i32 LOBBY_ALIGN_CENTRED = 2;
// The frames stretch their middle.
constexpr i32 LOBBY_SPLIT_STRETCH = 2 << 16;

// Descriptions keep a pointer to one of these maps, so the maps have to outlive the board.
const u8 LOBBY_STATE_PUSH[STATE_MAP_SIZE] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
const u8 LOBBY_STATE_CHECK[STATE_MAP_SIZE] = {0, 1, 0, 1, 1, 1, 1, 0, 0};
const u8 LOBBY_STATE_NONE[STATE_MAP_SIZE] = {};

// The tables stay outside Lobby_Decl, so resetting the declaration does not clear them.
// Descriptions hold their addresses, not copies: refilling a table also changes what existing
// descriptions point at.
u32 Lobby_Strip_Colours[COLOR_COUNT];
u32 Lobby_Top_Colours[COLOR_COUNT];
u32 Lobby_Panel_Colours[COLOR_COUNT];
u32 Lobby_Chat_Colours[COLOR_COUNT];
u32 Lobby_Frame_Colours[COLOR_COUNT];

u32 Lobby_Heading_Colours[COLOR_COUNT];

// Gives all entries the same colour, so a control looks alike whichever entry it draws with; a
// caller that wants one entry to differ sets it afterwards.
void Lobby_Block(u32* block, i32 r, i32 g, i32 b) {
    for (i32 i = 0; i < COLOR_COUNT; ++i) block[i] = UI_Color(r, g, b);
}

void Lobby_Fill_Colours() {
    Lobby_Block(Lobby_Strip_Colours, 40, 40, 48);
    Lobby_Block(Lobby_Top_Colours, 24, 32, 56);
    Lobby_Block(Lobby_Panel_Colours, 208, 204, 192);
    Lobby_Block(Lobby_Chat_Colours, 232, 228, 216);
    Lobby_Block(Lobby_Frame_Colours, 96, 96, 96);
    Lobby_Block(Lobby_Window_Text_Colours, 16, 16, 16);
    // A button's lit frame draws in entry 1.
    Lobby_Window_Text_Colours[1] = UI_Color(0, 64, 160);
    Lobby_Block(Lobby_Heading_Colours, 24, 32, 96);
}

// The x is counted within the button bar, and label is a message number that becomes text when the
// button is declared. Row, width and callback are not kept here; Lobby_Declare_Panel supplies
// them.
struct LobbyButtonRow {
    u16 id;
    i32 x;
    i32 label;
    u8 type;
};

constexpr LobbyButtonRow LOBBY_BAR_BUTTONS[] = {
    {ID_LOBBY_VIEW_TOGGLE, 30, 28189, CT_PUSH_BUTTON},
    {ID_LOBBY_WHISPER, 100, 28190, CT_CHECK_BUTTON},
    {ID_LOBBY_SHOW, 170, 28191, CT_PUSH_BUTTON},
    {ID_LOBBY_USER_SEARCH, 240, 28192, CT_PUSH_BUTTON},
    {ID_LOBBY_LEAVE, 310, 28193, CT_PUSH_BUTTON},
    {LOBBY_TAB_GAMES, 500, 28194, CT_PUSH_BUTTON},
    {LOBBY_TAB_GUILDS, 570, 28195, CT_PUSH_BUTTON},
    {LOBBY_TAB_CHANNELS, 640, 28196, CT_PUSH_BUTTON},
    {ID_LOBBY_TAB_SEARCH, 710, 28197, CT_PUSH_BUTTON},
};
constexpr i32 LOBBY_BAR_COUNT = static_cast<i32>(std::size(LOBBY_BAR_BUTTONS));

// These sizes must match the number of descriptions stored, because nothing checks the index while
// the arrays are filled. A list takes five slots: the panel has 11 single controls and three
// lists, 11 + 3 * 5 = 26, and the chat area 6 + 5 = 11. Raise the constant together with each
// added control, or the write runs past the array.
constexpr i32 LOBBY_ROOT_CHILDREN = 11;
constexpr i32 LOBBY_PANEL_CHILDREN = 26;
constexpr i32 LOBBY_CHAT_CHILDREN = 11;
constexpr i32 LOBBY_RANKING_CHILDREN = 2;
constexpr i32 LOBBY_LISTS = 4;

struct LobbyDeclaration {
    ControlDesc root;
    ControlDesc rootChildren[LOBBY_ROOT_CHILDREN];
    ControlDesc ticker[1];
    ControlDesc menuBar[1];
    ControlDesc panel[LOBBY_PANEL_CHILDREN];
    ControlDesc bar[LOBBY_BAR_COUNT];
    ControlDesc heading[1];
    ControlDesc chat[LOBBY_CHAT_CHILDREN];
    ControlDesc ranking[LOBBY_RANKING_CHILDREN];
    ControlDesc thumbs[LOBBY_LISTS];
};
// Has static storage because the returned root and every container in it refer to these arrays
// after the declaring functions have returned.
LobbyDeclaration Lobby_Decl;

ControlDesc Lobby_Colour(i32 x, i32 y, i32 w, i32 h, const u32* colours) {
    ControlDesc d = Plain_Desc(0, CT_CONTROL, PT_COLOR, x, y, w, h);
    d.colours = colours;
    return d;
}

ControlDesc Lobby_Text(u16 id, u8 type, i32 x, i32 y, i32 w, i32 h, const char* label,
                       const u32* colours = Lobby_Window_Text_Colours) {
    ControlDesc d = Plain_Desc(id, type, PT_TEXT, x, y, w, h);
    // Stores the address of MenuFont, not the value it has at this moment.
    d.loaded = &MenuFont;
    d.colours = colours;
    d.param = LOBBY_ALIGN_LEFT;
    d.vAlign = LOBBY_ALIGN_CENTRED;
    d.label = label;
    return d;
}

ControlDesc Lobby_Text_Button(u16 id, u8 type, i32 x, i32 y, i32 w, i32 label,
                              ControlCallback callback) {
    ControlDesc d = Lobby_Text(id, type, x, y, w, 17, GetErrorMsg(label));
    // Replaces the left alignment that Lobby_Text sets.
    d.param = LOBBY_ALIGN_CENTRED;
    d.stateMap = type == CT_CHECK_BUTTON ? LOBBY_STATE_CHECK : LOBBY_STATE_PUSH;
    d.callback = callback;
    return d;
}

ControlDesc Lobby_Container(u16 id, i32 x, i32 y, i32 w, i32 h, const ControlDesc* children,
                            i32 count) {
    ControlDesc d = Plain_Desc(id, CT_CONTAINER, PT_NONE, x, y, w, h);
    // The count has to cover only slots that are filled. The children are not copied, so they may
    // be filled before or after this call, but must stay in place.
    d.childCount = count;
    d.children = children;
    return d;
}

// Where a list's frame stands; its scroll bar lies inside the frame, the
// bar's arrows just above and below it.
struct LobbyFrame {
    i32 x;
    i32 y;
    i32 h;
};

// A list container with its frame, its scroll bar and the bar's arrows.
void Lobby_Declare_List(ControlDesc* c, i32& n, ControlDesc* thumb, u16 list, i32 x, i32 y, i32 w,
                        i32 h, LobbyFrame f, u16 bar) {
    // The container takes the first of five consecutive slots, and n, passed by reference, ends
    // five further on. For the user list n goes from 3 to 8.
    c[n] = Plain_Desc(list, CT_CONTAINER, PT_NONE, x, y, w, h);
    c[n++].callback = List_OnWheel;
    // The width argument carries two values: the low 16 bits hold the width of 11, the bits above
    // them the stretch flag.
    c[n++] = Shape_Desc(0, CT_CONTROL, "mjirkln", f.x, f.y, 11 | LOBBY_SPLIT_STRETCH, f.h);
    *thumb = Shape_Desc(0, CT_CONTROL, "mjiscrc", 0, 0, 10, 5);
    // The bar is shortened by 5 at each end so that it meets the arrows exactly. With the user
    // list's frame at y 59 and height 106, the up arrow covers 53 to 64, the bar 64 to 160 and the
    // down arrow 160 to 171.
    c[n] = Plain_Desc(bar, CT_CONTAINER, PT_NONE, f.x + 1, f.y + 5, 11, f.h - 10);
    c[n].callback = ScrollBar_OnEvent;
    // The parts are tied together by id: the bar's value names its list, and each arrow's value
    // names the bar, not the list. An id changed in one place breaks that chain.
    c[n].value = list;
    c[n].childCount = 1;
    // The thumb is a child of the bar, not of the surrounding panel, so it needs storage of its
    // own outside c and takes no slot there.
    c[n++].children = thumb;
    c[n] = Shape_Desc(ID_LOBBY_SCROLL_UP, CT_PUSH_BUTTON, "mjisup", f.x - 3, f.y - 6, 16, 11);
    c[n].callback = ScrollUp_Callback;
    c[n++].value = bar;
    c[n] =
        Shape_Desc(ID_LOBBY_SCROLL_DOWN, CT_PUSH_BUTTON, "mjisdn", f.x - 3, f.y + f.h - 5, 16, 11);
    c[n].callback = ScrollDown_Callback;
    c[n++].value = bar;
}

// The create button of the current tab's heading.
ControlDesc Lobby_Create_Button() {
    // The games button is the fallback: any tab other than channels or guilds gets it.
    u16 id = ID_LOBBY_CREATE_GAME;
    const char* shape = "mjsgam";
    const char* help = "GAME";
    if (CurrentLobbyTab == LOBBY_TAB_CHANNELS) {
        id = ID_LOBBY_CREATE_CHANNEL, shape = "mjschat", help = "CHANNEL";
    } else if (CurrentLobbyTab == LOBBY_TAB_GUILDS) {
        id = ID_LOBBY_CREATE_GUILD, shape = "mjsgld", help = "GUILD";
    }
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, shape, 0, 0, 120, 17);
    d.label = help;
    d.stateMap = LOBBY_STATE_NONE;
    d.callback = On_Lobby_Button;
    return d;
}

ControlDesc Lobby_Declare_Chat_Area() {
    ControlDesc* c = Lobby_Decl.chat;
    i32 n = 0;
    c[n++] = Lobby_Colour(0, 0, LOBBY_BOARD_W, 296, Lobby_Chat_Colours);
    c[n++] =
        Lobby_Text(ID_LOBBY_CHANNEL_TITLE, CT_CONTROL, 37, 17, 300, 18, " ", Lobby_Heading_Colours);
    // The chat box, its frame, bar and arrows.
    const i32 box = n;
    Lobby_Declare_List(c, n, &Lobby_Decl.thumbs[3], ID_LOBBY_CHAT_BOX, 59, 39, 700, 197,
                       {29, 40, 197}, ID_LOBBY_CHAT_BAR);
    // The chat box has no callback of its own: its bar scrolls it.
    c[box].callback = nullptr;
    c[n++] = Lobby_Colour(29, 248, 11, 14, Lobby_Frame_Colours);
    c[n++] = Lobby_Colour(748, 248, 11, 14, Lobby_Frame_Colours);
    c[n++] = Lobby_Colour(49, 264, 690, 1, Lobby_Frame_Colours);
    ControlDesc edit = Lobby_Text(ID_LOBBY_CHAT_EDIT, CT_EDIT, 49, 248, 700, 20, "");
    edit.callback = Lobby_Chat_Line_Callback;
    c[n++] = edit;
    // n is passed as the child count, so the area covers just the slots filled above.
    ControlDesc area = Lobby_Container(ID_LOBBY_CHAT_AREA, 0, 180, LOBBY_BOARD_W, 296, c, n);
    return area;
}

void Lobby_Declare_Panel() {
    for (i32 k = 0; k < LOBBY_BAR_COUNT; ++k) {
        const LobbyButtonRow& b = LOBBY_BAR_BUTTONS[k];
        // Most buttons of the bar share this callback; the tests below replace it for single ids.
        // The ids differ, so the order of the tests does not matter.
        ControlCallback callback = On_Lobby_Button;
        if (b.id == ID_LOBBY_SHOW) callback = On_Show_Button;
        if (b.id == ID_LOBBY_USER_SEARCH || b.id == ID_LOBBY_TAB_SEARCH)
            callback = On_Search_Button;
        if (b.id == ID_LOBBY_LEAVE) callback = Default_Button_Callback;
        Lobby_Decl.bar[k] = Lobby_Text_Button(b.id, b.type, b.x, 0, 60, b.label, callback);
    }
    Lobby_Decl.heading[0] = Lobby_Create_Button();
    ControlDesc* c = Lobby_Decl.panel;
    i32 n = 0;
    c[n++] = Lobby_Colour(0, 0, LOBBY_BOARD_W, 476, Lobby_Panel_Colours);
    c[n++] = Lobby_Container(ID_LOBBY_BUTTON_BAR, 0, 2, LOBBY_BOARD_W, 20, Lobby_Decl.bar,
                             LOBBY_BAR_COUNT);
    c[n++] = Lobby_Text(0, CT_CONTROL, 29, 39, 277, 17, GetErrorMsg(LOBBY_TEXT_USERS),
                        Lobby_Heading_Colours);
    Lobby_Declare_List(c, n, &Lobby_Decl.thumbs[0], ID_LOBBY_USER_LIST, 44, 59, 257, 106,
                       {29, 59, 106}, ID_LOBBY_USER_BAR);
    c[n++] = Lobby_Text(0, CT_CONTROL, 306, 39, 196, 17, GetErrorMsg(LOBBY_TEXT_INFO),
                        Lobby_Heading_Colours);
    Lobby_Declare_List(c, n, &Lobby_Decl.thumbs[1], ID_LOBBY_INFO_PANE, 327, 59, 176, 106,
                       {306, 59, 106}, ID_LOBBY_INFO_BAR);
    c[n++] = Lobby_Container(ID_LOBBY_TAB_HEADING, 502, 39, 153, 17, Lobby_Decl.heading, 1);
    Lobby_Declare_List(c, n, &Lobby_Decl.thumbs[2], ID_LOBBY_TAB_LIST, 523, 59, 133, 106,
                       {502, 59, 106}, ID_LOBBY_TAB_BAR);
    // Declared without children: the space beside the tab's list starts empty.
    c[n++] = Plain_Desc(ID_LOBBY_FORM_AREA, CT_CONTAINER, PT_NONE, 655, 59, 135, 140);
    c[n++] = Lobby_Declare_Chat_Area();
    // The ranking view has the same rectangle as the chat area, since only one of the two is shown
    // at a time. Its second colour is inset by 1 on each side, 798 by 294 in 800 by 296, which
    // leaves the first visible as a thin border.
    Lobby_Decl.ranking[0] = Lobby_Colour(0, 0, LOBBY_BOARD_W, 296, Lobby_Chat_Colours);
    Lobby_Decl.ranking[1] = Lobby_Colour(1, 1, LOBBY_BOARD_W - 2, 294, Lobby_Panel_Colours);
    c[n++] = Lobby_Container(ID_LOBBY_RANKING_VIEW, 0, 180, LOBBY_BOARD_W, 296, Lobby_Decl.ranking,
                             LOBBY_RANKING_CHILDREN);
    // The three guild buttons stand side by side in the heading row of the information pane: 351
    // to 391, 391 to 431 and 431 to 481, within the heading's 306 to 502.
    c[n++] = Lobby_Text_Button(ID_LOBBY_GUILD_LEAVE, CT_PUSH_BUTTON, 351, 42, 40, 28200,
                               On_Lobby_Button);
    c[n++] =
        Lobby_Text_Button(ID_LOBBY_GUILD_INFO, CT_PUSH_BUTTON, 391, 42, 40, 28201, On_Lobby_Button);
    c[n++] = Lobby_Text_Button(ID_LOBBY_GUILD_EXPEL, CT_PUSH_BUTTON, 431, 42, 50, 28202,
                               On_Lobby_Button);
    ControlDesc panel = Lobby_Container(ID_LOBBY_MENU_PANEL, 0, 0, LOBBY_BOARD_W, 476, c, n);
    // Lobby_Container declares no picture, so the panel is given a colour fill here.
    panel.picType = PT_COLOR;
    panel.colours = Lobby_Panel_Colours;
    panel.label = LOBBY_MENU_BAR_LABEL;
    // Copying the local is enough, because its children pointer already refers to
    // Lobby_Decl.panel.
    Lobby_Decl.menuBar[0] = panel;
}

// A control that exists for its hot key.
ControlDesc Lobby_Key_Holder(u16 id, ControlCallback callback) {
    // Has no width or height, so it takes no room on the board; the colour table is there only
    // because Lobby_Colour wants one.
    ControlDesc d = Lobby_Colour(0, 0, 0, 0, Lobby_Strip_Colours);
    d.id = id;
    d.callback = callback;
    return d;
}

}  // namespace

const ControlDesc* LobbyWindow_Declare() {
    // Clears what an earlier declaration left, so fields that are not set below start at their
    // defaults. It also empties the arrays an earlier root points into, and would wipe the panel
    // if it ran after Lobby_Declare_Panel.
    Lobby_Decl = LobbyDeclaration{};
    Lobby_Fill_Colours();
    Lobby_Declare_Panel();
    Lobby_Decl.ticker[0] = Lobby_Text(0, CT_CONTROL, 10, 0, 520, 17, " ", Lobby_Chat_Colours);
    ControlDesc* c = Lobby_Decl.rootChildren;
    i32 n = 0;
    c[n++] = Lobby_Colour(0, 0, LOBBY_BOARD_W, 22, Lobby_Strip_Colours);
    ControlDesc ticker = Lobby_Container(ID_LOBBY_NOTICES, 0, 5, 702, 17, Lobby_Decl.ticker, 1);
    ticker.picType = PT_COLOR;
    ticker.colours = Lobby_Strip_Colours;
    ticker.callback = Notice_Ticker_Callback;
    c[n++] = ticker;
    // The top row is filled without a gap: the notices end at 702, this picture at 702 + 51 = 753
    // and the exit button at 753 + 47 = 800.
    c[n++] = Shape_Desc(0, CT_CONTROL, "mjhvx", 702, 0, 51, 22);
    ControlDesc exit = Shape_Desc(ID_LOBBY_EXIT_TOP, CT_PUSH_BUTTON, "mjexit", 753, 0, 47, 22);
    exit.stateMap = LOBBY_STATE_PUSH;
    exit.callback = Default_Button_Callback;
    c[n++] = exit;
    c[n++] = Lobby_Colour(0, 22, LOBBY_BOARD_W, 102, Lobby_Top_Colours);
    c[n++] = Shape_Desc(0, CT_CONTROL, "mjtopimg", 0, 45, LOBBY_BOARD_W, 79);
    c[n++] = Lobby_Colour(0, 124, LOBBY_BOARD_W, 200, Lobby_Panel_Colours);
    // Takes the board from y 124 to the bottom, 124 + 476 = 600. Its only child is the panel,
    // which Lobby_Declare_Panel has already stored in menuBar.
    ControlDesc menu =
        Lobby_Container(ID_LOBBY_MENU_BAR, 0, 124, LOBBY_BOARD_W, 476, Lobby_Decl.menuBar, 1);
    menu.label = LOBBY_MENU_BAR_LABEL;
    c[n++] = menu;
    c[n++] = Lobby_Key_Holder(ID_LOBBY_ANY_KEY, Focus_Chat_Edit);
    c[n++] = Lobby_Key_Holder(ID_LOBBY_LIST_KEYS, On_List_Key_UpDown);
    c[n++] = Lobby_Key_Holder(ID_LOBBY_PASTE_KEY, Paste_Clipboard_To_Chat);
    Lobby_Decl.root = Lobby_Container(0, 0, 0, LOBBY_BOARD_W, LOBBY_BOARD_H, c, n);
    Lobby_Decl.root.label = GetErrorMsg(LOBBY_TEXT_TITLE);
    return &Lobby_Decl.root;
}
