/*
 * Connects the ids of the four join screens and the six phone and address dialogs with the
 * functions that create and close them, so the panel manager can run each by its id.
 */
#include "netgame/connect/entry_dialogs.h"
#include "netgame/connect/join_screens.h"
#include "ui/panel/panel_manager.h"

void Install_Join_Screens() {
    Register_Screen(SCREEN_JOIN_IPX, Create_IpxJoin_Panel, Exit_IpxJoin_Panel);
    Register_Screen(SCREEN_JOIN_MODEM, Create_ModemJoin_Panel, Exit_ModemJoin_Panel);
    Register_Screen(SCREEN_JOIN_SERIAL, Create_SerialJoin_Panel, Exit_SerialJoin_Panel);
    Register_Screen(SCREEN_JOIN_TCPIP, Create_TcpJoin_Panel, Exit_TcpJoin_Panel);
    Register_Screen(SCREEN_PHONE_ADD, Create_PhoneEntry_Panel, Exit_PhoneEntry_Panel);
    // Editing a phone entry has its own create function but shares the exit of adding one, whereas
    // the address dialogs have separate exits.
    Register_Screen(SCREEN_PHONE_EDIT, Create_PhoneEdit_Panel, Exit_PhoneEntry_Panel);
    Register_Screen(SCREEN_PHONE_DELETE, Create_PhoneDelete_Panel, Exit_PhoneDelete_Panel);
    Register_Screen(SCREEN_ADDRESS_ADD, Create_IpEntry_Panel, Exit_IpEntry_Panel);
    Register_Screen(SCREEN_ADDRESS_EDIT, Create_IpEdit_Panel, Exit_IpEdit_Panel);
    Register_Screen(SCREEN_ADDRESS_DELETE, Create_IpDelete_Panel, Exit_IpDelete_Panel);
}
