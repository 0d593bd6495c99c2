#include "tools/demo/demo_net_end.h"

const std::vector<DemoText>& Demo_Net_End_Texts() {
    static const std::vector<DemoText> texts = {
        // The waiting screen's title, then "( seconds left )".
        {4892, "Waiting for a lost player"},
        {28218, "A player stopped answering"},
        // The drop notice's one line: both texts with a space between.
        {28219, "Dropping the silent players."},
        {28220, "Please wait."},
    };
    return texts;
}
