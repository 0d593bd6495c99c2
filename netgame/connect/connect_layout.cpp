/*
 * Builds the control descriptors of one connection panel in static storage and hands the finished
 * panel to the front end. ConnectLayout_Begin must come first, since it clears the storage and
 * fills the colour tables; the calls after it append children in the order they are made, and
 * ConnectLayout_Place wraps them in the container. The descriptors point at one another and at
 * texts inside that storage, so one declaration exists at a time and its pointers serve until the
 * next Begin.
 */
#include "netgame/connect/connect_layout.h"

#include "control/text/text_tables.h"
#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "netgame/connect/connect_hooks.h"
#include "netgame/connect/setup_buffers.h"
#include "ui/edit/text_field.h"
#include "ui/lists/drop_down.h"
#include "ui/scroll/scroll_bar.h"

// Holds zeros until the first ConnectLayout_Begin, which fills it on each call.
u32 Connect_Line_Colours[COLOR_COUNT];

namespace {

constexpr i32 MAX_PANEL_CHILDREN = 16;
constexpr i32 MAX_PANEL_TEXTS = 4;
constexpr u8 RADIO_STATE_MAP[STATE_MAP_SIZE] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr i32 FATAL_LAYOUT_FULL = 3200;
constexpr u32 PANEL_GREY = 0xEBEBEB;
constexpr u32 LINE_GREY = 0x757474;
constexpr u32 LINE_BLUE = 0x013F94;
constexpr i32 BUTTON_ROW_X = 79;
constexpr i32 BUTTON_ROW_STEP = 60;
// The scroll bar stands 25 pixels left of its list, 2 pixels inside its
// frame picture; the arrows cover the frame's ends.
constexpr i32 BAR_OFFSET_X = 25;
constexpr i32 BAR_WIDTH = 11;
constexpr i32 BAR_INSET = 2;
constexpr i32 ARROW_WIDTH = 10;
constexpr i32 ARROW_HEIGHT = 4;
// Combined with a width by OR: the width keeps the low 16 bits and the 2 stands above them, so a
// bar 11 wide is passed as 0x2000B.
constexpr i32 SPLIT_MODE_2 = 2 << 16;
constexpr i32 SIZE_FROM_SHAPE = -1;
constexpr char PANEL_CAPTION[] = "MENU BAR";

// Everything a panel's descriptors point to lives here, because a descriptor holds plain pointers
// to its children and label.
struct Declaration {
    ControlDesc children[MAX_PANEL_CHILDREN];
    i32 count = 0;
    // There is one thumb, so a declaration has room for one ConnectLayout_List.
    ControlDesc thumb;
    // One group's worth of radio lines: a second ConnectLayout_Radios in the same declaration
    // would overwrite the first group's.
    ControlDesc radios[CONNECT_RADIO_MAX];
    // The texts of labels and fields, which the board copies when it is
    // made.
    char texts[MAX_PANEL_TEXTS][SETUP_BUFFER_SIZE];
    i32 textCount = 0;
    ControlDesc panel;
};
Declaration Layout;
u32 Panel_Colours[COLOR_COUNT];

// Splits 0xRRGGBB for the display driver: LINE_BLUE, 0x013F94, becomes r 1, g 63, b 148. Without a
// driver function the packed value is used as it is.
u32 Driver_Colour(u32 rgb) {
    const i32 r = static_cast<i32>((rgb >> 16) & 0xFF);
    const i32 g = static_cast<i32>((rgb >> 8) & 0xFF);
    const i32 b = static_cast<i32>(rgb & 0xFF);
    return Driver_Table.Drv_Make_Color ? Driver_Table.Drv_Make_Color(r, g, b) : rgb;
}

// Every entry gets the normal colour first, then entry 1 is replaced, so the order of the two
// lines matters.
void Make_Colours(u32* block, u32 normal, u32 marked) {
    for (i32 i = 0; i < COLOR_COUNT; ++i) block[i] = Driver_Colour(normal);
    block[1] = Driver_Colour(marked);
}

// The screens declare a fixed set of controls: more than the panel holds is
// a fault of the declaration, never of the data.
void Add(const ControlDesc& d) {
    if (Layout.count >= MAX_PANEL_CHILDREN)
        Report_System_Error(FATAL_LAYOUT_FULL, "Connect panel: more than %d controls\n",
                            MAX_PANEL_CHILDREN);
    Layout.children[Layout.count++] = d;
}

// Each label and each field takes one of the four places, and none is given back before the next
// Begin. An add or edit dialog, with two labels and two fields, uses them all.
const char* Keep_Text(const char* text) {
    if (Layout.textCount >= MAX_PANEL_TEXTS)
        Report_System_Error(FATAL_LAYOUT_FULL, "Connect panel: more than %d texts\n",
                            MAX_PANEL_TEXTS);
    char* kept = Layout.texts[Layout.textCount++];
    Setup_Copy(kept, SETUP_BUFFER_MAX, text);
    return kept;
}

// Shared by labels and fields so that both use the same font and colours. The colour table is
// passed by pointer, not copied here.
ControlDesc Text_Desc(u16 id, u8 type, i32 x, i32 y, i32 width, i32 height, const char* text) {
    ControlDesc d = Plain_Desc(id, type, PT_TEXT, x, y, width, height);
    d.loaded = &MenuFont;
    d.colours = Connect_Line_Colours;
    d.label = Keep_Text(text);
    return d;
}

}  // namespace

void ConnectLayout_Begin(const char* title, i32 width, i32 height) {
    // Sets both counts back to 0; descriptors from the previous declaration must no longer be used
    // after this.
    Layout = Declaration{};
    // The same grey twice leaves the panel without a distinct marked colour.
    Make_Colours(Panel_Colours, PANEL_GREY, PANEL_GREY);
    Make_Colours(Connect_Line_Colours, LINE_GREY, LINE_BLUE);
    // The title is child 0 of the panel and takes one of the 16 places.
    Add(Shape_Desc(0, CT_CONTROL, title, 0, 0, width, height));
}

void ConnectLayout_Button(u16 id, const char* picture, i32 slot, i32 helpText,
                          ControlCallback callback) {
    // Slot 2, for example, stands at 79 + 60 * 2 = 199.
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, picture, BUTTON_ROW_X + BUTTON_ROW_STEP * slot,
                               CONNECT_BUTTON_Y, CONNECT_BUTTON_SIZE, CONNECT_BUTTON_SIZE);
    // The help text is kept by pointer and takes none of the four text places.
    d.label = GetErrorMsg(helpText);
    d.callback = callback;
    Add(d);
}

// Appends five children: the list, the frame picture, the bar and two arrows. They find each other
// by id, so the fixed ids allow one list to a board.
void ConnectLayout_List(i32 x, i32 y) {
    ControlDesc list = Plain_Desc(ID_CONNECT_LIST, CT_CONTAINER, PT_NONE, x, y, CONNECT_LIST_WIDTH,
                                  CONNECT_LIST_HEIGHT);
    list.callback = List_OnWheel;
    Add(list);
    // For a list at x 104 the frame starts at 79 and the bar at 80.
    const i32 frameX = x - BAR_OFFSET_X;
    Add(Shape_Desc(0, CT_CONTROL, "mjirkln", frameX, y, BAR_WIDTH | SPLIT_MODE_2,
                   CONNECT_LIST_HEIGHT));
    Layout.thumb = Shape_Desc(0, CT_CONTROL, "mjiscrb", 0, 0, SIZE_FROM_SHAPE, 0);
    // The bar is shorter than the list by the inset at both ends: 96 - 2 * 2 = 92 pixels, starting
    // 2 below the list's top.
    ControlDesc bar = Plain_Desc(ID_CONNECT_SCROLL_BAR, CT_CONTAINER, PT_NONE, frameX + 1,
                                 y + BAR_INSET, BAR_WIDTH, CONNECT_LIST_HEIGHT - 2 * BAR_INSET);
    bar.callback = ScrollBar_OnEvent;
    // The value carries the id of the control to act on: the bar names the list, and each arrow
    // names the bar.
    bar.value = ID_CONNECT_LIST;
    bar.childCount = 1;
    bar.children = &Layout.thumb;
    Add(bar);
    ControlDesc up = Plain_Desc(ID_CONNECT_SCROLL_UP, CT_PUSH_BUTTON, PT_NONE, frameX, y,
                                ARROW_WIDTH, ARROW_HEIGHT);
    up.callback = ScrollUp_Callback;
    up.value = ID_CONNECT_SCROLL_BAR;
    Add(up);
    // The copy keeps the up arrow's x, size and target bar; only id, y and callback change.
    ControlDesc down = up;
    down.id = ID_CONNECT_SCROLL_DOWN;
    // Its lower edge meets the list's: with y 173 the arrow starts at 173 + 96 - 4 = 265.
    down.y = y + CONNECT_LIST_HEIGHT - ARROW_HEIGHT;
    down.callback = ScrollDown_Callback;
    Add(down);
}

void ConnectLayout_Label(const char* text, i32 x, i32 y, i32 width) {
    Add(Text_Desc(0, CT_CONTROL, x, y, width, CONNECT_FIELD_HEIGHT, text));
}

// Takes two of the panel's places, the picture and then the edit control on it. A field asked for
// at 160, 180 with width 144 gets an edit control at 163, 183 of 138 by 14.
void ConnectLayout_Field(u16 id, i32 x, i32 y, i32 width, const char* text) {
    Add(Shape_Desc(0, CT_CONTROL, "mjmidb", x, y, width | SPLIT_MODE_2, CONNECT_FIELD_HEIGHT));
    ControlDesc field = Text_Desc(id, CT_EDIT, x + CONNECT_FIELD_INSET, y + CONNECT_FIELD_INSET,
                                  width - 2 * CONNECT_FIELD_INSET,
                                  CONNECT_FIELD_HEIGHT - 2 * CONNECT_FIELD_INSET, text);
    field.callback = TextField_OnEvent;
    Add(field);
}

void ConnectLayout_Radios(u16 id, i32 x, i32 y, i32 width, const u16* ids, const i32* labels,
                          i32 count, ControlCallback callback) {
    if (count > CONNECT_RADIO_MAX)
        Report_System_Error(FATAL_LAYOUT_FULL, "Connect panel: more than %d radios\n",
                            CONNECT_RADIO_MAX);
    for (i32 i = 0; i < count; ++i) {
        ControlDesc& r = Layout.radios[i];
        // Positions are relative to the group, so the lines start at y 0 and follow at 20, 40 and
        // 60.
        r = Plain_Desc(ids[i], CT_RADIO_BUTTON, PT_TEXT, 0, i * CONNECT_RADIO_HEIGHT, width,
                       CONNECT_RADIO_HEIGHT);
        r.loaded = &MenuFont;
        r.colours = Connect_Line_Colours;
        r.stateMap = RADIO_STATE_MAP;
        r.label = GetErrorMsg(labels[i]);
        r.callback = callback;
    }
    ControlDesc group =
        Plain_Desc(id, CT_CONTAINER, PT_NONE, x, y, width, count * CONNECT_RADIO_HEIGHT);
    // The group points at the static array, and only its first count entries belong to it.
    group.childCount = count;
    group.children = Layout.radios;
    Add(group);
}

void ConnectLayout_KeyControl(u16 id, ControlCallback callback) {
    // It has no area of its own, so a hot key has to be bound to its id after the board is made.
    ControlDesc d = Plain_Desc(id, CT_CONTROL, PT_COLOR, 0, 0, 0, 0);
    d.colours = Panel_Colours;
    d.callback = callback;
    Add(d);
}

const ControlDesc* ConnectLayout_Place() {
    Layout.panel = Plain_Desc(ID_CONNECT_PANEL, CT_CONTAINER, PT_COLOR, 0, 0, CONNECT_PANEL_WIDTH,
                              CONNECT_PANEL_HEIGHT);
    Layout.panel.colours = Panel_Colours;
    Layout.panel.label = PANEL_CAPTION;
    // Count and children are taken over here, so everything has to be appended before this call.
    Layout.panel.childCount = Layout.count;
    Layout.panel.children = Layout.children;
    return Connect_Front_Hooks.placePanel ? Connect_Front_Hooks.placePanel(&Layout.panel) : nullptr;
}
