/*
 * Builds and closes the shop's hub and its buying and selling lists over the battle. The hub leads
 * to either list; both lists share one builder and differ in title, action button and fill
 * function. A press on a row only stores its number in Shop_Selected_Row, and the trade happens
 * when the list closes through its action button. Shop_Customer names the buyer or seller and must
 * last across the lists, so only leaving the hub clears it.
 */
#include "screens/shop/item_shop_panels.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "control/orders/map_clicks.h"
#include "control/text/text_tables.h"
#include "core/shell/game_state.h"
#include "screens/campaign/mission_lines.h"
#include "screens/ingame/ingame_panels.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"
#include "ui/panel/panel_manager.h"
#include "units/unit/item_shop.h"
#include "world/map/map_view_hooks.h"

namespace {

constexpr char SHOP_WELCOME[] = "Welcome to Item Shop\n";

constexpr i32 SHOP_Y = 50;
constexpr i32 SHOP_WIDTH = 370;
constexpr i32 SHOP_HEIGHT = 320;
constexpr i32 SHOP_BUTTON_Y = 225;

constexpr i32 TEXT_SHOP_TITLE = 4820;
constexpr i32 TEXT_SELL_TITLE = 4821;
constexpr i32 TEXT_SELL_HELP = 4822;
constexpr i32 TEXT_SELL_ACTION_HELP = 4823;
constexpr i32 TEXT_BUY_HELP = 4824;
constexpr i32 TEXT_BUY_TITLE = 4825;
constexpr i32 TEXT_BUY_ACTION_HELP = 4826;
constexpr i32 TEXT_SHOP_BACK_HELP = 4827;
constexpr i32 TEXT_LIST_BACK_HELP = 4026;

constexpr i16 SCAN_ESCAPE_KEY = 1;
constexpr i16 SCAN_DIGIT_2 = 3;
constexpr i16 SCAN_DIGIT_3 = 4;

// The rows' colours: normal grey, chosen white, the shadow brown.
constexpr u32 ROW_NORMAL_RGB = 0x969696;
constexpr u32 ROW_CHOSEN_RGB = 0xFFFFFF;
constexpr u32 ROW_SHADOW_RGB = 0x1E1612;
constexpr i32 ROW_SHADOW = 6;
// A hero's item slots: the most items the selling list can show.
constexpr i32 SHOP_ITEM_SLOTS = 7;

u32 Row_Colours[COLOR_COUNT];

// Every row shares this one block, which is filled again on each call; entries other than normal,
// chosen and shadow stay 0.
const u32* Row_Colour_Block() {
    for (u32& c : Row_Colours) c = 0;
    Row_Colours[0] = Menu_Colour(ROW_NORMAL_RGB);
    Row_Colours[1] = Menu_Colour(ROW_CHOSEN_RGB);
    Row_Colours[ROW_SHADOW] = Menu_Colour(ROW_SHADOW_RGB);
    return Row_Colours;
}

// Null unless the board holds a list part that really is a container, so the fill functions can
// stop before adding rows to something else.
Control* Shop_List(Control* board) {
    Control* root = Panel_Root_Of(board);
    Control* list = root ? root->FindChildById(ID_PANEL_LIST) : nullptr;
    return list && list->type == CT_CONTAINER ? list : nullptr;
}

void Add_Row(Control* list, const char* name, i32 ki, i32 ore) {
    char text[SHOP_ROW_TEXT_MAX + 1];
    Shop_Row_Text(text, name, ki, ore);
    List_AddTextLine(list, text, PANEL_LIST_MARGIN, 0, MenuFont, Row_Colour_Block(), nullptr,
                     ShopRow_OnClick, CT_CONTROL);
}

// The first shop row of the name; costs 0 when none has it.
ItemShopEntry Row_Named(const char* name) {
    // The loop ends when ItemShop_Entry finds no row k. By then e may still hold the last row
    // read, so a failed search returns a fresh zeroed entry instead of e.
    ItemShopEntry e{};
    for (i32 k = 0; ItemShop_Entry(k, &e); ++k)
        if (std::strcmp(e.name, name) == 0) return e;
    return ItemShopEntry{};
}

struct ShopList {
    i32 title;
    u16 action;
    i32 actionHelp;
    BoardInitFn fill;
};

Control* Shop_List_Panel(const ShopList& s) {
    // A row number means something only in the list it was pressed in. Without this reset, a
    // choice made in the buying list could sell the item at the same place in the selling list.
    Shop_Selected_Row = -1;
    SetMouseShape(CURSOR_ARROW);
    // The order is fixed: the frame's parts first, then the back and action buttons, then the
    // list's parts. The array size must match the sum of the three groups, since std::size passes
    // the whole array on as children.
    ControlDesc children[FRAME_CHILD_COUNT + 2 + TEXT_LIST_CHILD_COUNT];
    Standard_Frame(children, 0, 0, SHOP_WIDTH, SHOP_HEIGHT);
    children[FRAME_CHILD_COUNT] =
        Panel_Button(ID_PANEL_OK, "MSGoBwd", 108, SHOP_BUTTON_Y, GetErrorMsg(TEXT_LIST_BACK_HELP));
    children[FRAME_CHILD_COUNT + 1] =
        Panel_Button(s.action, "MSGoFwd", 238, SHOP_BUTTON_Y, GetErrorMsg(s.actionHelp));
    Text_List_Part(children + FRAME_CHILD_COUNT + 2);
    const ControlDesc root = Panel_Root(SHOP_Y, SHOP_WIDTH, SHOP_HEIGHT, GetErrorMsg(s.title),
                                        children, std::size(children));
    // Outside a running battle the panel is built without a fill function and its list gets no
    // rows from here.
    Control* board = Build_Panel(&root, battleRunning ? s.fill : nullptr);
    if (!board) return nullptr;
    // Back carries ID_PANEL_OK here, not ID_SHOP_BACK; the closing functions treat any result but
    // the action's id as back.
    Bind_Hot_Keys(ID_PANEL_OK, SCAN_DIGIT_1, SCAN_ESCAPE_KEY);
    Bind_Hot_Keys(s.action, SCAN_DIGIT_2, SCAN_ENTER_KEY);
    return board;
}

}  // namespace

i32 Shop_Customer = -1;
i32 Shop_Selected_Row = -1;

void Shop_Row_Text(char (&out)[SHOP_ROW_TEXT_MAX + 1], const char* name, i32 ki, i32 ore) {
    // The array reference keeps the size known, so sizeof is 257 and snprintf cuts the text at 256
    // characters plus the zero. "Ring" with 50 and 20 gives "Ring- KI:50 ,ORE:20".
    std::snprintf(out, sizeof out, "%s- KI:%d ,ORE:%d", name, ki, ore);
}

i32 Open_Item_Shop() {
    return SetNextPanel(SCREEN_SHOP_HUB, 0);
}

Control* Create_Shop_Hub_Panel(i32) {
    Panel_Message_Text = SHOP_WELCOME;
    SetMouseShape(CURSOR_ARROW);
    ControlDesc children[FRAME_CHILD_COUNT + 3];
    Standard_Frame(children, 0, 0, SHOP_WIDTH, SHOP_HEIGHT);
    children[FRAME_CHILD_COUNT] =
        Panel_Button(ID_SHOP_BACK, "MSGoBwd", 108, SHOP_BUTTON_Y, GetErrorMsg(TEXT_SHOP_BACK_HELP));
    children[FRAME_CHILD_COUNT + 1] =
        Panel_Button(ID_SHOP_BUY, "MSBuy", 171, SHOP_BUTTON_Y, GetErrorMsg(TEXT_BUY_HELP));
    children[FRAME_CHILD_COUNT + 2] =
        Panel_Button(ID_SHOP_SELL, "MSSell", 238, SHOP_BUTTON_Y, GetErrorMsg(TEXT_SELL_HELP));
    const ControlDesc root =
        Panel_Root(SHOP_Y, SHOP_WIDTH, SHOP_HEIGHT, GetErrorMsg(TEXT_SHOP_TITLE), children,
                   std::size(children));
    Control* board = Build_Panel(&root, nullptr);
    if (!board) return nullptr;
    Bind_Hot_Keys(ID_SHOP_BACK, SCAN_DIGIT_1, SCAN_ESCAPE_KEY);
    Panel_SetHotKey(ID_SHOP_BUY, SCAN_DIGIT_2, NO_MODIFIERS);
    Panel_SetHotKey(ID_SHOP_SELL, SCAN_DIGIT_3, NO_MODIFIERS);
    return board;
}

Control* Create_Shop_Buy_Panel(i32) {
    return Shop_List_Panel({TEXT_BUY_TITLE, ID_SHOP_BUY, TEXT_BUY_ACTION_HELP, ShopBuyList_Fill});
}

Control* Create_Shop_Sell_Panel(i32) {
    return Shop_List_Panel(
        {TEXT_SELL_TITLE, ID_SHOP_SELL, TEXT_SELL_ACTION_HELP, ShopSellList_Fill});
}

i32 Flush_Shop_Hub_Panel() {
    // Going on to a list names the hub as its caller and keeps the customer. Any other result ends
    // the visit: the customer is cleared first, so that the next hero to reach a shop can take the
    // place.
    const i32 result = Close_Panel(Main_Board());
    if (result == ID_SHOP_SELL) return SetNextPanel(SCREEN_SHOP_SELL, SCREEN_SHOP_HUB);
    if (result == ID_SHOP_BUY) return SetNextPanel(SCREEN_SHOP_BUY, SCREEN_SHOP_HUB);
    Shop_Customer = -1;
    ReturnToCallerPanel();
    UpdateCommandCursor();
    return 1;
}

i32 Flush_Shop_Buy_Panel() {
    const i32 result = Close_Panel(Main_Board());
    if (result != ID_SHOP_BUY) return ReturnToCallerPanel();
    // With no row pressed nothing is bought, yet the list is still reloaded, so several items can
    // be bought in one visit. Rows are added in table order, which makes the row number the table
    // index ItemShop_Buy receives.
    if (Shop_Selected_Row >= 0) ItemShop_Buy(Shop_Selected_Row, Shop_Customer);
    return ReloadPanel();
}

i32 Flush_Shop_Sell_Panel() {
    // Unlike buying, a sale does not reload the list: every result leads back to the caller, with
    // or without a sale.
    const i32 result = Close_Panel(Main_Board());
    if (result == ID_SHOP_SELL && Shop_Selected_Row >= 0)
        ItemShop_Sell(Shop_Selected_Row, Shop_Customer);
    return ReturnToCallerPanel();
}

i32 ShopBuyList_Fill(const ControlDesc*, Control* board) {
    Control* list = Shop_List(board);
    if (!list) return 0;
    ItemShopEntry e{};
    for (i32 i = 0; ItemShop_Entry(i, &e); ++i) Add_Row(list, e.name, e.kiCost, e.oreCost);
    return 1;
}

i32 ShopSellList_Fill(const ControlDesc*, Control* board) {
    Control* list = Shop_List(board);
    if (!list) return 0;
    // One fixed-size name per item slot, handed over as a flat block; name i starts at i *
    // ITEM_SHOP_NAME_SIZE.
    static char names[SHOP_ITEM_SLOTS][ITEM_SHOP_NAME_SIZE];
    const i32 n = ItemShop_ListUnitItems(&names[0][0]);
    for (i32 i = 0; i < n && i < SHOP_ITEM_SLOTS; ++i) {
        // An item whose name is not in the shop table is still listed, with both costs 0, so row
        // numbers keep matching the order of the customer's items.
        const ItemShopEntry e = Row_Named(names[i]);
        Add_Row(list, names[i], e.kiCost, e.oreCost);
    }
    return 1;
}

i32 ShopRow_OnClick(const InputEvent* event, Control* row, i32) {
    if (!event || !row || event->kind != IK_LEFT_DOWN) return 1;
    // The edges count as inside. Row ids start at 1 and row numbers at 0, so the row with id 3
    // stores 2.
    if (event->x >= row->Left() && event->x <= row->Right() && event->y >= row->Top() &&
        event->y <= row->Bottom())
        Shop_Selected_Row = row->id - 1;
    return 1;
}
