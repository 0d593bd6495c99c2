#include "netgame/lockstep/net_pause.h"

void NetTogglePause() {}

void Net_Apply_Pause_Notice(i32) {}

void Net_Pause_Acknowledged(i32) {}
