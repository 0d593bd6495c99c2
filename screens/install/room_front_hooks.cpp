/*
 * Stores two lambdas that read Net_Setup at each call, so later changes show.
 */
#include "screens/install/room_front_hooks.h"

#include "netgame/room/room_front_hooks.h"
#include "screens/frame/front_frame.h"

void Install_Room_Front_Hooks() {
    Room_Front_Hooks.hosting = [] { return Net_Setup.hosting; };
    Room_Front_Hooks.connectionKind = [] { return Net_Setup.connectionKind; };
}
