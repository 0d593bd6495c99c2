// The process-wide state of one network game: the transport, the game
// stamp, the lockstep's counters, the send hooks the transport chooses, the
// battle's slot table and set-up record, and the counters and report counts
// that are cleared between games.
#pragma once

#include <mutex>

#include "netgame/setup/net_game_setup.h"
#include "netgame/setup/net_setup_records.h"
#include "platform/types.h"

enum NetTransport : u8 {
    TRANSPORT_NONE = 0,
    TRANSPORT_SERIAL = 1,
    TRANSPORT_MODEM = 2,
    TRANSPORT_UDP = 3,
    TRANSPORT_IPX_DATAGRAM = 4
};

using NetSendToAllFn = i32 (*)(u8* message);
using NetSendToMachineFn = i32 (*)(u8* message, i32 machine);

struct NetSessionState {
    u8 transport = TRANSPORT_NONE;
    u8 host = 0;
    u32 gameStamp = 0;
    u32 sentCount = 0;
    u32 lastBlockFrame = 0;
    u32 lastBlockFirstTick = 0;
    u8 commandsSent = 0;
    u32 sendCounter = 0;
    NetSendToAllFn sendToAll = nullptr;
    NetSendToMachineFn sendToMachine = nullptr;
    // Frames of the lockstep: the network delay and the highest frame the
    // clock may reach.
    u32 netDelay = 0;
    u32 allowedFrame = 0;
    u8 syncFlag = 0;
    u8 gameStarted = 0;
    u8 leaving = 0;
    u8 paused = 0;
    u8 lost = 0;
    u8 stop = 0;
    // The drop vote's: the frame of the last drop and its concluded flag.
    u32 lastDropFrame = 0;
    u8 dropConcluded = 0;
    // Resend throttle of the receive side.
    u32 resendFirst = 0;
    u8 resendMachine = 255;
    u32 resendTime = 0;
    u32 lastLostCheck = 0;
    NetSlot gameSlots[NET_SLOT_COUNT] = {};
    NetGameSetup setup = {};
    u8 loadProgress[NET_SLOT_COUNT] = {};
    u32 received = 0;
    u32 sent = 0;
    u32 malformed = 0;
    // The local player's id.
    i32 localPlayerId = 0;
};
extern NetSessionState Net_Session;

// The ring lock guards the outgoing ring and the command frame; the
// net-state lock the receive side, the synchronisation and the frame timer.
extern std::recursive_mutex Net_Ring_Lock;
extern std::recursive_mutex Net_State_Lock;

i32 NetIsHost();
// The frame clock of the lockstep may run.
void Set_Net_Sync_Flag();
// An empty operation, the default wherever a step has nothing to do.
void DoNothing();
// Clears all session state between games; 1.
i32 NetReset();

// The local command frame: frame counter + delay, never below the local
// machine's frame, held below the first tick of every block not yet
// acknowledged.
u32 NetCommandFrame();
// The network delay of a latency level for the transport, at the frame
// rate; the delay changes only for transports 1 to 4.
void Latency_Level_To_Delay(i32 level);
// The delay a level gives (for other transports the current delay); the
// delay itself is left alone.
u32 Latency_Delay_Of(i32 level);

// The number of the local machine, or 255 before there is one.
u8 Net_Local_Sender();
// The count of live remote machines: those not closed (computer players
// and the local machine are closed from the start).
i32 Net_Remote_Machines();
