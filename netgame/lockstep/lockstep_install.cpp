#include "netgame/lockstep/lockstep_install.h"

void Install_Net_Lockstep() {}
