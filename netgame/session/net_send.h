// Sending into the session: the two send hooks the transport chooses (the
// datagram pair here), sending to every live machine, chat and loading
// progress. Results: 1 sent, 0 not sent.
#pragma once

#include "platform/types.h"

constexpr i32 FATAL_QUEUE_FULL = 1814342;
constexpr i32 FATAL_GUARANTEED_SEND = 37662;
constexpr i32 FATAL_LIST_AHEAD = 387625;
// A command list may not run this many frames ahead of the frame counter.
constexpr u32 NET_LIST_AHEAD_LIMIT = 300;

// The TCP link and guaranteed delivery, which come with the transports.
// Empty, the link knows no player (address and port 0) and nothing is sent.
struct NetLinkHooks {
    u32 (*playerAddress)(i32 playerId) = nullptr;
    u16 (*playerPort)(i32 playerId) = nullptr;
    i32 (*sendGuaranteed)(i32 from, i32 to, const u8* message, i32 length) = nullptr;
};
extern NetLinkHooks Net_Link_Hooks;

// 3 or 4 install the datagram pair, 1 and 2 the session layer's pair;
// anything else clears both hooks.
void Set_Net_Transport_Hooks(i32 transport);

// A command block's turn on any transport: false when one already left
// this frame, else its sequence is set.
bool Net_Block_May_Leave(u8* message);
// After the block went out: into the outgoing ring and the counters of the
// last block; 0 when the ring refused it.
i32 Net_Block_Sent(const u8* message);

i32 Sock_SendToAll(u8* message);
i32 Sock_SendToMachine(u8* message, i32 machine);
// The send-to-machine hook for every live machine: 1 only when every send
// succeeded (1 when there is none).
i32 NetSendToAllLive(u8* message);
// Guaranteed delivery: the TCP link for transport 3, the session layer for
// the others (through the link hook); 0 when there is none.
i32 NetSendGuaranteed(i32 from, i32 to, const u8* message, i32 length);
i32 NetSendChat(const char* text, i32 from, i32 to);
// Network games only: tells every machine this one has loaded (the message
// says 100) and notes the percentage for the local machine.
void NetSendLoadProgress(i32 percentage);
i32 NetAllLoaded();

// Builds a command block from count lists laid CMD_LIST_ROOM bytes apart
// into out: its total length. A list 300 or more frames ahead and a block
// above 1900 bytes are fatal.
i32 NetMakeCommandData(const u8* lists, i32 count, u8* out);
// The command path's send: builds the block and hands it to the send-to-all
// hook (none: sent).
i32 Net_Send_Command_Lists(const u8* lists, i32 count);
// Every kind of error report may be sent again (a new game).
void Net_Reset_Send_Reports();
