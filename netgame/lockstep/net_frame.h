// The synchronised frame counter of a network battle: each machine runs only
// up to the smallest frame all machines announced (the allowed frame), and
// a new command is scheduled far enough ahead to reach every machine first.
// NetCommandFrame and Set_Net_Sync_Flag live with the session
// (netgame/session/net_session.h); NetFrameUpdate (core/shell/frame_timer.h)
// calls Net_Game_Frame_Update in network games.
#pragma once

#include "netgame/session/net_session.h"
#include "platform/types.h"

// Silence longer than this stops the clock.
constexpr u32 NET_SILENCE_LIMIT_MS = 2000;
constexpr u32 NET_CLOSED_MACHINE_STEP_MS = 20;
// A command may not be scheduled further ahead than this.
constexpr u32 NET_EXECUTE_AHEAD_LIMIT = 300;
constexpr i32 FATAL_EXECUTE_AHEAD = 3716162;
constexpr i32 USER_COMMAND_NET_WAIT = 110;

u32 NetGetFrame();
// The frame on which a command issued now executes in a network game; the
// hook behind Net_Get_Execute_Frame (units/unit/unit_hooks.h).
i32 Net_Game_Execute_Frame();
// The frame clock of a network game: at most one frame a call, never past
// the allowed frame.
void NetFrameTimer();
// The per-tick network step of a network game (the hook NetFrameUpdate
// calls): the clock, the silence check, the allowed frame.
void Net_Game_Frame_Update();
// Allowed frame = network delay; every machine was heard from now.
void NetResetAllowedFrame();
// Every machine's frame counter = the network delay (the start of a game).
void Machines_Start();

// The smallest frame counter over all machines.
u32 Machines_MinFrame();
// 1 when every machine is closed or was heard from at most 2000 ms before
// now.
i32 Machines_AllHeard(u32 now);
// 1 when a live machine's frame counter is more than 2 above the local one.
i32 Machines_AnyAhead();
