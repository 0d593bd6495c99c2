/*
 * Defines the one hook table the connection code shares, initially empty.
 */
#include "netgame/connect/connect_hooks.h"

ConnectFrontHooks Connect_Front_Hooks;
