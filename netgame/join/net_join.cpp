#include "netgame/join/net_join.h"

i32 NetHostSession(const char*, const char*, i32) {
    return 0;
}

i32 NetJoinSession(const NetSessionDesc*, const char*) {
    return 0;
}

i32 NetSetMaxPlayers(i32) {
    return 0;
}
