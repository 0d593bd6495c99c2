// The network pause: every live machine is told and must acknowledge. At
// most four pauses a game; resuming is always possible.
#pragma once

#include "platform/types.h"

constexpr i32 NET_PAUSES_PER_GAME = 4;
// A machine that never acknowledges is waited for at most this long.
constexpr u32 NET_PAUSE_WAIT_LIMIT_MS = 30000;

// Pauses or resumes the game once every live machine acknowledged (or the
// wait ran out).
void NetTogglePause();
// A pause (19) or resume (21) notice from machine s: applied when it
// changes something. Each machine takes at most four pauses a game, and
// only an open machine pauses the game; the dispatch answers every notice
// with a type 20.
void Net_Apply_Pause_Notice(i32 type, i32 s);
// Machine s was dropped: a pause it holds ends with it.
void Net_Pause_Holder_Dropped(i32 s);
// A type 20 from machine s.
void Net_Pause_Acknowledged(i32 s);
