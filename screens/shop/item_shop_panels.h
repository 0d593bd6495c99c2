// The item shop over the battle: the hub (67) with a buy and a sell button,
// the buying list (69) of every row of the shop table with its two costs,
// and the selling list (68) of the items the customer carries. Buying and
// selling are the customer's orders, issued through the shop table's
// operations.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

constexpr i32 SCREEN_SHOP_HUB = 67;
constexpr i32 SCREEN_SHOP_SELL = 68;
constexpr i32 SCREEN_SHOP_BUY = 69;

constexpr u16 ID_SHOP_BACK = 1394;
constexpr u16 ID_SHOP_BUY = 1393;
constexpr u16 ID_SHOP_SELL = 1392;

// The row text's longest form, the terminating zero not counted.
constexpr i32 SHOP_ROW_TEXT_MAX = 256;

// The instance index of the hero at the shop, -1 when none. A hero that
// reaches a shop becomes the customer only while there is none.
extern i32 Shop_Customer;
// The row of the shown list last pressed, -1 when none.
extern i32 Shop_Selected_Row;

// The item name, "- KI:", the ki cost, " ,ORE:" and the ore cost, cut to
// SHOP_ROW_TEXT_MAX characters.
void Shop_Row_Text(char (&out)[SHOP_ROW_TEXT_MAX + 1], const char* name, i32 ki, i32 ore);

// Requests the hub; 1.
i32 Open_Item_Shop();

Control* Create_Shop_Hub_Panel(i32 argument);
Control* Create_Shop_Buy_Panel(i32 argument);
Control* Create_Shop_Sell_Panel(i32 argument);
i32 Flush_Shop_Hub_Panel();
i32 Flush_Shop_Buy_Panel();
i32 Flush_Shop_Sell_Panel();

i32 ShopBuyList_Fill(const ControlDesc* desc, Control* board);
i32 ShopSellList_Fill(const ControlDesc* desc, Control* board);
i32 ShopRow_OnClick(const InputEvent* event, Control* row, i32 code);

// Screens 67 to 69, the battle's opener of the shop, and the shop table's
// questions about the local team and the selection.
void Install_Item_Shop_Screens();
