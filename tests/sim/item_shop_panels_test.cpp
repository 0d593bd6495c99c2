// The item shop's panels over the demo battle, driven by keys and clicks as
// the player drives them: a hero that reaches the village's shop becomes
// the customer and opens the hub; the buying list shows every shop row
// with its costs and a buy reloads it; the selling list shows the hero's
// items and a sale returns to the hub; Escape on the hub clears the
// customer.
#include "screens/shop/item_shop_panels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>

#include "ai/team/team.h"
#include "control/command/user_cmd_exec.h"
#include "control/select/unit_control.h"
#include "core/shell/game_state.h"
#include "engine/display/display_state.h"
#include "screens/ingame/ingame_panels.h"
#include "screens/lists/setup_lists.h"
#include "tests/sim/demo_units.h"
#include "tests/sim/task_battle.h"
#include "tools/demo/demo_defs.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"
#include "units/orders/item_orders.h"
#include "units/orders/order_codes.h"
#include "units/unit/item_shop.h"
#include "units/unit/unit_factory.h"
#include "world/place/placement.h"

namespace {

using task_battle::Battle;
using task_battle::In_Battle;

// On the hub, key 2 leads to the buying list (panel 69) and key 3 to the selling list (68). On the
// buying list key 1 goes back to the hub (67), and Enter runs a list's action.
constexpr i16 SHOP_KEY_1 = 2, SHOP_KEY_2 = 3, SHOP_KEY_3 = 4, SHOP_KEY_ENTER = 28;

// The queue sits behind a function so that the captureless popInput lambda in Shop_Ready can reach
// the same events that Shop_Feed adds.
std::deque<InputEvent>& Shop_Input() {
    static std::deque<InputEvent> input;
    return input;
}

// Repeats the callback until the queue is empty, so the event is handled before this returns. The
// loop ends only if the callback takes events through the popInput hook, so Shop_Ready has to run
// first.
void Shop_Feed(const InputEvent& e) {
    Shop_Input().push_back(e);
    while (!Shop_Input().empty()) Menu_Input_Callback();
}

void Shop_Key(i16 scan) {
    InputEvent e;
    e.kind = IK_KEY;
    e.key = scan;
    Shop_Feed(e);
}

void Shop_Escape() {
    InputEvent e;
    e.kind = IK_CLOSE;
    Shop_Feed(e);
}

// Presses the middle of the control, halves dropped: edges 10 and 21 give 15. The control must
// belong to the panel that is open now, since only the position is sent.
void Shop_Press(const Control* c) {
    InputEvent e;
    e.kind = IK_LEFT_DOWN;
    e.x = static_cast<i16>((c->Left() + c->Right()) / 2);
    e.y = static_cast<i16>((c->Top() + c->Bottom()) / 2);
    Shop_Feed(e);
}

void Shop_Ready() {
    Screen_Width = 800;
    Screen_Height = 600;
    if (!MenuFont) {
        std::snprintf(Menu_Font_Face, sizeof Menu_Font_Face, "%s", "NanumGothic");
        if (!MenuFonts_Create()) std::_Exit(5);
    }
    Install_Panel_Manager();
    Install_Item_Shop_Screens();
    // Returns 0 and leaves the event untouched when nothing is queued; otherwise it copies out the
    // oldest event, removes it and returns 1.
    Ui_Hooks.popInput = [](InputEvent* e) {
        if (Shop_Input().empty()) return 0;
        *e = Shop_Input().front();
        Shop_Input().pop_front();
        return 1;
    };
    // Only team 0 may be controlled, the team that Hero_By_Village creates the hero for.
    Item_Order_Hooks.canUsePlayerControl = [](i32 team) { return team == 0 ? 1 : 0; };
    battleRunning = 1;
}

// Opens the requested panel as the pump does: "id(argument)" and its root.
Control* Shop_Open() {
    std::printf("open %d(%d)", NextPanelId, NextPanelArgument);
    // With no panel requested the start is not even tried; either failure ends the process with
    // status 8.
    if (NextPanelId == NO_PANEL || !PanelManagerStartPanel()) std::_Exit(8);
    return Panel_Root_Of(Main_Board());
}

// Completes the line that Shop_Open began with the request left after closing, as in "open 67(0)
// -> 68(67)". Each Shop_Open therefore needs one Shop_End before the next.
void Shop_End() {
    PanelManagerEndPanel();
    std::printf(" -> %d(%d)\n", NextPanelId, NextPanelArgument);
}

// Joins the row texts in list order. The cast is unchecked, so every child of the list must carry
// a TextPicture. A panel without the list gives an empty string, as does a list without rows.
std::string Shop_Rows(Control* root) {
    std::string out;
    Control* list = root->FindChildById(ID_PANEL_LIST);
    for (Control* c = list ? list->FirstChild() : nullptr; c; c = c->next)
        out += std::string(" [") + static_cast<const TextPicture*>(c->picture)->text + "]";
    return out;
}

// Counts rows from 0, and ends the process with status 9 when the list has n rows or fewer.
Control* Shop_Row(Control* root, i32 n) {
    Control* c = root->FindChildById(ID_PANEL_LIST)->FirstChild();
    while (c && n-- > 0) c = c->next;
    if (!c) std::_Exit(9);
    return c;
}

// Status 5 means no free place was found near the village, status 6 that the unit could not be
// created there.
Unit* Hero_By_Village() {
    K2Object* village = Demo_Unit(DEMO_VILLAGE, DEMO_NEUTRAL_TEAM);
    i16 p[3];
    village->GetPosition(p);
    MapPos at{};
    if (!Map_FindPlaceNear(Pack_XY(p[0], p[1]), p[2], DEMO_BLADE_HERO, &at, 0)) std::_Exit(5);
    Unit* u = CreateUnit(-1, DEMO_BLADE_HERO, at.xy, at.z, 0);
    if (!u) std::_Exit(6);
    return u;
}

// Replaces the hero's orders with a visit to the village, aimed 8 units beside the hero's own
// position. The battle runs on before RunUserCommands, so the customer may be read only after this
// returns.
void Visit_Shop(Battle& battle, Unit* hero) {
    i16 p[3];
    hero->GetPosition(p);
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = static_cast<i32>(GameTick);
    c.code = ORDER_VISIT_SHOP;
    c.team = 0;
    c.unit = hero->InstanceIndex();
    c.param1 = Demo_Unit(DEMO_VILLAGE, DEMO_NEUTRAL_TEAM)->InstanceIndex();
    c.x = static_cast<i16>(p[0] + 8);
    c.y = p[1];
    c.z = p[2];
    SetCmd2Instance(&c);
    battle.Run(60);
    RunUserCommands();
}

}  // namespace

TEST(ItemShopPanels, TheHeroShopsThroughTheHubAndItsLists) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Shop_Ready();
        Team_At(0)->AddResources(500, 500, 0);
        Unit* hero = Hero_By_Village();
        Visit_Shop(battle, hero);
        std::printf("customer %d\n", Shop_Customer == hero->InstanceIndex());

        Control* root = Shop_Open();
        std::printf(" title [%s] welcome [%s]", root->label, Panel_Message_Text);
        Shop_Key(SHOP_KEY_2);
        Shop_End();

        root = Shop_Open();
        std::printf(" title [%s]%s", root->label, Shop_Rows(root).c_str());
        // The definition's index also serves as the list row, which holds only while the list
        // shows the items in definition order.
        const i32 teleport = FindItemDef(DEMO_TELEPORT);
        Shop_Press(Shop_Row(root, teleport));
        // This prints the result of the comparison, so "row 1" means that the right row is
        // selected. The later "row -1" is the raw value after the reload.
        std::printf(" row %d", Shop_Selected_Row == teleport);
        // Taken before the purchase, so that the difference is the price, 10 KI as in the row's
        // text, whatever the team held at the start.
        const i32 ki = Team_At(0)->GetKi();
        Shop_Key(SHOP_KEY_ENTER);
        Shop_End();
        battle.Run(5);
        std::printf("bought %d paid %d\n", hero->GetItemCount(DEMO_TELEPORT),
                    ki - Team_At(0)->GetKi());

        // Reloaded with nothing chosen: the action buys nothing.
        Shop_Open();
        std::printf(" row %d", Shop_Selected_Row);
        Shop_Key(SHOP_KEY_ENTER);
        Shop_End();
        battle.Run(5);
        Shop_Open();
        Shop_Key(SHOP_KEY_1);
        Shop_End();
        // Still 1: neither Enter without a chosen row nor the way back to the hub bought a second
        // scroll.
        std::printf("count %d\n", hero->GetItemCount(DEMO_TELEPORT));

        // The selling list shows the selected hero's items.
        DeselectAll();
        AddToSelection(hero);
        Shop_Open();
        Shop_Key(SHOP_KEY_3);
        Shop_End();
        root = Shop_Open();
        std::printf(" title [%s]%s", root->label, Shop_Rows(root).c_str());
        // Row 0 is the scroll, the hero's only item. Unlike a purchase, which asks for panel 69
        // again, the sale leads to 67.
        Shop_Press(Shop_Row(root, 0));
        Shop_Key(SHOP_KEY_ENTER);
        Shop_End();
        battle.Run(5);
        std::printf("sold %d\n", hero->GetItemCount(DEMO_TELEPORT) == 0);

        // Nothing to sell: an empty list, and the action returns to the hub.
        Shop_Open();
        Shop_Key(SHOP_KEY_3);
        Shop_End();
        // The hero is still selected, so the empty list comes from the sale and not from a lost
        // selection.
        root = Shop_Open();
        std::printf(" rows [%s]", Shop_Rows(root).c_str());
        Shop_Key(SHOP_KEY_ENTER);
        Shop_End();

        // Escape on the hub clears the customer; the next visit sets one.
        Shop_Open();
        Shop_Escape();
        Shop_End();
        std::printf("customer %d\n", Shop_Customer);
        Visit_Shop(battle, hero);
        // The visit itself requests the hub again: 67 is already the next panel before anything
        // opens it.
        std::printf("customer %d next %d\n", Shop_Customer == hero->InstanceIndex(), NextPanelId);
    });
    EXPECT_EQ(out,
              "customer 1\n"
              "open 67(0) title [ITEM SHOP] welcome [Welcome to Item Shop\n] -> 69(67)\n"
              "open 69(67) title [BUY AN ITEM] [Teleport scroll- KI:10 ,ORE:0] [Hero blade- "
              "KI:40 ,ORE:20] [Charm- KI:15 ,ORE:5] [Spearman- KI:30 ,ORE:10] row 1 -> 69(67)\n"
              "bought 1 paid 10\n"
              "open 69(67) row -1 -> 69(67)\n"
              "open 69(67) -> 67(0)\n"
              "count 1\n"
              "open 67(0) -> 68(67)\n"
              "open 68(67) title [SELL AN ITEM] [Teleport scroll- KI:10 ,ORE:0] -> 67(0)\n"
              "sold 1\n"
              "open 67(0) -> 68(67)\n"
              "open 68(67) rows [] -> 67(0)\n"
              "open 67(0) -> -1(0)\n"
              "customer -1\n"
              "customer 1 next 67\n");
}
