#include "netgame/connect/connect_layout.h"

#include "control/text/text_tables.h"
#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "netgame/connect/connect_hooks.h"
#include "ui/scroll/scroll_bar.h"

u32 Connect_Line_Colours[COLOR_COUNT];

namespace {

constexpr i32 MAX_PANEL_CHILDREN = 16;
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
constexpr i32 SPLIT_MODE_2 = 2 << 16;
constexpr i32 SIZE_FROM_SHAPE = -1;
constexpr char PANEL_CAPTION[] = "MENU BAR";

struct Declaration {
    ControlDesc children[MAX_PANEL_CHILDREN];
    i32 count = 0;
    ControlDesc thumb;
    ControlDesc panel;
};
Declaration Layout;
u32 Panel_Colours[COLOR_COUNT];

u32 Driver_Colour(u32 rgb) {
    const i32 r = static_cast<i32>((rgb >> 16) & 0xFF);
    const i32 g = static_cast<i32>((rgb >> 8) & 0xFF);
    const i32 b = static_cast<i32>(rgb & 0xFF);
    return Driver_Table.Drv_Make_Color ? Driver_Table.Drv_Make_Color(r, g, b) : rgb;
}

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

}  // namespace

void ConnectLayout_Begin(const char* title, i32 width, i32 height) {
    Layout = Declaration{};
    Make_Colours(Panel_Colours, PANEL_GREY, PANEL_GREY);
    Make_Colours(Connect_Line_Colours, LINE_GREY, LINE_BLUE);
    Add(Shape_Desc(0, CT_CONTROL, title, 0, 0, width, height));
}

void ConnectLayout_Button(u16 id, const char* picture, i32 slot, i32 helpText,
                          ControlCallback callback) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, picture, BUTTON_ROW_X + BUTTON_ROW_STEP * slot,
                               CONNECT_BUTTON_Y, CONNECT_BUTTON_SIZE, CONNECT_BUTTON_SIZE);
    d.label = GetErrorMsg(helpText);
    d.callback = callback;
    Add(d);
}

void ConnectLayout_List(i32 x, i32 y) {
    ControlDesc list = Plain_Desc(ID_CONNECT_LIST, CT_CONTAINER, PT_NONE, x, y, CONNECT_LIST_WIDTH,
                                  CONNECT_LIST_HEIGHT);
    list.callback = List_OnWheel;
    Add(list);
    const i32 frameX = x - BAR_OFFSET_X;
    Add(Shape_Desc(0, CT_CONTROL, "mjirkln", frameX, y, BAR_WIDTH | SPLIT_MODE_2,
                   CONNECT_LIST_HEIGHT));
    Layout.thumb = Shape_Desc(0, CT_CONTROL, "mjiscrb", 0, 0, SIZE_FROM_SHAPE, 0);
    ControlDesc bar = Plain_Desc(ID_CONNECT_SCROLL_BAR, CT_CONTAINER, PT_NONE, frameX + 1,
                                 y + BAR_INSET, BAR_WIDTH, CONNECT_LIST_HEIGHT - 2 * BAR_INSET);
    bar.callback = ScrollBar_OnEvent;
    bar.value = ID_CONNECT_LIST;
    bar.childCount = 1;
    bar.children = &Layout.thumb;
    Add(bar);
    ControlDesc up = Plain_Desc(ID_CONNECT_SCROLL_UP, CT_PUSH_BUTTON, PT_NONE, frameX, y,
                                ARROW_WIDTH, ARROW_HEIGHT);
    up.callback = ScrollUp_Callback;
    up.value = ID_CONNECT_SCROLL_BAR;
    Add(up);
    ControlDesc down = up;
    down.id = ID_CONNECT_SCROLL_DOWN;
    down.y = y + CONNECT_LIST_HEIGHT - ARROW_HEIGHT;
    down.callback = ScrollDown_Callback;
    Add(down);
}

void ConnectLayout_Add(const ControlDesc& desc) {
    Add(desc);
}

const ControlDesc* ConnectLayout_Place() {
    Layout.panel = Plain_Desc(ID_CONNECT_PANEL, CT_CONTAINER, PT_COLOR, 0, 0, CONNECT_PANEL_WIDTH,
                              CONNECT_PANEL_HEIGHT);
    Layout.panel.colours = Panel_Colours;
    Layout.panel.label = PANEL_CAPTION;
    Layout.panel.childCount = Layout.count;
    Layout.panel.children = Layout.children;
    return Connect_Front_Hooks.placePanel ? Connect_Front_Hooks.placePanel(&Layout.panel) : nullptr;
}
