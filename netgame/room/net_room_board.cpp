/*
 * Builds the tree of control descriptors for an 800 by 600 room screen and hands out its root.
 * NetRoom_Declare clears the static Decl, fills the colour blocks, then declares the window and
 * wraps it in the body and root containers. The small helpers return descriptors by value, and the
 * callers copy them into arrays inside Decl. Containers, sliders and scroll bars hold plain
 * pointers into those arrays, so Decl has to stay in place while the tree is read. A running index
 * fills the longer arrays and has to end exactly at the matching child count.
 */
#include "netgame/room/net_room_board.h"

#include "control/text/text_tables.h"
#include "netgame/room/net_room.h"
#include "netgame/room/room_tables.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/pictures/picture.h"
#include "ui/scroll/scroll_bar.h"

u32 Room_Text_Colours[COLOR_COUNT];
u32 Room_Chat_Colours[2][COLOR_COUNT];
u32 Room_System_Colours[COLOR_COUNT];
u32 Room_Ping_Colours[ROOM_PING_LEVELS];

namespace {

// Texts of the board.
constexpr i32 TEXT_ROOM_TITLE = 4908;
constexpr i32 TEXT_HEAD_COLOUR = 28149;
constexpr i32 TEXT_HEAD_PLAYER = 4202;
constexpr i32 TEXT_HEAD_FACTION = 4206;
constexpr i32 TEXT_HEAD_TEAM = 4207;
constexpr i32 TEXT_HEAD_PING = 28150;
constexpr i32 TEXT_HEAD_READY = 4205;
constexpr i32 TEXT_HELP_LEAVE = 4022;
constexpr i32 TEXT_HELP_START = 4012;
constexpr i32 TEXT_LOBBY_CHAT = 4241;
constexpr i32 TEXT_ROOM_CHAT = 4240;
constexpr i32 TEXT_PLAYER_COUNT = 4251;
constexpr i32 TEXT_LATENCY = 4136;
constexpr i32 TEXT_SPEED = 4131;
constexpr i32 TEXT_GAME_TYPE = 4225;
constexpr i32 TEXT_GAME_CLOCK = 4245;
constexpr i32 TEXT_NET_DEFEAT = 4246;
constexpr char TOGGLE_CHAT_LABEL[] = "Toggle Chat Mode";

constexpr i32 SCREEN_W = 800;
constexpr i32 SCREEN_H = 600;
// Distance from the top of one player row to the next; eight rows of 19 make the 152 of
// ROWS_HEIGHT.
constexpr i32 ROW_PITCH = 19;
constexpr i32 ROWS_HEIGHT = 152;
constexpr i32 TEXT_ALIGN_LEFT = 0;
constexpr i32 TEXT_ALIGN_CENTRED = 2;
// Lies above the low 16 bits of a width, so 11 | SPLIT_STRETCH is 131083 and the 11 can still be
// read from the low half.
constexpr i32 SPLIT_STRETCH = 2 << 16;
constexpr i32 SIZE_FROM_SHAPE = -1;

const u8 STATE_MAP_BUTTON[STATE_MAP_SIZE] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
const u8 STATE_MAP_CHECK[STATE_MAP_SIZE] = {0, 1, 0, 1, 1, 1, 1, 0, 0};
const u8 STATE_MAP_NONE[STATE_MAP_SIZE] = {};

// Descriptors point at these blocks and do not copy them, so the blocks need static storage and
// must be filled before the board draws.
u32 Bar_Colours[COLOR_COUNT];
u32 Top_Colours[COLOR_COUNT];
u32 Rows_Colours[COLOR_COUNT];
u32 Chat_Back_Colours[COLOR_COUNT];
u32 Frame_Colours[COLOR_COUNT];
u32 Ping_Blocks[ROOM_PING_LEVELS][COLOR_COUNT];

// Gives all entries of a block the same colour, so a control looks alike whichever entry it draws
// with. An entry that must differ is set after this call.
void Block(u32* block, i32 r, i32 g, i32 b) {
    for (i32 i = 0; i < COLOR_COUNT; ++i) block[i] = UI_Color(r, g, b);
}

// Order matters for the text block: its entry 1 is changed after Block has filled it, because
// Block would overwrite the change.
void Fill_Colours() {
    Fill_Room_Colours();
    Block(Bar_Colours, 40, 40, 48);
    Block(Top_Colours, 24, 32, 56);
    Block(Rows_Colours, 208, 204, 192);
    Block(Chat_Back_Colours, 232, 228, 216);
    Block(Frame_Colours, 96, 96, 96);
    Block(Room_Text_Colours, 16, 16, 16);
    // A button's lit frame draws in entry 1.
    Room_Text_Colours[1] = UI_Color(0, 64, 160);
    Block(Room_Chat_Colours[0], 16, 16, 16);
    Block(Room_Chat_Colours[1], 0, 64, 128);
    Block(Room_System_Colours, 160, 32, 0);
    const i32 ping[ROOM_PING_LEVELS][3] = {
        {128, 128, 128}, {0, 192, 0}, {224, 224, 0}, {240, 128, 0}, {208, 0, 0}};
    for (i32 i = 0; i < ROOM_PING_LEVELS; ++i) {
        Block(Ping_Blocks[i], ping[i][0], ping[i][1], ping[i][2]);
        // The entries of a ping block are equal, so entry 0 can stand for the whole level where a
        // single colour is wanted.
        Room_Ping_Colours[i] = Ping_Blocks[i][0];
    }
}

// Children of each container.
constexpr i32 ROOT_CHILDREN = 9;
constexpr i32 BODY_CHILDREN = 3;
// Four backgrounds and side pictures, six headings, six controls per row and ten closing entries.
// With eight rows that is 4 + 6 + 48 + 10 = 68. Names and hero marks are not counted, as they sit
// in containers of their own. Nothing checks the index against this sum, so a control added to
// Declare_Window or Declare_Row must be added here too.
constexpr i32 WINDOW_CHILDREN = 4 + 6 + NET_ROOM_ROWS * 6 + 10;
constexpr i32 SETTINGS_CHILDREN = 16;
constexpr i32 CHAT_FRAME_CHILDREN = 6;
constexpr i32 BUTTONS_CHILDREN = 2;

// The thumb is kept beside the children because it belongs to the scroll bar, which is itself
// children[3], and not to the frame.
struct ChatFrameDesc {
    ControlDesc children[CHAT_FRAME_CHILDREN];
    ControlDesc thumb;
};

// Holds the whole tree in one object, so one assignment clears it and the pointers between its
// parts stay valid after the declaring functions return.
struct Declaration {
    ControlDesc root;
    ControlDesc rootChildren[ROOT_CHILDREN];
    ControlDesc body[BODY_CHILDREN];
    ControlDesc window[WINDOW_CHILDREN];
    ControlDesc names[NET_ROOM_ROWS];
    ControlDesc marks[NET_ROOM_ROWS];
    ControlDesc settings[SETTINGS_CHILDREN];
    // Shared by both sliders: a descriptor is only a template, so the two containers can point at
    // the same one.
    ControlDesc sliderThumb;
    ChatFrameDesc lobbyChat;
    ChatFrameDesc roomChat;
    ControlDesc buttons[BUTTONS_CHILDREN];
};
Declaration Decl;

// A passive rectangle with id 0. The colour array is kept by pointer and must outlive the
// descriptor.
ControlDesc Colour_Block(i32 x, i32 y, i32 w, i32 h, const u32* colours) {
    ControlDesc d = Plain_Desc(0, CT_CONTROL, PT_COLOR, x, y, w, h);
    d.colours = colours;
    return d;
}

// Base of the labels, text buttons and chat input. The label pointer is stored as it is, so its
// text has to live as long as the descriptor.
ControlDesc Text(u16 id, u8 type, i32 x, i32 y, i32 w, i32 h, const char* label = nullptr) {
    ControlDesc d = Plain_Desc(id, type, PT_TEXT, x, y, w, h);
    d.loaded = &MenuFont;
    d.colours = Room_Text_Colours;
    d.param = TEXT_ALIGN_LEFT;
    d.vAlign = TEXT_ALIGN_CENTRED;
    d.label = label;
    return d;
}

ControlDesc Label(i32 x, i32 y, i32 w, i32 h, i32 text) {
    return Text(0, CT_CONTROL, x, y, w, h, GetErrorMsg(text));
}

// Starts without a label. Room_Control_Callback tells the buttons apart by id alone, so an id must
// not be used twice among them.
ControlDesc Text_Button(u16 id, i32 x, i32 y, i32 w, i32 h) {
    ControlDesc d = Text(id, CT_PUSH_BUTTON, x, y, w, h);
    d.stateMap = STATE_MAP_BUTTON;
    d.callback = Room_Control_Callback;
    return d;
}

ControlDesc Check_Box(u16 id, i32 x, i32 y) {
    ControlDesc d = Plain_Desc(id, CT_CHECK_BUTTON, PT_IMAGE, x, y, 29, 12);
    d.fNameToLoad = "mjirdy";
    d.stateMap = STATE_MAP_CHECK;
    d.callback = Room_Control_Callback;
    return d;
}

// Stores the pointer and the count without copying the children, so the array may be filled before
// or after this call but has to hold count entries by the time the tree is read.
ControlDesc Container_Of(u16 id, i32 x, i32 y, i32 w, i32 h, const ControlDesc* children,
                         i32 count) {
    ControlDesc d = Plain_Desc(id, CT_CONTAINER, PT_NONE, x, y, w, h);
    d.childCount = count;
    d.children = children;
    return d;
}

// The address of the bound integer travels in value; Room_Slider_Callback casts it back to i32*
// and reads the position from there. It must therefore never point at an automatic variable.
ControlDesc Slider(u16 id, i32 y, i32* value) {
    ControlDesc d = Plain_Desc(id, CT_CONTAINER, PT_NONE, 20, y, 140, 11);
    d.value = reinterpret_cast<std::intptr_t>(value);
    d.callback = Room_Slider_Callback;
    d.childCount = 1;
    d.children = &Decl.sliderThumb;
    return d;
}

// The two slider values are static because their addresses stay in the descriptors after the
// return. They are initialised once, so a second declaration does not by itself put them back to
// 128.
void Declare_Settings() {
    // The sliders show their binding's field; until the exchange they hold
    // the middle position.
    static i32 latency = 128, speed = 128;
    ControlDesc* s = Decl.settings;
    i32 n = 0;
    s[n++] = Shape_Desc(0, CT_CONTROL, "mjirkln", 0, 0, 11 | SPLIT_STRETCH, 172);
    s[n++] = Shape_Desc(0, CT_CONTROL, "mjirgt", 220, 0, 11 | SPLIT_STRETCH, 172);
    s[n++] = Text(ID_MAP_NAME, CT_CONTROL, 20, 3, 132, 14);
    s[n++] = Text(ID_MAP_SIZE, CT_CONTROL, 20, 17, 132, 14);
    s[n++] = Label(20, 31, 60, 14, TEXT_PLAYER_COUNT);
    s[n++] = Text(ID_MAP_PLAYERS, CT_CONTROL, 86, 31, 65, 14);
    s[n++] = Label(20, 45, 140, 14, TEXT_LATENCY);
    Decl.sliderThumb = Shape_Desc(0, CT_CONTROL, "mjsiball", 0, 0, SIZE_FROM_SHAPE, 0);
    Decl.sliderThumb.stateMap = STATE_MAP_NONE;
    s[n++] = Slider(ID_ROOM_LATENCY, 58, &latency);
    s[n++] = Label(20, 73, 140, 14, TEXT_SPEED);
    s[n++] = Slider(ID_GAME_SPEED, 86, &speed);
    s[n++] = Label(20, 101, 80, 14, TEXT_GAME_TYPE);
    s[n++] = Text_Button(ID_GAME_TYPE, 100, 101, 114, 14);
    s[n++] = Label(20, 137, 86, 14, TEXT_GAME_CLOCK);
    s[n++] = Check_Box(ID_GAME_CLOCK, 108, 137);
    s[n++] = Label(20, 151, 86, 14, TEXT_NET_DEFEAT);
    s[n++] = Check_Box(ID_NET_DEFEAT, 108, 151);
}

// A chat frame: title, list, frame picture, scroll bar and its two arrows.
ControlDesc Chat_Frame(ChatFrameDesc* f, u16 id, i32 title, u16 list, u16 bar) {
    ControlDesc* c = f->children;
    c[0] = Label(21, 16, 147, 18, title);
    c[1] = Plain_Desc(list, CT_CONTAINER, PT_NONE, 31, 39, 497, 177);
    // The list and its scroll parts are tied together by id: an arrow's value names the bar, and
    // the bar's value names the list. Both chat frames use the same two arrow ids, so the value is
    // what leads an arrow to its own bar.
    c[1].callback = List_OnWheel;
    c[2] = Shape_Desc(0, CT_CONTROL, "mjirkln", 2, 33, 11 | SPLIT_STRETCH, 189);
    f->thumb = Shape_Desc(0, CT_CONTROL, "mjiscrc", 0, 0, SIZE_FROM_SHAPE, 0);
    c[3] = Plain_Desc(bar, CT_CONTAINER, PT_NONE, 4, 44, 11, 167);
    c[3].callback = ScrollBar_OnEvent;
    c[3].value = list;
    c[3].childCount = 1;
    c[3].children = &f->thumb;
    c[4] = Shape_Desc(ID_ROOM_CHAT_UP, CT_PUSH_BUTTON, "mjisup", 0, 33, 16, 11);
    c[4].callback = ScrollUp_Callback;
    c[4].value = bar;
    // The lower arrow is 11 high and starts at 211, so it ends at 222, the height of the frame.
    c[5] = Shape_Desc(ID_ROOM_CHAT_DOWN, CT_PUSH_BUTTON, "mjisdn", 0, 211, 16, 11);
    c[5].callback = ScrollDown_Callback;
    c[5].value = bar;
    // Both chat frames get this same rectangle; On_Chat_Mode shows one and hides the other. The
    // container is then given a colour picture so that it has a background of its own.
    ControlDesc d = Container_Of(id, 39, 200, 600, 222, c, CHAT_FRAME_CHILDREN);
    d.picType = PT_COLOR;
    d.colours = Chat_Back_Colours;
    return d;
}

// Appends six controls to w, moving the caller's n, and puts the name and hero mark of the row
// into their separate arrays. Ids are group + r, which Room_Row_Control splits again when a
// control reports an event.
void Declare_Row(ControlDesc* w, i32& n, i32 r) {
    const i32 y = 34 + ROW_PITCH * r;
    const auto id = [r](u16 group) { return static_cast<u16>(group + r); };
    // One pixel larger than the colour button on each side: it starts at 53 and is 32 wide,
    // against 54 and 30, which leaves a thin border around the swatch.
    w[n++] = Colour_Block(53, y - 1, 32, 18, Frame_Colours);
    ControlDesc colour = Plain_Desc(id(ID_ROW_COLOUR), CT_PUSH_BUTTON, PT_COLOR, 54, y, 30, 16);
    colour.colours = Room_Text_Colours;
    colour.stateMap = STATE_MAP_BUTTON;
    colour.callback = Room_Control_Callback;
    w[n++] = colour;
    w[n++] = Text_Button(id(ID_ROW_FACTION), 250, y, 54, 17);
    w[n++] = Text_Button(id(ID_ROW_TEAM), 323, y, 54, 17);
    ControlDesc ping = Plain_Desc(id(ID_ROW_PING), CT_CONTROL, PT_COLOR, 399, y, 25, 17);
    ping.colours = Ping_Blocks[0];
    w[n++] = ping;
    // Four pixels down, level with the hero mark, whose own offset of 4 is counted from a
    // container that starts at 34.
    w[n++] = Check_Box(id(ID_ROW_READY), 444, y + 4);
    // Positions here are relative to the name container, which starts at y 34, so the row term is
    // used without the 34. Row 2 gives 38 here and 34 + 38 = 72 in the window, the same y as its
    // other controls.
    Decl.names[r] = Text_Button(id(ID_ROW_PLAYER), 4, ROW_PITCH * r, 125, 18);
    Decl.marks[r] =
        Shape_Desc(id(ID_ROW_HERO_MARK), CT_CONTROL, "mjhero", 0, 4 + ROW_PITCH * r, 27, 12);
}

void Declare_Window() {
    ControlDesc* w = Decl.window;
    i32 n = 0;
    w[n++] = Colour_Block(0, 0, SCREEN_W, 200, Rows_Colours);
    w[n++] = Colour_Block(0, 200, SCREEN_W, 276, Chat_Back_Colours);
    w[n++] = Shape_Desc(0, CT_CONTROL, "mjirkln", 32, 34, 11 | SPLIT_STRETCH, ROWS_HEIGHT);
    w[n++] = Shape_Desc(0, CT_CONTROL, "mjirgt", 757, 34, 11 | SPLIT_STRETCH, ROWS_HEIGHT);
    // These are the x positions of the columns in Declare_Row, except that 100 is the left edge of
    // the name container. Moving a column means changing both places.
    const i32 headX[] = {54, 100, 250, 323, 399, 444};
    const i32 heads[] = {TEXT_HEAD_COLOUR, TEXT_HEAD_PLAYER, TEXT_HEAD_FACTION,
                         TEXT_HEAD_TEAM,   TEXT_HEAD_PING,   TEXT_HEAD_READY};
    for (i32 k = 0; k < 6; ++k) w[n++] = Label(headX[k], 9, 70, 21, heads[k]);
    for (i32 r = 0; r < NET_ROOM_ROWS; ++r) Declare_Row(w, n, r);
    w[n++] = Container_Of(ID_ROOM_PLAYERS, 100, 34, 130, ROWS_HEIGHT, Decl.names, NET_ROOM_ROWS);
    w[n++] = Container_Of(ID_ROOM_HERO_MARKS, 477, 34, 27, ROWS_HEIGHT, Decl.marks, NET_ROOM_ROWS);
    w[n++] = Colour_Block(39, 428, 11, 14, Frame_Colours);
    ControlDesc leave = Shape_Desc(ID_ROOM_BACK, CT_PUSH_BUTTON, "mjglex", 667, 428, 15, 18);
    leave.label = GetErrorMsg(TEXT_HELP_LEAVE);
    leave.stateMap = STATE_MAP_NONE;
    // Leaving goes straight to the default button handling and so does not depend on
    // Net_Room.open, unlike the buttons that use Room_Control_Callback.
    leave.callback = Default_Button_Callback;
    w[n++] = leave;
    w[n++] = Colour_Block(59, 449, 600, 1, Frame_Colours);
    ControlDesc input = Text(ID_ROOM_CHAT_INPUT, CT_EDIT, 59, 433, 600, 20, "");
    input.callback = Room_Chat_Input_Callback;
    w[n++] = input;
    Declare_Settings();
    w[n++] = Container_Of(ID_ROOM_SETTINGS, 537, 19, 231, 172, Decl.settings, SETTINGS_CHILDREN);
    w[n++] = Chat_Frame(&Decl.lobbyChat, ID_ROOM_LOBBY_CHAT_FRAME, TEXT_LOBBY_CHAT,
                        ID_ROOM_LOBBY_LIST, ID_ROOM_LOBBY_BAR);
    w[n++] = Chat_Frame(&Decl.roomChat, ID_ROOM_CHAT_FRAME, TEXT_ROOM_CHAT, ID_ROOM_LIST,
                        ID_ROOM_CHAT_BAR);
    // Text_Button leaves the label null, so the fixed text is put in afterwards.
    Decl.buttons[0] = Text_Button(ID_ROOM_CHAT_MODE, 4, 16, 120, 18);
    Decl.buttons[0].label = TOGGLE_CHAT_LABEL;
    Decl.buttons[1] = Shape_Desc(ID_ROOM_START, CT_PUSH_BUTTON, "mjmgo", 4, 95, 172, 112);
    Decl.buttons[1].label = GetErrorMsg(TEXT_HELP_START);
    Decl.buttons[1].stateMap = STATE_MAP_NONE;
    Decl.buttons[1].callback = Room_Control_Callback;
    w[n++] = Container_Of(0, 550, 200, 200, 226, Decl.buttons, BUTTONS_CHILDREN);
}

// The two invisible controls that exist for their hot keys.
ControlDesc Key_Control(u16 id, ControlCallback callback) {
    // A block of no width and no height covers no pixels but is still a control with an id and a
    // callback, which is what a hot key needs.
    ControlDesc d = Colour_Block(0, 0, 0, 0, Bar_Colours);
    d.id = id;
    d.callback = callback;
    return d;
}

}  // namespace

const ControlDesc* NetRoom_Declare(const char* gameName) {
    // Wipes the previous tree in place. The address returned is the same after each call, so an
    // older root pointer then refers to the new board.
    Decl = Declaration{};
    Fill_Colours();
    Declare_Window();
    ControlDesc window =
        Container_Of(ID_ROOM_WINDOW, 0, 0, SCREEN_W, 476, Decl.window, WINDOW_CHILDREN);
    // The window container carries a callback of its own besides those of its children.
    window.callback = Room_GameStarted_Callback;
    Decl.body[0] = window;
    Decl.body[1] = Key_Control(ID_ROOM_ANY_KEY, Room_AnyKey_Callback);
    Decl.body[2] = Key_Control(ID_ROOM_CHAT_SCROLL, Room_ChatScroll_Callback);
    ControlDesc* c = Decl.rootChildren;
    i32 n = 0;
    c[n++] = Colour_Block(0, 0, SCREEN_W, 22, Bar_Colours);
    // The descriptor keeps gameName itself, so the caller's buffer must outlive the use of the
    // tree. Null is tested before the first character is read.
    c[n++] = Text(0, CT_CONTROL, 5, 5, 150, 17, gameName && gameName[0] ? gameName : " ");
    c[n++] = Plain_Desc(0, CT_CONTROL, PT_IMAGE, 702, 0, 51, 22);
    // n has already moved on, so the entry just written is n - 1.
    c[n - 1].fNameToLoad = "mjhvx";
    ControlDesc exit = Plain_Desc(ID_ROOM_MENU_EXIT, CT_PUSH_BUTTON, PT_IMAGE, 753, 0, 47, 22);
    exit.fNameToLoad = "mjexit";
    exit.stateMap = STATE_MAP_BUTTON;
    exit.callback = Default_Button_Callback;
    c[n++] = exit;
    c[n++] = Colour_Block(0, 22, SCREEN_W, 102, Top_Colours);
    c[n++] = Shape_Desc(0, CT_CONTROL, "mjtopimg", 0, 45, SCREEN_W, 79);
    c[n++] = Colour_Block(0, 124, SCREEN_W, 200, Rows_Colours);
    c[n++] = Colour_Block(0, 124, SCREEN_W, 276, Chat_Back_Colours);
    // The body starts at 124 and is 476 high, reaching 600. Coordinates in Declare_Window count
    // from this top edge: a row at 34 lies at 158 on the screen.
    c[n++] = Container_Of(ID_ROOM_BODY, 0, 124, SCREEN_W, 476, Decl.body, BODY_CHILDREN);
    Decl.root = Container_Of(0, 0, 0, SCREEN_W, SCREEN_H, c, ROOT_CHILDREN);
    Decl.root.label = GetErrorMsg(TEXT_ROOM_TITLE);
    return &Decl.root;
}
