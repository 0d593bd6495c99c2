/*
 * Builds the room window as one static tree of control descriptors: a root container whose
 * children are the headers, the player rows, two nested containers and two buttons. Small helpers
 * fill in the settings that controls of one kind share, and LocalRoom_Declare writes the results
 * into Room_Decl and links parents to child arrays by pointer. A second call overwrites the tree
 * that the first one returned. Most controls that react report to LocalRoom_OnControl, which tells
 * them apart by id; the speed slider has a handler of its own.
 */
#include "control/text/text_tables.h"
#include "netgame/setup/local_setup.h"
#include "screens/frame/front_frame.h"
#include "screens/room/local_room_screen.h"
#include "screens/room/local_room_screen_parts.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/pictures/picture.h"

namespace {

constexpr i32 ROOM_TEXT_COLOUR_HEADER = 4201;
constexpr i32 ROOM_TEXT_PLAYER_HEADER = 4202;
constexpr i32 ROOM_TEXT_READY_HEADER = 4205;
constexpr i32 ROOM_TEXT_FACTION_HEADER = 4206;
constexpr i32 ROOM_TEXT_TEAM_HEADER = 4207;
constexpr i32 ROOM_TEXT_PLAYER_COUNT = 4251;
constexpr i32 ROOM_TEXT_GAME_SPEED = 4131;
constexpr i32 ROOM_TEXT_GAME_TYPE = 4225;
constexpr i32 ROOM_TEXT_GAME_CLOCK = 4245;
constexpr i32 ROOM_TEXT_HELP_BACK = 4021;
constexpr i32 ROOM_TEXT_HELP_START = 4002;

// Ids the plain labels share.
constexpr u16 ROOM_ID_SPEED_LABEL = 19;
constexpr u16 ROOM_ID_SETTING_LABEL = 8;

constexpr i32 ROOM_ROWS = 8;
constexpr i32 ROOM_ROW_PITCH = 19;
constexpr i32 ROOM_TEXT_ALIGN_LEFT = 0;
constexpr i32 ROOM_TEXT_ALIGN_CENTRED = 2;
// Sits above the low 16 bits so it can be combined with a width in one number: 300 | (3 << 16) is
// 196908. The width itself has to stay below 65536.
constexpr i32 ROOM_SPLIT_MODE_3 = 3 << 16;
// A width of -1 and a height of 0 take the shape's own size.
constexpr i32 ROOM_SIZE_FROM_SHAPE = -1;

const u8 ROOM_STATE_MAP_A[STATE_MAP_SIZE] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
const u8 ROOM_STATE_MAP_B[STATE_MAP_SIZE] = {0, 1, 0, 1, 1, 1, 1, 0, 0};
const u8 ROOM_STATE_MAP_Z[STATE_MAP_SIZE] = {};
const char ROOM_WINDOW_LABEL[] = "MENU BAR";

// 5 headers, a frame and four controls a row, the two columns and the two
// buttons.
constexpr i32 ROOM_WINDOW_CHILDREN = 5 + ROOM_ROWS * 5 + 4;
// Must match the entries Room_Declare_Settings writes, s[0] to s[10], because the container takes
// this number as its child count.
constexpr i32 ROOM_SETTINGS_CHILDREN = 11;

// Parents hold raw pointers into these arrays, so they live together in static storage and not on
// the stack of the declaring function. The player buttons have an array of their own because they
// are children of a nested container.
struct RoomDeclaration {
    ControlDesc window;
    ControlDesc windowChildren[ROOM_WINDOW_CHILDREN];
    ControlDesc players[ROOM_ROWS];
    ControlDesc settings[ROOM_SETTINGS_CHILDREN];
    ControlDesc thumb;
};
RoomDeclaration Room_Decl;

// Common base of the text controls. Callers that pass no label get a null one, and the buttons add
// their state map and callback afterwards.
ControlDesc Room_Text(u16 id, u8 type, i32 x, i32 y, i32 w, i32 h, const char* label = nullptr) {
    ControlDesc d = Plain_Desc(id, type, PT_TEXT, x, y, w, h);
    d.loaded = &MenuFont;
    d.colours = Menu_Black_Text;
    d.param = ROOM_TEXT_ALIGN_LEFT;
    d.vAlign = ROOM_TEXT_ALIGN_CENTRED;
    d.label = label;
    return d;
}

// The text id is looked up while declaring, so the label gets the wording that is current at that
// moment.
ControlDesc Room_Label(u16 id, i32 x, i32 y, i32 w, i32 h, i32 text) {
    return Room_Text(id, CT_CONTROL, x, y, w, h, GetErrorMsg(text));
}

ControlDesc Room_Row_Button(u16 id, i32 x, i32 y, i32 w, i32 h) {
    ControlDesc d = Room_Text(id, CT_PUSH_BUTTON, x, y, w, h);
    d.stateMap = ROOM_STATE_MAP_A;
    d.callback = LocalRoom_OnControl;
    return d;
}

ControlDesc Room_Block(u16 id, i32 x, i32 y, i32 w, i32 h, const u32* colours) {
    ControlDesc d = Plain_Desc(id, CT_CONTROL, PT_COLOR, x, y, w, h);
    d.colours = colours;
    return d;
}

// Serves both the ready boxes of the rows and the game clock box, so the size is fixed and only
// the id and position vary.
ControlDesc Room_Ready_Box(u16 id, i32 x, i32 y) {
    ControlDesc d = Plain_Desc(id, CT_CHECK_BUTTON, PT_IMAGE, x, y, 29, 12);
    d.fNameToLoad = "mjirdy";
    d.stateMap = ROOM_STATE_MAP_B;
    d.callback = LocalRoom_OnControl;
    return d;
}

// Both buttons sit on the same line, y 324, and are 26 by 26; the caller chooses the picture, the
// column, the text and who handles the click.
ControlDesc Room_Shape_Button(u16 id, const char* shape, i32 x, i32 text,
                              ControlCallback callback) {
    ControlDesc d = Plain_Desc(id, CT_PUSH_BUTTON, PT_SHAPE, x, 324, 26, 26);
    d.fNameToLoad = shape;
    d.stateMap = ROOM_STATE_MAP_Z;
    d.label = GetErrorMsg(text);
    d.callback = callback;
    return d;
}

void Room_Declare_Settings() {
    ControlDesc* s = Room_Decl.settings;
    s[0] = Room_Text(ID_MAP_NAME, CT_CONTROL, 0, 3, 132, 14);
    s[1] = Room_Text(ID_MAP_SIZE, CT_CONTROL, 0, 17, 132, 14);
    s[2] = Room_Label(0, 0, 31, 60, 14, ROOM_TEXT_PLAYER_COUNT);
    s[3] = Room_Text(ID_MAP_PLAYERS, CT_CONTROL, 66, 31, 65, 14);
    s[4] = Room_Label(ROOM_ID_SPEED_LABEL, 122, 0, 132, 14, ROOM_TEXT_GAME_SPEED);
    s[5] = Room_Block(ROOM_ID_SPEED_LABEL, 122, 18, 140, 1, Menu_Grey);
    Room_Decl.thumb = Plain_Desc(0, CT_CONTROL, PT_SHAPE, 0, 0, ROOM_SIZE_FROM_SHAPE, 0);
    // The thumb is the slider's only child and stays outside settings[], so it is not counted
    // among the eleven.
    Room_Decl.thumb.fNameToLoad = "mjsgball";
    Room_Decl.thumb.stateMap = ROOM_STATE_MAP_Z;
    s[6] = Plain_Desc(ID_GAME_SPEED, CT_CONTAINER, PT_NONE, 122, 13, 140, 11);
    // Carries the address of the gameSpeed field, not the speed itself. LocalRoom_OnSpeedSlider
    // turns away a slider whose value is 0.
    s[6].value = reinterpret_cast<std::intptr_t>(&Get_Local_Game_Settings()->gameSpeed);
    s[6].callback = LocalRoom_OnSpeedSlider;
    s[6].childCount = 1;
    s[6].children = &Room_Decl.thumb;
    s[7] = Room_Label(ROOM_ID_SETTING_LABEL, 122, 25, 82, 14, ROOM_TEXT_GAME_TYPE);
    s[8] = Room_Row_Button(ID_GAME_TYPE, 186, 25, 100, 14);
    s[9] = Room_Label(ROOM_ID_SETTING_LABEL, 122, 41, 82, 14, ROOM_TEXT_GAME_CLOCK);
    s[10] = Room_Ready_Box(ID_GAME_CLOCK, 210, 41);
}

}  // namespace

const ControlDesc* LocalRoom_Declare() {
    Fill_Room_Colours();
    ControlDesc* w = Room_Decl.windowChildren;
    i32 n = 0;
    w[n++] = Room_Label(0, 26, 31, 61, 21, ROOM_TEXT_COLOUR_HEADER);
    w[n++] = Room_Label(0, 87, 31, 87, 21, ROOM_TEXT_PLAYER_HEADER);
    w[n++] = Room_Label(0, 174, 31, 76, 21, ROOM_TEXT_FACTION_HEADER);
    w[n++] = Room_Label(0, 250, 31, 80, 21, ROOM_TEXT_TEAM_HEADER);
    w[n++] = Room_Label(0, 305, 31, 61, 21, ROOM_TEXT_READY_HEADER);
    for (i32 r = 0; r < ROOM_ROWS; ++r) {
        // Row 0 starts at y 54 and row 7 at 54 + 19 * 7 = 187.
        const i32 y = 54 + ROOM_ROW_PITCH * r;
        // A row control's id is its group id plus the row, so row 3 of the team group is
        // ID_ROW_TEAM + 3. LocalRoom_OnControl has the id split back into both parts, so group ids
        // must lie at least eight apart.
        const auto id = [r](u16 group) { return static_cast<u16>(group + r); };
        // One unit larger than the colour button on every side (32 by 18 around 30 by 16), which
        // leaves a thin grey edge.
        w[n++] = Room_Block(0, 25, y - 1, 32, 18, Menu_Grey);
        ControlDesc colour = Plain_Desc(id(ID_ROW_COLOUR), CT_PUSH_BUTTON, PT_COLOR, 26, y, 30, 16);
        colour.colours = Menu_White;
        colour.stateMap = ROOM_STATE_MAP_A;
        colour.callback = LocalRoom_OnControl;
        w[n++] = colour;
        w[n++] = Room_Row_Button(id(ID_ROW_FACTION), 174, y, 50, 17);
        w[n++] = Room_Row_Button(id(ID_ROW_TEAM), 250, y, 50, 17);
        w[n++] = Room_Ready_Box(id(ID_ROW_READY), 305, y + 4);
        // The y here leaves out the 54 used for the other controls of the row, because the players
        // container already carries it.
        Room_Decl.players[r] = Room_Row_Button(id(ID_ROW_PLAYER), 4, ROOM_ROW_PITCH * r, 80, 18);
    }
    // The height of 170 covers the last row, which ends at 19 * 7 + 18 = 151.
    ControlDesc players = Plain_Desc(ID_ROOM_PLAYERS, CT_CONTAINER, PT_NONE, 87, 54, 86, 170);
    players.childCount = ROOM_ROWS;
    players.children = Room_Decl.players;
    w[n++] = players;
    Room_Declare_Settings();
    ControlDesc settings =
        Plain_Desc(ID_ROOM_SETTINGS, CT_CONTAINER, PT_NONE, 46, 217, 300 | ROOM_SPLIT_MODE_3, 164);
    settings.childCount = ROOM_SETTINGS_CHILDREN;
    settings.children = Room_Decl.settings;
    w[n++] = settings;
    w[n++] =
        Room_Shape_Button(ID_ROOM_BACK, "mjscex", 79, ROOM_TEXT_HELP_BACK, Default_Button_Callback);
    // Unlike the back button, this one does not go straight to Default_Button_Callback:
    // LocalRoom_OnControl first asks whether the game can start.
    w[n++] =
        Room_Shape_Button(ID_ROOM_START, "mjscok", 139, ROOM_TEXT_HELP_START, LocalRoom_OnControl);
    Room_Decl.window = Plain_Desc(ID_ROOM_WINDOW, CT_CONTAINER, PT_COLOR, 0, 0, 367, 375);
    Room_Decl.window.colours = Menu_Light_Grey;
    Room_Decl.window.label = ROOM_WINDOW_LABEL;
    // n has reached 49 here: 5 headers, 8 rows of 5, two containers and two buttons. It must not
    // exceed ROOM_WINDOW_CHILDREN.
    Room_Decl.window.childCount = n;
    Room_Decl.window.children = Room_Decl.windowChildren;
    return &Room_Decl.window;
}
