#include "netgame/join/join_install.h"

void Install_Net_Join() {}
