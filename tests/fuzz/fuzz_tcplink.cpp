// Bytes from a link peer, read by the link's frame reader and handled as
// the host handles a joiner's frames (first input byte even) or as a joined
// machine handles its host's (odd). The host holds its own slot and two
// admitted joiners; the peer is the first of them (or, with the input's
// second bit, a connection not yet admitted), the second's connection is
// drained. A joined machine's new table is written out and read back,
// and must come back the same.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "netgame/link/link_state.h"
#include "netgame/link/tcp_link.h"

namespace {

void Host_Table(bool strangerPeer) {
    std::memset(Tcp_Link.slots, 0, sizeof Tcp_Link.slots);
    for (i32 i = 0; i < 3; ++i) {
        LinkSlot& slot = Tcp_Link.slots[i];
        slot.used = 1;
        slot.flags = i == 0 ? LINK_SLOT_HOST : 0;
        slot.connection = i == 0 ? LINK_NO_CONNECTION : i - (strangerPeer ? 0 : 1);
        slot.player.playerId = i + 1;
    }
    Tcp_Link.session = {};
    Tcp_Link.session.maxPlayers = 8;
    Tcp_Link.session.currentPlayers = 3;
    Tcp_Link.nextPlayerId = 4;
    Tcp_Link.localPlayer.playerId = 1;
}

void Drain(i32 fd) {
    u8 sink[4096];
    while (recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
    }
}

void Check_Table_Round_Trip() {
    u8 bytes[LINK_TABLE_SIZE];
    u8 again[LINK_TABLE_SIZE];
    LinkSlot copy[LINK_SLOTS];
    Write_Link_Table(Tcp_Link.slots, bytes);
    Read_Link_Table(bytes, copy);
    Write_Link_Table(copy, again);
    if (std::memcmp(bytes, again, sizeof bytes) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 64 * 1024) return 0;
    const bool joined = data[0] & 1;
    const bool stranger = data[0] & 2;
    int peer[2], other[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, peer) != 0) return 0;
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, other) != 0) {
        close(peer[0]);
        close(peer[1]);
        return 0;
    }
    Link_Queue_Reset();
    Host_Table(stranger);
    Tcp_Link.peers[0] = peer[0];
    Tcp_Link.peers[1] = other[0];
    Tcp_Link.readers[0].have = 0;
    Tcp_Link.mode = joined ? LINK_JOINED : LINK_HOSTING;

    LinkFrameReader reader;
    std::size_t at = 1;
    for (;;) {
        // Feed in slices so that frames arrive in pieces too.
        if (at < size) {
            const std::size_t n = std::min<std::size_t>(size - at, 1 + data[at] % 97);
            if (send(peer[1], data + at, n, MSG_NOSIGNAL) <= 0) break;
            at += n;
        } else {
            shutdown(peer[1], SHUT_WR);
        }
        const LinkReadStatus status = Link_Read_Step(peer[0], &reader);
        if (status == LINK_READ_FAILED) break;
        if (status == LINK_READ_MORE) {
            if (at >= size) break;
            continue;
        }
        if (joined) {
            Link_Joined_Frame(reader.buffer);
            Check_Table_Round_Trip();
        } else {
            Link_Host_Frame(0, reader.buffer);
            // An admission through entry 0 is undone for the next frame.
            Host_Table(stranger);
        }
        Drain(peer[1]);
        Drain(other[1]);
        u8 out[LINK_FRAME_MAX];
        i32 from, to, got;
        while (TcpLink_Receive(&from, &to, out, &got)) {
        }
    }
    Tcp_Link.peers[0] = Tcp_Link.peers[1] = -1;
    Tcp_Link.mode = LINK_CLOSED;
    for (const int fd : {peer[0], peer[1], other[0], other[1]}) close(fd);
    return 0;
}
