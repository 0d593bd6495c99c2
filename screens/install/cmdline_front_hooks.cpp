/*
 * Binds the command-line start to the front end's live state; its chat reset addresses everybody
 * and sets each recipient to -1.
 */
#include "screens/install/cmdline_front_hooks.h"

#include "netgame/cmdline/cmdline_net.h"
#include "screens/frame/front_frame.h"
#include "screens/options/option_records.h"

void Install_CmdLine_Front_Hooks() {
    CmdLineFrontHooks& h = CmdLine_Front_Hooks;
    h.installFolder = [] { return static_cast<const char*>(Base_Folder); };
    h.resetChat = [] {
        Set_Chat_Mode(CHAT_TO_ALL);
        for (i32& r : Chat_Recipients) r = -1;
    };
    h.selectName = Set_Selected_Name;
}
