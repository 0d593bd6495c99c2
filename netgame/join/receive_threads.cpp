/*
 * Runs one background thread that takes messages from the transport, checks them and hands them to
 * the dispatch. Starting clears receiveEnded and launches the loop that fits the transport; the
 * loop calls its receive function until the stop flag, the battle or a failed wait ends it, then
 * sets receiveEnded, which Net_Stop_Receive_Thread waits for. Stopping does not set
 * Net_Session.stop itself, so a caller that wants the thread to end at once sets the flag first.
 * Notices of lost players or sessions go to the room's hooks instead of the dispatch.
 */
#include "netgame/join/receive_threads.h"

#include <poll.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/defs/le_bytes.h"
#include "core/shell/game_state.h"
#include "netgame/link/link_frame.h"
#include "netgame/link/tcp_link.h"
#include "netgame/message/net_message.h"
#include "netgame/receive/net_dispatch.h"
#include "netgame/session/net_session.h"
#include "netgame/transport/net_transport.h"
#include "platform/dplay/dplay.h"
#include "platform/input_event.h"

NetSessionNoticeHooks Net_Session_Notice_Hooks;

namespace {

std::thread receiveThread;
// Guards receiveEnded, not receiveThread: start and stop must not run at the same time.
std::mutex receiveEndedLock;
std::condition_variable receiveEndedChanged;
// True while no thread has been started; it is cleared before a launch and set as the thread's
// last step.
bool receiveEnded = true;

// The flag is a plain byte that another thread writes, so it is read through an atomic reference.
bool Receive_Stop_Requested() {
    return std::atomic_ref<u8>(Net_Session.stop).load() != 0;
}

bool Game_Started() {
    return std::atomic_ref<u8>(Net_Session.gameStarted).load() != 0;
}

void Mark_Receive_Ended(bool ended) {
    std::lock_guard<std::mutex> hold(receiveEndedLock);
    receiveEnded = ended;
    receiveEndedChanged.notify_all();
}

// Signalled: drain everything waiting. Timed out: the datagram transports
// hand the battle to their own socket. Anything else (no event) ends it.
void DirectPlay_Receive_Thread(HANDLE event) {
    while (!Receive_Stop_Requested()) {
        // The wait is bounded so that the stop flag is looked at again after at most 1000 ms
        // without a message.
        const DWORD r = MsgWaitForMultipleObjects(1, &event, 0, NET_DIRECTPLAY_RECEIVE_WAIT_MS, 0);
        if (r == WAIT_OBJECT_0) {
            while (Net_Receive_DirectPlay_One()) {
            }
            continue;
        }
        if (r != WAIT_TIMEOUT) return;
        const u8 t = Net_Session.transport;
        // Tested only after a wait without a signal, so messages that were already signalled are
        // handled before the thread gives way.
        if ((t == TRANSPORT_UDP || t == TRANSPORT_IPX_DATAGRAM) && battleRunning) return;
    }
}

// The link signals nothing: every 10 ms the thread takes what the link
// queued, until the battle runs.
void TcpLink_Receive_Thread() {
    while (!Receive_Stop_Requested() && !battleRunning) {
        // With no descriptors poll is a plain sleep.
        poll(nullptr, 0, static_cast<int>(NET_TCP_LINK_RECEIVE_WAIT_MS));
        while (Net_Receive_TcpLink_One()) {
        }
    }
}

// A message of the session's own format, whole: length word, magic and
// the stamp of this game.
bool Whole_Game_Message(const u8* m, i32 size) {
    // The size test comes first, so the header fields are read only when the whole header is
    // there. A message that arrives with 39 bytes but gives its length as 40 is refused.
    return size >= NET_HEADER_SIZE && Net_Message_Length(m) == size &&
           Peek_U16(m + NETHDR_MAGIC) == NET_MAGIC && Net_Stamp_Accepted(m, Net_Session.gameStamp);
}

// Once the game has started the room no longer takes part, so the notice is dropped.
void Notice_Player_Gone(i32 playerId) {
    if (!Game_Started() && Net_Session_Notice_Hooks.playerGone)
        Net_Session_Notice_Hooks.playerGone(playerId);
}

void Notice_Session_Lost() {
    if (!Game_Started() && Net_Session_Notice_Hooks.sessionLost)
        Net_Session_Notice_Hooks.sessionLost();
}

void DirectPlay_System_Message(const u8* m, u32 size) {
    // The kind takes the first 4 bytes and the player id the next 4, so a destroy message under 8
    // bytes is passed over.
    if (size < 4) return;
    const u32 kind = Peek_U32(m);
    if (kind == DPSYS_CREATEPLAYERORGROUP)
        NetEnumPlayers(0, nullptr);
    else if (kind == DPSYS_DESTROYPLAYERORGROUP && size >= 8)
        Notice_Player_Gone(Peek_I32(m + 4));
    else if (kind == DPSYS_SESSIONLOST)
        Notice_Session_Lost();
}

void TcpLink_Notice(const u8* frame, i32 size) {
    if (size < LINK_HEADER_SIZE) return;
    const i32 type = Link_Frame_Type(frame);
    // The id follows the 14-byte header directly, so 18 bytes are enough here; the table behind it
    // is not read.
    if (type == LINK_PLAYER_LEFT && size >= LINK_HEADER_SIZE + 4)
        Notice_Player_Gone(Peek_I32(frame + LINK_HEADER_SIZE + LINK_NOTICE_ID));
    else if (type == LINK_HOST_LOST)
        Notice_Session_Lost();
}

}  // namespace

i32 Net_Receive_DirectPlay_One() {
    u32 waiting = 0;
    if (!NetPeekMessageSize(&waiting)) return 0;
    // Room for the largest message the session layer carries, so that no
    // message stays stuck in front of the others.
    u8 buffer[DP_MAX_MESSAGE];
    // Goes in as the room in the buffer and comes back as the size of the message.
    u32 size = sizeof buffer;
    i32 from = 0, to = 0;
    if (!NetReceive(&from, &to, buffer, &size)) return 0;
    // Taken after the receive and held through the handling, so waiting for data does not block
    // others, while the dispatch sees a steady state.
    std::lock_guard<std::recursive_mutex> hold(Net_State_Lock);
    // Counts refused messages too, as the format is checked further down.
    ++Net_Session.received;
    if (from == DPID_SYSMSG) {
        DirectPlay_System_Message(buffer, size);
        return 1;
    }
    if (!Whole_Game_Message(buffer, static_cast<i32>(size))) return 0;
    Net_Dispatch_Message(buffer, static_cast<i32>(size), NET_PATH_DIRECTPLAY, from);
    return 1;
}

i32 Net_Receive_TcpLink_One() {
    u8 buffer[LINK_FRAME_MAX];
    i32 from = 0, to = 0, size = 0;
    if (!TcpLink_Receive(&from, &to, buffer, &size)) return 0;
    std::lock_guard<std::recursive_mutex> hold(Net_State_Lock);
    ++Net_Session.received;
    // Sender 0 marks the link's own notices: the host writes 0 into them, and player ids start at
    // 1.
    if (from == 0) {
        TcpLink_Notice(buffer, size);
        return 1;
    }
    if (!Whole_Game_Message(buffer, size)) return 0;
    Net_Dispatch_Message(buffer, size, NET_PATH_TCP_LINK, from);
    return 1;
}

i32 Net_Start_Transport_Receive_Thread(i32 transport) {
    if (receiveThread.joinable()) {
        bool ended;
        {
            std::lock_guard<std::mutex> hold(receiveEndedLock);
            ended = receiveEnded;
        }
        if (!ended) return 1;
        // Assigning to a std::thread that is still joinable ends the program, so the finished one
        // is joined before a new one takes its place.
        receiveThread.join();
    }
    HANDLE event = Net_Transport.events[NET_EVENT_RECEIVE];
    // The session-layer loop waits on this event and cannot run without it; the TCP loop polls and
    // needs none.
    if (transport != TRANSPORT_UDP && !event) return 0;
    // Cleared before the launch, so that a stop right after the start waits for the new thread
    // instead of finding the old true.
    Mark_Receive_Ended(false);
    receiveThread = std::thread([transport, event] {
        if (transport == TRANSPORT_UDP)
            TcpLink_Receive_Thread();
        else
            DirectPlay_Receive_Thread(event);
        Mark_Receive_Ended(true);
    });
    return 1;
}

i32 Net_Stop_Receive_Thread(u32 waitMs) {
    if (!receiveThread.joinable()) return 1;
    std::unique_lock<std::mutex> hold(receiveEndedLock);
    // The condition is tested before waiting, so a thread that has already ended costs no time.
    const bool ended = receiveEndedChanged.wait_for(hold, std::chrono::milliseconds(waitMs),
                                                    [] { return receiveEnded; });
    hold.unlock();
    // A thread that did not end in time is forgotten, as its handle is.
    if (!ended) {
        receiveThread.detach();
        return 0;
    }
    // Short, since setting receiveEnded was the last thing the thread did.
    receiveThread.join();
    return 1;
}

bool Net_Receive_Thread_Running() {
    std::lock_guard<std::mutex> hold(receiveEndedLock);
    return receiveThread.joinable() && !receiveEnded;
}
