#include "netgame/transport/serial_handshake.h"

#include "platform/clock.h"
#include "platform/serial/serial_port.h"

namespace {

// How long a block that has begun to arrive may take to complete (at 9600
// baud 512 bytes take about 530 ms). A block cut short is dropped, so the
// next one, 3000 ms later, starts a fresh block: the reader stays aligned
// with the sender's blocks, and a peer that stops mid-block cannot hold the
// handshake past its limits.
constexpr u32 SERIAL_BLOCK_WAIT_MS = 2000;
constexpr u32 SERIAL_POLL_MS = 50;
// A device that refuses the line this many times in a row is passed over
// as if it had not opened (a path that is no terminal refuses it for ever).
constexpr i32 SERIAL_SETUP_TRIES = 2;

// Failed: the device stopped working (hung up, gone); NextPort: no peer
// within the state's limit.
enum class Outcome { Matched, NextPort, Failed, Expired };

struct Exchange {
    int fd;
    const SerialClock& clock;
    u32 start;

    bool Expired() const { return clock.now() - start >= SERIAL_HANDSHAKE_LIMIT_MS; }

    // When bytes wait, reads one block: its kind, OTHER when none came
    // whole. false when the device failed.
    bool Read_Block(SerialBlockKind* kind) const {
        *kind = SERIAL_BLOCK_OTHER;
        if (SerialPort_Waiting(fd) <= 0) return true;
        SerialBlockReader reader;
        const u32 begun = clock.now();
        u8 chunk[SERIAL_BLOCK_SIZE];
        while (!reader.Full()) {
            const i32 n = SerialPort_Read(fd, chunk, SERIAL_BLOCK_SIZE);
            if (n < 0) return false;
            if (n > 0) {
                reader.Feed(chunk, n);
                continue;
            }
            if (clock.now() - begun >= SERIAL_BLOCK_WAIT_MS || Expired()) return true;
            clock.sleep(SERIAL_POLL_MS);
        }
        *kind = reader.Kind();
        return true;
    }

    bool Send(const char* text) const {
        u8 block[SERIAL_BLOCK_SIZE];
        SerialBlock_Build(block, text);
        return SerialPort_Write(fd, block, SERIAL_BLOCK_SIZE);
    }

    Outcome Run() const {
        const u32 opened = clock.now();
        i32 state = 0;
        while (state != 2) {
            SerialBlockKind kind;
            if (!Read_Block(&kind)) return Outcome::Failed;
            if (kind == SERIAL_BLOCK_ANSWER) {
                state = 2;
                break;
            }
            if (kind == SERIAL_BLOCK_GREETING && state == 0) state = 1;
            if (Expired()) return Outcome::Expired;
            const u32 open = clock.now() - opened;
            if (state == 0 && open >= SERIAL_GREETING_LIMIT_MS) return Outcome::NextPort;
            if (state == 1 && open >= SERIAL_ANSWER_LIMIT_MS) return Outcome::NextPort;
            clock.sleep(SERIAL_SEND_INTERVAL_MS);
            if (!Send(state == 0 ? SERIAL_GREETING : SERIAL_ANSWER)) return Outcome::Failed;
        }
        // The peer may not have seen an answer of ours yet.
        for (i32 i = 0; i < SERIAL_ANSWER_REPEATS; ++i) {
            clock.sleep(SERIAL_SEND_INTERVAL_MS);
            Send(SERIAL_ANSWER);
        }
        return Outcome::Matched;
    }
};

}  // namespace

SerialClock SerialClock_System() {
    return {[] { return timeGetTime(); }, [](u32 ms) { Sleep(ms); }};
}

SerialHandshakeSetup SerialHandshake_DefaultSetup() {
    SerialHandshakeSetup setup;
    setup.comPath[0] = Serial_Com_Path(SERIAL_COM1);
    setup.comPath[1] = Serial_Com_Path(SERIAL_COM2);
    setup.clock = SerialClock_System();
    return setup;
}

i32 SerialHandshake(i32* port) {
    return SerialHandshake_Run(port, SerialHandshake_DefaultSetup());
}

i32 SerialHandshake_Run(i32* port, const SerialHandshakeSetup& setup) {
    const SerialClock& clock = setup.clock;
    const u32 start = clock.now();
    bool failed[2] = {false, false};  // the latest attempt on each port did not open
    i32 current = 0;
    i32 refusals = 0;
    auto next_port = [&] {
        current ^= 1;
        refusals = 0;
    };
    while (clock.now() - start < SERIAL_HANDSHAKE_LIMIT_MS) {
        const int fd = SerialPort_Open(setup.comPath[current]);
        if (fd < 0) {
            failed[current] = true;
            if (failed[0] && failed[1]) return 0;
            next_port();
            continue;
        }
        if (!SerialPort_SetupHandshakeLine(fd)) {
            SerialPort_Close(fd);
            if (++refusals < SERIAL_SETUP_TRIES) continue;
            failed[current] = true;
            if (failed[0] && failed[1]) return 0;
            next_port();
            continue;
        }
        failed[current] = false;
        refusals = 0;
        const Outcome outcome = Exchange{fd, clock, start}.Run();
        SerialPort_Close(fd);
        if (outcome == Outcome::Matched) {
            if (port != nullptr) *port = current + 1;
            return 1;
        }
        if (outcome == Outcome::Expired) return 0;
        // A device that opens but fails at once would otherwise be tried
        // without pause until the time is up.
        if (outcome == Outcome::Failed) clock.sleep(SERIAL_SEND_INTERVAL_MS);
        next_port();
    }
    return 0;
}
