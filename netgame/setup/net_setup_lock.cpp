/*
 * Defines the single recursive mutex behind the header's extern declaration.
 */
#include "netgame/setup/net_setup_lock.h"

std::recursive_mutex Net_Setup_Lock;
