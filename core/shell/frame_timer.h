// The tick counter's clock: outside network games it runs freely at the
// engine clock's frame rate; in network games the network layer paces it.
#pragma once

#include "platform/types.h"

// The per-tick network step (outside network games the local timer).
void NetFrameUpdate();
// One tick when a timer period has passed since the last one; a longer gap
// is dropped by realigning to the period grid. Nothing while paused.
void LocalFrameTimer();
// Starts the local timer's periods from now.
void Reset_Local_Frame_Timer();
