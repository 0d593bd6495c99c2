/*
 * Defines the recursive mutex of the map transfer, which its holder may lock again.
 */
#include "netgame/mapxfer/map_xfer_lock.h"

std::recursive_mutex Map_Transfer_Lock;
