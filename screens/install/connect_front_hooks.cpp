#include "screens/install/connect_front_hooks.h"

#include "netgame/connect/connect_hooks.h"
#include "screens/frame/front_frame.h"
#include "screens/lists/setup_lists.h"
#include "screens/options/option_records.h"

namespace {

// The panel takes the place of the side frame's image, where the reset
// left the frame.
const ControlDesc* Place_Panel(const ControlDesc* panel) {
    Reset_Panel_Layout();
    const ControlDesc* side = Side_Frame_Desc();
    Set_Side_Frame(side->x, side->y, side->width, side->height, panel, 1);
    return Front_Frame_Root();
}

// Stored name 0 is the player's; a list without names gets it as its first.
void Store_Player_Name(const char* name) {
    if (NameList_Count() > 0)
        NameList_Set(0, name);
    else
        NameList_Add(name);
    Set_Selected_Name(0);
}

}  // namespace

void Install_Connect_Front_Hooks() {
    ConnectFrontHooks& h = Connect_Front_Hooks;
    h.placePanel = Place_Panel;
    h.mainMenuCommand = MainMenu_Command;
    h.mapFolder = [] { return Net_Setup.mapFolder; };
    h.mapListScan = MapList_Scan;
    h.mapListCount = MapList_Count;
    h.mapListGet = MapList_Get;
    h.mapListFree = MapList_Free;
    h.storePlayerName = Store_Player_Name;
}
