#include "netgame/join/net_close.h"

i32 Close_Network_Session() {
    return 1;
}

i32 Close_Start_Transport() {
    return 1;
}
