// Machines A, B and C of the vote fixture with the drop vote installed, on a
// driven clock: the messages they are sent are recorded with their masks
// and frames, and the vote's messages from the others are delivered through
// the receive side's dispatch as the datagram path hands them over.
#pragma once

#include <vector>

#include "core/defs/le_bytes.h"
#include "netgame/end/online_calls.h"
#include "netgame/lockstep/lockstep_state.h"
#include "netgame/receive/net_dispatch.h"
#include "netgame/vote/drop_vote.h"
#include "platform/clock.h"
#include "tests/netgame/vote_fixture.h"
#include "tools/formats/net_message_writer.h"

namespace drop_vote_test {

using namespace vote_test;

constexpr u32 NOW = 200000;
constexpr u32 STAMP = 0x1234ABCD;
constexpr u8 NO_MASK = 0;
// No machine silent.
constexpr i32 NOBODY = -1;

struct VoteSent {
    i32 to;
    i32 type;
    u8 mask;
    u32 frames[DROP_SLOTS];
};
inline std::vector<VoteSent> g_voteSent;
inline i32 g_wonTeam = -1;

inline u8 Bit(i32 n) {
    return static_cast<u8>(1u << n);
}

class DropVoteGame : public Vote {
  protected:
    void SetUp() override {
        Vote::SetUp();
        g_voteSent.clear();
        g_wonTeam = -1;
        Platform_Clock_Drive(NOW);
        Install_Drop_Vote();
        Drop_Vote_Hooks = {};
        Drop_Vote_Hooks.teamWon = [](i32 n) { return n == g_wonTeam ? 1 : 0; };
        Drop_Vote = {};
        Silent_List_Clear();
        Online_Hooks = {};
    }
    void TearDown() override {
        Net_Dispatch_Hooks.dropVote = nullptr;
        Net_Dispatch_Hooks.closedMachineHeard = nullptr;
        Drop_Vote_Hooks = {};
        Online_Hooks = {};
        Platform_Clock_Release();
        Vote::TearDown();
    }

    // The three machines on the machine local, every one heard from now but
    // the silent one, 5 s ago; this machine waits for it, the clock held at
    // the frame counter.
    void Start(i32 local, i32 silent) {
        Make_Game(local);
        Net_Session.gameStamp = STAMP;
        Net_Session.lost = 1;
        Net_Session.allowedFrame = GameTick;
        Net_Session.sendToMachine = [](u8* m, i32 to) {
            const u8* p = m + NET_HEADER_SIZE;
            VoteSent s{to, Net_Message_Type(m), p[0], {}};
            if (Net_Message_Length(m) >= NET_HEADER_SIZE + NETPAY_DROP_FRAMES)
                for (i32 k = 0; k < DROP_SLOTS; ++k) s.frames[k] = Peek_U32(p + 1 + 4 * k);
            g_voteSent.push_back(s);
            return 1;
        };
        for (NetMachine* x : m) x->lastHeard = NOW;
        if (silent >= 0) Silence(silent);
    }
    // Machine k not heard from for 5 s.
    void Silence(i32 k) { m[k]->lastHeard = timeGetTime() - 5000; }
    // The machine's own frame counter as this machine sees it.
    void Frame(i32 k, u32 f) { m[k]->frameCount = m[k]->frameCopy = f; }

    static void Deliver(i32 type, u8 sender, u8 mask, const u32* frames = nullptr) {
        ByteWriter w;
        if (type == NETMSG_FRAME_ANSWER || type == NETMSG_DROP_ORDER || type == NETMSG_DROP_ACK) {
            const u32 none[DROP_SLOTS] = {};
            Write_Drop_Frames_Payload(w, mask, frames ? frames : none);
        } else if (type == NETMSG_DROP_NOTICE) {
            const u8 nine[9] = {};
            Write_Nine_Bytes_Payload(w, nine);
        } else {
            Write_Byte_Payload(w, mask);
        }
        const std::vector<u8> message = Net_Message(Net_Header_For(type, STAMP, sender), w);
        Net_Dispatch_Message(message.data(), static_cast<i32>(message.size()), NET_PATH_DATAGRAM,
                             0);
    }
    // One step of the vote as the waiting screen takes it.
    static i32 Step() {
        Machines_FindSilent(timeGetTime(), &Silent_List.count, Silent_List.machines);
        return Drop_Vote_Step();
    }
    static std::vector<VoteSent> Take() {
        std::vector<VoteSent> out;
        out.swap(g_voteSent);
        return out;
    }
    // No machine has a vote entry.
    bool No_Votes() const {
        for (const NetMachine* x : m)
            for (const DropVote& v : x->dropVotes)
                if (v.state != DROP_ENTRY_NONE) return false;
        return true;
    }
};

}  // namespace drop_vote_test
