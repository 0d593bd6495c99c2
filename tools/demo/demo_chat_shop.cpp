/*
 * Supplies the message macros, the shop's texts and its button art for the installation. The
 * button shapes go through the shared menu shape builder, and the macro files are appended to the
 * list it returns.
 */
#include "tools/demo/demo_chat_shop.h"

#include "tools/demo/demo_menu_art.h"

const char* const DEMO_MESSAGE_MACROS[4] = {"Hello!", "Attack now!", "Help me!", "Good game."};

namespace {

const std::vector<DemoMenuShape>& Shop_Shapes() {
    static const std::vector<DemoMenuShape> shapes = {
        {"MSBuy", 60, 26, 2, "BUY"},
        {"MSSell", 60, 26, 2, "SELL"},
    };
    return shapes;
}

}  // namespace

const std::vector<DemoText>& Demo_Chat_Shop_Texts() {
    // Built once on the first call, so the returned reference stays valid between calls.
    static const std::vector<DemoText> texts = {
        {4820, "ITEM SHOP"},
        {4821, "SELL AN ITEM"},
        {4822, "Sell an item of the hero"},
        {4823, "Sell the chosen item"},
        {4824, "Buy an item for the hero"},
        {4825, "BUY AN ITEM"},
        {4826, "Buy the chosen item"},
        {4827, "Leave the shop"},
    };
    return texts;
}

std::vector<std::pair<std::string, std::string>> Demo_Chat_Shop_Files() {
    auto files = Demo_Menu_Shape_Files(Shop_Shapes(), "SHOP");
    // The count must match the macro array's length. Each text is stored without its terminating
    // zero.
    for (int n = 0; n < 4; ++n)
        files.push_back({"MESSAGE" + std::to_string(n) + ".TXT", DEMO_MESSAGE_MACROS[n]});
    return files;
}
