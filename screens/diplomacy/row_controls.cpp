/*
 * Turns rows of players and heroes into control descriptors and builds a finished panel from them.
 * The row functions return descriptors by value, but texts, colours and child lists inside them
 * are only pointers, so generated names and colours sit in static tables with one entry per row.
 * Partner_Row_Controls combines the single pieces into whole partner rows. A caller collects
 * everything in one child array and hands it to Build_Row_Panel, which makes the board and then
 * binds its keys.
 */
#include "screens/diplomacy/row_controls.h"

#include <cstdio>

#include "control/text/text_tables.h"
#include "screens/campaign/mission_lines.h"
#include "screens/diplomacy/diplomacy_panels.h"
#include "screens/frame/front_frame.h"
#include "screens/ingame/ingame_panels.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"
#include "world/map/map_view_hooks.h"

namespace {

constexpr i32 COLOUR_BOX_WIDTH = 32;
constexpr i32 COLOUR_BOX_HEIGHT = 16;
constexpr i32 PLAYER_COLOURS_SHOWN = 8;

u32 Row_Colours[DIPLOMACY_ROWS_SHOWN][COLOR_COUNT];

// The lowest byte is passed first: 0x0000FF becomes UI_Color(255, 0, 0).
u32 Display_Colour(u32 bgr) {
    return UI_Color(bgr & 255, (bgr >> 8) & 255, (bgr >> 16) & 255);
}

}  // namespace

// Each row has its own buffer, so several unnamed players can be on show together. The index must
// be below DIPLOMACY_ROWS_SHOWN.
const char* Player_Row_Name(i32 i, const PlayerRow* row) {
    static char unnamed[DIPLOMACY_ROWS_SHOWN][16];
    if (row && row->name) return row->name;
    std::snprintf(unnamed[i], sizeof unnamed[i], "Player %d", static_cast<int>(i + 1));
    return unnamed[i];
}

ControlDesc Row_Text(i32 x, i32 y, i32 w, i32 h, const char* text) {
    ControlDesc d = Plain_Desc(0, CT_CONTROL, PT_TEXT, x, y, w, h);
    d.loaded = &MenuFont;
    d.colours = Panel_Text_Block();
    d.label = text ? text : "";
    return d;
}

ControlDesc Row_Colour_Box(i32 row, i32 x, i32 y, i32 colour) {
    const i32 entry = colour >= 0 && colour < PLAYER_COLOURS_SHOWN ? colour : 0;
    u32* block = Row_Colours[row];
    // Every entry of the block gets the same colour, so the box looks alike whichever entry is
    // used.
    for (i32 i = 0; i < COLOR_COUNT; ++i) block[i] = Display_Colour(Player_Colors[entry]);
    ControlDesc d = Plain_Desc(0, CT_CONTROL, PT_COLOR, x, y, COLOUR_BOX_WIDTH, COLOUR_BOX_HEIGHT);
    d.colours = block;
    return d;
}

ControlDesc Row_Frame(i32 x, i32 y) {
    return Shape_Desc(0, CT_CONTROL, ROW_FRAME_SHAPE, x, y, SIZE_FROM_SHAPE, 0);
}

ControlDesc Row_Radio(u16 id, i32 x, i32 y, ControlCallback callback) {
    ControlDesc d = Shape_Desc(id, CT_RADIO_BUTTON, ROW_BUTTON_SHAPE, x, y, SIZE_FROM_SHAPE, 0);
    d.stateMap = CHOICE_STATE_MAP;
    d.callback = callback;
    return d;
}

ControlDesc Row_Check(u16 id, i32 x, i32 y, bool checked, ControlCallback callback) {
    ControlDesc d = Shape_Desc(id, CT_CHECK_BUTTON, ROW_BUTTON_SHAPE, x, y, SIZE_FROM_SHAPE, 0);
    d.stateMap = CHECK_STATE_MAP;
    // The label carries the starting state as a coded number here, not a text.
    d.label = Label_Code(checked ? CHECK_STATE_ON : CHECK_STATE_OFF);
    d.callback = callback;
    return d;
}

i32 Rows_Shown(i32 n) {
    return n < 0 ? 0 : n > DIPLOMACY_ROWS_SHOWN ? DIPLOMACY_ROWS_SHOWN : n;
}

i32 Row_Step(i32 n, i32 normal, i32 tight) {
    return n >= DIPLOMACY_ROWS_SHOWN ? tight : normal;
}

void Bind_Back_And_Ok() {
    Bind_Hot_Keys(ID_PANEL_CLOSE, SCAN_DIGIT_1, SCAN_DIPLOMACY_ESCAPE);
    Bind_Hot_Keys(ID_PANEL_OK, SCAN_DIGIT_1 + 1, SCAN_ENTER_KEY);
}

Control* Build_Row_Panel(i32 titleText, const ControlDesc* children, i32 count) {
    const ControlDesc root = Panel_Root(50, 370, 320, GetErrorMsg(titleText), children, count);
    SetMouseShape(CURSOR_ARROW);
    Control* board = Build_Panel(&root, nullptr);
    // The keys belong to buttons on the board, so they are bound only once it exists.
    if (board) Bind_Back_And_Ok();
    return board;
}

Control* Board_Control(u16 id) {
    Control* board = Main_Board();
    return board ? FindCtrl(board, id) : nullptr;
}

i32 Partner_Row_Controls(ControlDesc* radios, ControlDesc* rows, const PartnerLayout& layout) {
    const i32 n = Rows_Shown(PartnerRows_Count());
    // The tight step is 7/8 of the normal one, rounded down: 20 becomes 140 / 8 = 17, so eight
    // rows take no more height than seven normal ones.
    const i32 step =
        Row_Step(n, layout.step, layout.step * (DIPLOMACY_ROWS_SHOWN - 1) / DIPLOMACY_ROWS_SHOWN);
    for (i32 i = 0; i < n; ++i) {
        const PlayerRow* r = PartnerRows_Get(i);
        const i32 y = layout.top + step * i;
        // Buttons are placed relative to their group and leave out layout.top, so the caller has
        // to put the group at that height. The other pieces lie on the panel and include it.
        radios[i] = Row_Radio(static_cast<u16>(ID_FIRST_ROW + i), 0, step * i, Partner_OnSelect);
        ControlDesc* row = rows + PARTNER_ROW_CONTROLS * i;
        row[0] = Row_Text(170, y, layout.nameWidth, layout.nameHeight, Player_Row_Name(i, r));
        row[1] = Row_Colour_Box(i, 120, y, r->colour);
        row[2] = Row_Frame(120, y);
        row[3] = Row_Frame(80, y);
    }
    return n;
}

// The children are referenced, not copied, so the array must last until the board is built.
ControlDesc Row_Group(u16 id, i32 x, i32 y, i32 w, i32 h, const ControlDesc* radios, i32 n) {
    ControlDesc d = Plain_Desc(id, CT_CONTAINER, PT_NONE, x, y, w, h);
    d.childCount = n;
    d.children = radios;
    return d;
}
