/*
 * Ties each connection set-up screen number to a pair of functions, one that builds its board and
 * one that handles leaving it.
 */
#include "netgame/connect/connect_install.h"

#include "netgame/connect/host_screens.h"
#include "netgame/connect/net_connect_screen.h"
#include "netgame/connect/notice_screens.h"
#include "ui/panel/panel_manager.h"

void Install_Connect_Screens() {
    Register_Screen(SCREEN_NET_CONNECT, Create_NetConnect_Panel, Exit_NetConnect_Panel);
    Register_Screen(SCREEN_HOST_IPX, Create_IpxHost_Panel, Exit_IpxHost_Panel);
    // Modem and serial hosting share one create function, so a change to Create_HostGame_Panel
    // reaches both screens; they differ in their exit functions.
    Register_Screen(SCREEN_HOST_MODEM, Create_HostGame_Panel, Exit_ModemHost_Panel);
    Register_Screen(SCREEN_HOST_SERIAL, Create_HostGame_Panel, Exit_SerialHost_Panel);
    Register_Screen(SCREEN_HOST_TCPIP, Create_TcpHost_Panel, Exit_TcpHost_Panel);
    Register_Screen(SCREEN_LEAVE_NOTICE, Create_LeaveNotice_Panel, Exit_LeaveNotice_Panel);
    Register_Screen(SCREEN_NO_INTERNET, Create_NoInternet_Panel, Exit_NoInternet_Panel);
}
