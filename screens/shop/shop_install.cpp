/*
 * Connects the shop's panels to the shell, the user commands, the hero's item orders and the shop
 * table. It only fills in hooks; the work happens when they are called.
 */
#include "ai/team/team.h"
#include "control/command/command_queue.h"
#include "control/command/user_cmd_hooks.h"
#include "control/select/unit_control.h"
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "screens/shop/item_shop_panels.h"
#include "ui/panel/panel_manager.h"
#include "units/orders/item_orders.h"
#include "units/unit/item_shop.h"

void Install_Item_Shop_Screens() {
    Register_Screen(SCREEN_SHOP_HUB, Create_Shop_Hub_Panel, [] { Flush_Shop_Hub_Panel(); });
    Register_Screen(SCREEN_SHOP_SELL, Create_Shop_Sell_Panel, [] { Flush_Shop_Sell_Panel(); });
    Register_Screen(SCREEN_SHOP_BUY, Create_Shop_Buy_Panel, [] { Flush_Shop_Buy_Panel(); });
    User_Cmd_Hooks.openItemShop = [] { Open_Item_Shop(); };
    // The hero at the shop stays the customer until the hub is left.
    Item_Order_Hooks.openItemShop = [](K2Object* hero) {
        // A second hero arriving while a customer is set does not replace it, but the open command
        // is queued all the same.
        if (Shop_Customer == -1 && hero) Shop_Customer = hero->InstanceIndex();
        QueueOpenItemShop();
    };
    Item_Shop_Hooks.localTeamHasResources = [](i32 ki, i32 ore, i32 food) -> i32 {
        GameInfoManager* g = GetGameInfoManager();
        // A missing manager, or a local team that is not a TeamRecord, counts as not having the
        // resources.
        const auto* t = g ? dynamic_cast<TeamRecord*>(g->localTeam) : nullptr;
        return t && t->HasResources(ki, ore, food);
    };
    Item_Shop_Hooks.firstSelectedUnit = []() -> i32 {
        // Gives -1 for an empty selection, the same mark Shop_Customer uses for nobody.
        K2Object* first = GetFirstSelected();
        return first ? first->InstanceIndex() : -1;
    };
}
