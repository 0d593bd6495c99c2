// The serial-cable handshake between machines on a pty cable, on a shared
// step clock (two minutes of waits run in well under a second): machines
// that start apart meet, an unusable COM1 leaves COM2, nobody answering
// gives up after 120 s; and the blocks it reads and sends.
#include "netgame/transport/serial_handshake.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial/serial_port.h"
#include "tests/support/pty_relay.h"
#include "tests/support/state_wait.h"
#include "tests/support/step_clock.h"

namespace {

// Plays machines, peers and modems against each other over pty cables and checks what each end
// reports and what bytes passed. A handshake test describes its machines as records;
// Run_Serial_Machines gives each one a thread on a common step clock, fills in its result, port
// and finishing time, and joins the threads before the test reads them. A scripted peer or a cable
// cut can take part as one further thread of the same clock. The block tests call the classifier
// and the reader directly, with no cable. The modem tests leave the step clock aside: one runs in
// real time against a fake modem, the other on a plain counter that each sleep moves on.
const char kSerialNoPort[] = "/nonexistent/serial-port";

// The returned clock refers to the StepClock and does not own it, so the StepClock must outlive
// each handshake that uses it.
SerialClock Serial_Step_Clock(StepClock& clock) {
    return {[&clock] { return clock.Now(); }, [&clock](u32 ms) { clock.Sleep(ms); }};
}

std::vector<u8> Serial_Block(const char* text, u8 fill = SERIAL_SEND_FILL) {
    std::vector<u8> block(SERIAL_BLOCK_SIZE, fill);
    // The + 1 copies the ending zero byte too, which the fill would otherwise overwrite the place
    // of: a text of 9 characters takes bytes 0 to 8, the zero is byte 9 and the fill runs from
    // byte 10. The text and its zero must fit in one block.
    std::memcpy(block.data(), text, std::strlen(text) + 1);
    return block;
}

// One machine: its two ports, when it starts, and what its handshake gave.
struct SerialMachine {
    std::string com1, com2;
    // Step clock time at which this machine begins; doneMs is read on the same clock, so it
    // includes this wait.
    u32 startMs = 0;
    // Stays -1 until the handshake returns, which keeps a machine that never finished apart from
    // one that gave up with 0.
    i32 result = -1;
    i32 port = 0;
    u32 doneMs = 0;
};

// Whether nothing is on its way on any of the cables.
bool Serial_Cables_Idle(const std::vector<PtyRelay*>& cables) {
    // One busy cable is enough to say no; an empty list counts as idle, as the run with no usable
    // port needs.
    for (PtyRelay* cable : cables)
        if (!cable->Idle()) return false;
    return true;
}

// Runs the machines' handshakes on threads of one step clock, which moves
// only once what was sent on the cables has arrived; extra takes part as
// one more member when given.
void Run_Serial_Machines(std::vector<SerialMachine>& machines, std::vector<PtyRelay*> cables,
                         void (*extra)(StepClock&, void*) = nullptr, void* context = nullptr) {
    // The member count has to equal the number of threads started below: one machine with an extra
    // makes 2. Each thread leaves the clock once when it is finished, so that the others are not
    // held up by a member that no longer sleeps.
    StepClock clock(static_cast<int>(machines.size()) + (extra ? 1 : 0),
                    [cables] { return Serial_Cables_Idle(cables); });
    std::vector<std::thread> threads;
    for (SerialMachine& m : machines) {
        // The thread writes straight into its own record, so the vector must not grow or shrink
        // until the join. No two threads share a record, and no lock is needed.
        threads.emplace_back([&clock, &m] {
            if (m.startMs > 0) clock.Sleep(m.startMs);
            SerialHandshakeSetup setup;
            setup.comPath[0] = m.com1;
            setup.comPath[1] = m.com2;
            setup.clock = Serial_Step_Clock(clock);
            m.result = SerialHandshake_Run(&m.port, setup);
            // Read before leaving, while this machine still counts as a member; afterwards the
            // clock may move on without it.
            m.doneMs = clock.Now();
            clock.Leave();
        });
    }
    if (extra) {
        threads.emplace_back([&clock, extra, context] {
            extra(clock, context);
            clock.Leave();
        });
    }
    for (std::thread& t : threads) t.join();
}

class SerialCable : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so the bodies can take a running
    // cable for granted.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(cable.Start(&error)) << error;
    }
    PtyRelay cable;
};

TEST(SerialBlock, TellsGreetingAndAnswerApart) {
    struct Case {
        const char* name;
        std::vector<u8> block;
        SerialBlockKind kind;
    };
    // Begins with the greeting's letters, but x follows where the zero byte should be, and no zero
    // comes later. It shows that the right letters alone do not make a greeting.
    std::vector<u8> noZero(SERIAL_BLOCK_SIZE, 'x');
    std::memcpy(noZero.data(), SERIAL_GREETING, SERIAL_TEXT_LENGTH);
    // The opposite edge: a text of 511 letters whose zero is the very last byte, so it is properly
    // ended but matches neither text.
    std::vector<u8> zeroLast(SERIAL_BLOCK_SIZE, 'a');
    zeroLast.back() = 0;
    const Case cases[] = {
        {"greeting", Serial_Block(SERIAL_GREETING), SERIAL_BLOCK_GREETING},
        {"answer", Serial_Block(SERIAL_ANSWER), SERIAL_BLOCK_ANSWER},
        {"greeting in small letters", Serial_Block("torvhello"), SERIAL_BLOCK_GREETING},
        {"answer in mixed case", Serial_Block("TorvReady"), SERIAL_BLOCK_ANSWER},
        {"the read fill after the text", Serial_Block(SERIAL_ANSWER, SERIAL_READ_FILL),
         SERIAL_BLOCK_ANSWER},
        {"text running on", Serial_Block("TORVHELLOX"), SERIAL_BLOCK_OTHER},
        {"text cut short", Serial_Block("TORVHELL"), SERIAL_BLOCK_OTHER},
        {"empty text", Serial_Block(""), SERIAL_BLOCK_OTHER},
        {"no zero byte in the block", noZero, SERIAL_BLOCK_OTHER},
        {"zero in the last byte", zeroLast, SERIAL_BLOCK_OTHER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SerialBlock_Classify(c.block.data()), c.kind) << c.name;
    }
    EXPECT_EQ(std::strlen(SERIAL_GREETING), 9u);
    EXPECT_EQ(std::strlen(SERIAL_ANSWER), 9u);
    EXPECT_NE(SerialBlock_Classify(Serial_Block(SERIAL_GREETING).data()),
              SerialBlock_Classify(Serial_Block(SERIAL_ANSWER).data()));
}

TEST(SerialBlock, ReaderFillsBlocksFromReadsOfAnySize) {
    const std::vector<u8> answer = Serial_Block(SERIAL_ANSWER);
    // One whole block and the first 100 bytes of the next, 612 bytes in all, as a read that runs
    // over a block's end would give.
    std::vector<u8> line(answer);
    line.insert(line.end(), answer.begin(), answer.begin() + 100);

    SerialBlockReader reader;
    EXPECT_EQ(reader.Kind(), SERIAL_BLOCK_OTHER) << "an empty block is nothing yet";
    i32 at = 0;
    for (i32 step : {7, 300, 1}) {
        at += reader.Feed(line.data() + at, step);
        // After the second step 307 bytes are in, among them the whole text and its zero byte, yet
        // the kind must stay open until the block's last byte has come.
        EXPECT_EQ(reader.Kind(), SERIAL_BLOCK_OTHER) << "not whole yet at " << at;
    }
    // At this point 308 bytes are in and 304 are offered; the reader takes 204 to reach 512 and
    // leaves 100 for the caller to feed again after a reset.
    EXPECT_EQ(reader.Feed(line.data() + at, static_cast<i32>(line.size()) - at), 512 - at)
        << "a block takes no byte past its end";
    EXPECT_TRUE(reader.Full());
    EXPECT_EQ(reader.Kind(), SERIAL_BLOCK_ANSWER);
    EXPECT_EQ(reader.Feed(line.data(), 10), 0) << "a full block takes nothing more";

    reader.Reset();
    EXPECT_TRUE(reader.Empty());
    reader.Feed(line.data() + 512, 100);
    EXPECT_FALSE(reader.Full());
}

TEST(SerialHandshakeThreads, MachinesStartingApartMeetOnTheirPortAndTalkAfter) {
    // Both at once, then 10 s and 15 s apart. The limit below counts from the later start: at 15 s
    // apart both must be done before 75 s on the step clock.
    for (u32 apart : {0u, 10000u, 15000u}) {
        PtyRelay cable;  // a fresh cable: nothing of the last meeting on it
        std::string error;
        ASSERT_TRUE(cable.Start(&error)) << error;
        std::vector<SerialMachine> machines = {{cable.End(0), kSerialNoPort, 0},
                                               {cable.End(1), kSerialNoPort, apart}};
        Run_Serial_Machines(machines, {&cable});
        for (const SerialMachine& m : machines) {
            EXPECT_EQ(m.result, 1) << apart << " ms apart";
            EXPECT_EQ(m.port, SERIAL_COM1) << apart << " ms apart";
            EXPECT_LT(m.doneMs, apart + 60000) << apart << " ms apart";
        }
        if (apart != 10000) continue;

        // The port found, opened again with the session's line, carries
        // bytes. The last answers may still be on the way: once they are
        // in, opening purges them.
        ASSERT_TRUE(Eventually([&] { return cable.Idle(); }));
        const int a = Serial_OpenSessionPath(cable.End(0));
        const int b = Serial_OpenSessionPath(cable.End(1));
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        // Small control values, a zero and 255: a line set up to treat any of these specially
        // would change or lose bytes on the way.
        const u8 frame[] = {1, 17, 19, 0, 255};
        ASSERT_TRUE(SerialPort_Write(b, frame, sizeof frame));
        u8 got[8] = {};
        i32 have = 0;
        // A read may bring only part of the frame, so the bytes are gathered. With 2 ms between
        // tries the wait comes to about STATE_WAIT_MS. The buffer has room for 8, so stray bytes
        // read along with the frame make the count differ from 5.
        for (int tries = 0; tries < STATE_WAIT_MS / 2 && have < 5; ++tries) {
            have += SerialPort_Read(a, got + have, 8 - have);
            if (have < 5) usleep(2000);
        }
        ASSERT_EQ(have, 5);
        EXPECT_EQ(std::memcmp(got, frame, sizeof frame), 0);
        SerialPort_Close(a);
        SerialPort_Close(b);
    }
}

TEST(SerialHandshakeThreads, UnusableCom1LeavesCom2) {
    // COM1 is unusable in two ways: its path does not exist, or another holder already has it
    // open. The word held only marks the second case and is replaced by a real path below.
    for (const char* com1 : {kSerialNoPort, "held"}) {
        PtyRelay cable, held;
        std::string error;
        ASSERT_TRUE(cable.Start(&error)) << error;
        ASSERT_TRUE(held.Start(&error)) << error;
        int holder = -1;
        std::string first = com1;
        if (first == "held") {
            first = held.End(0);
            // Opened before the machines start and closed only after they finish, so the port is
            // taken for the whole handshake.
            holder = SerialPort_Open(first);
            ASSERT_GE(holder, 0);
        }
        // The ends differ on purpose: the first machine has the cable on COM2, the second on COM1,
        // and each must report its own port.
        std::vector<SerialMachine> machines = {{first, cable.End(0), 0},
                                               {cable.End(1), kSerialNoPort, 4000}};
        Run_Serial_Machines(machines, {&cable, &held});
        EXPECT_EQ(machines[0].result, 1) << com1;
        EXPECT_EQ(machines[0].port, SERIAL_COM2) << com1;
        EXPECT_EQ(machines[1].result, 1) << com1;
        EXPECT_EQ(machines[1].port, SERIAL_COM1) << com1;
        EXPECT_EQ(held.Copied(), 0u) << com1 << ": nothing was sent on a port taken";
        SerialPort_Close(holder);
    }
}

TEST(SerialHandshakeThreads, NobodyAnsweringGivesUpAfterTwoMinutes) {
    PtyRelay cable1, cable2;
    std::string error;
    ASSERT_TRUE(cable1.Start(&error)) << error;
    ASSERT_TRUE(cable2.Start(&error)) << error;
    std::vector<SerialMachine> alone = {{cable1.End(0), cable2.End(0), 0}};
    Run_Serial_Machines(alone, {&cable1, &cable2});
    EXPECT_EQ(alone[0].result, 0);
    EXPECT_GE(alone[0].doneMs, SERIAL_HANDSHAKE_LIMIT_MS);
    // The limit may be overrun, but by less than one send interval.
    EXPECT_LT(alone[0].doneMs, SERIAL_HANDSHAKE_LIMIT_MS + SERIAL_SEND_INTERVAL_MS);
    EXPECT_GT(cable1.Copied(), 0u) << "greetings went out on COM1";
    EXPECT_GT(cable2.Copied(), 0u) << "and, after 20 s without one back, on COM2";

    std::vector<SerialMachine> noPorts = {{kSerialNoPort, kSerialNoPort, 0}};
    Run_Serial_Machines(noPorts, {});
    EXPECT_EQ(noPorts[0].result, 0);
    EXPECT_EQ(noPorts[0].doneMs, 0u) << "neither port opens: at once";
    EXPECT_EQ(noPorts[0].port, 0) << "no port found";
}

// Pulls the cable out of its sockets 5 s in.
void Serial_Cut_Cable(StepClock& clock, void* context) {
    // Falls just before the greeting due at 6 s, so that greeting is the first to meet the dead
    // cable.
    clock.Sleep(5000);
    static_cast<PtyRelay*>(context)->Stop();
}

TEST(SerialHandshakeThreads, APulledCableEndsTheTryAfterOnePause) {
    PtyRelay cable;
    std::string error;
    ASSERT_TRUE(cable.Start(&error)) << error;
    std::vector<SerialMachine> machine = {{cable.End(0), kSerialNoPort, 0}};
    Run_Serial_Machines(machine, {&cable}, Serial_Cut_Cable, &cable);
    EXPECT_EQ(machine[0].result, 0);
    // The greeting at 6 s fails; one send interval later neither port opens.
    EXPECT_EQ(machine[0].doneMs, 6000 + SERIAL_SEND_INTERVAL_MS);
}

// A peer scripted block by block: line noise first (a part block), then a
// greeting in small letters and an answer in mixed case; it records what
// the machine sent.
struct SerialScriptedPeer {
    std::string end;
    std::vector<u8> heard;
};

void Serial_Run_Scripted_Peer(StepClock& clock, void* context) {
    auto* peer = static_cast<SerialScriptedPeer*>(context);
    const int fd = SerialPort_Open(peer->end);
    // Returning early leaves heard empty, which the test then sees as a wrong sequence of kinds.
    if (fd < 0 || !SerialPort_SetupHandshakeLine(fd)) return;
    auto send = [&](u32 at, const std::vector<u8>& bytes) {
        // The script gives times on the clock, not pauses: after the send at 1000, the one at 7000
        // sleeps 6000. The times must rise, since a time already past would wrap the unsigned
        // difference into a huge sleep.
        clock.Sleep(at - clock.Now());
        SerialPort_Write(fd, bytes.data(), static_cast<i32>(bytes.size()));
    };
    // 300 bytes are less than a block. If the machine kept them, the first 212 bytes of the
    // greeting would complete that block and the greeting would be lost in it.
    send(1000, std::vector<u8>(300, 'q'));
    send(7000, Serial_Block("torvhello"));
    send(10000, Serial_Block("TorvReady"));
    // A pause this time, up to 25 s on the clock, which leaves the machine time to send its
    // repeated answers before they are all read at once.
    clock.Sleep(15000);
    u8 chunk[4096];
    for (i32 n; (n = SerialPort_Read(fd, chunk, sizeof chunk)) > 0;)
        peer->heard.insert(peer->heard.end(), chunk, chunk + n);
    SerialPort_Close(fd);
}

TEST_F(SerialCable, NoiseIsDroppedAndTheAnswerIsRepeated) {
    SerialScriptedPeer peer{cable.End(1), {}};
    std::vector<SerialMachine> machine = {{cable.End(0), kSerialNoPort, 0}};
    Run_Serial_Machines(machine, {&cable}, Serial_Run_Scripted_Peer, &peer);
    EXPECT_EQ(machine[0].result, 1);
    EXPECT_EQ(machine[0].port, SERIAL_COM1);

    // Greetings until the peer's came, then answers: the one of state 1
    // and three more, each a whole block of the send fill.
    ASSERT_EQ(peer.heard.size() % SERIAL_BLOCK_SIZE, 0u);
    std::string kinds;
    for (size_t at = 0; at < peer.heard.size(); at += SERIAL_BLOCK_SIZE) {
        const u8* block = peer.heard.data() + at;
        // Whatever is not a greeting is noted as an answer, so the next check is needed to rule
        // out blocks that are neither.
        kinds += SerialBlock_Classify(block) == SERIAL_BLOCK_GREETING ? 'g' : 'a';
        EXPECT_EQ(SerialBlock_Classify(block) != SERIAL_BLOCK_OTHER, true);
        for (i32 i = SERIAL_TEXT_LENGTH + 1; i < SERIAL_BLOCK_SIZE; ++i)
            ASSERT_EQ(block[i], SERIAL_SEND_FILL) << "block at " << at << ", byte " << i;
    }
    EXPECT_EQ(kinds, "ggaaaa");
}

// A modem on the far end of a pty cable: it reads the dial command and
// answers with a script.
struct SerialFakeModem {
    std::string end;
    std::string reply;
    std::string command;
    std::string after;  // what came through once connected
    int fd = -1;
};

// Reads one byte at a time up to the carriage return, so it takes nothing beyond the command. If
// the command never ends it still replies once the tries run out, and the test finds the fault in
// the recorded command.
void Serial_Modem_Answer(SerialFakeModem* modem) {
    for (int tries = 0; tries < STATE_WAIT_MS / 2; ++tries) {
        u8 c = 0;
        if (SerialPort_Read(modem->fd, &c, 1) == 1) {
            modem->command.push_back(static_cast<char>(c));
            if (c == '\r') break;
        } else {
            usleep(2000);
        }
    }
    SerialPort_Write(modem->fd, reinterpret_cast<const u8*>(modem->reply.data()),
                     static_cast<i32>(modem->reply.size()));
}

TEST_F(SerialCable, ModemDialsAndWaitsForConnect) {
    struct Case {
        const char* reply;
        ModemResult result;
    };
    // The first reply begins with the command echoed back and gives a speed after the word; the
    // second has the bare word. Both must count as connected.
    const Case cases[] = {
        {"ATD5551234\r\r\nCONNECT 57600\r\n", MODEM_CONNECTED},
        {"\r\nCONNECT\r\n", MODEM_CONNECTED},
        {"\r\nNO CARRIER\r\n", MODEM_NO_CONNECT},
        {"\r\nBUSY\r\n", MODEM_NO_CONNECT},
        {"\r\nNO DIALTONE\r\n", MODEM_NO_CONNECT},
    };
    for (const Case& c : cases) {
        SerialFakeModem modem{cable.End(1), c.reply};
        // The far end is open before dialling starts, so the command finds a line ready to take
        // it.
        modem.fd = Serial_OpenSessionPath(modem.end);
        ASSERT_GE(modem.fd, 0);
        std::thread answer(Serial_Modem_Answer, &modem);
        int fd = -1;
        const ModemResult result =
            Modem_Dial_Run(cable.End(0), "5551234", SerialClock_System(), &fd);
        // The join comes before the command is looked at, because the modem's thread writes it.
        answer.join();
        EXPECT_EQ(result, c.result) << c.reply;
        EXPECT_EQ(modem.command, "ATD5551234\r") << c.reply;
        if (result == MODEM_CONNECTED) {
            ASSERT_GE(fd, 0);
            // Starts with a newline, the byte that also ends the result line: a dialler reading
            // one byte too many would swallow it, and one stopping early would leave a further
            // byte in front.
            const u8 frame[] = {'\n', 7, 0, 9};
            ASSERT_TRUE(SerialPort_Write(modem.fd, frame, sizeof frame));
            u8 got[8] = {};
            i32 have = 0;
            for (int tries = 0; tries < STATE_WAIT_MS / 2 && have < 4; ++tries) {
                have += SerialPort_Read(fd, got + have, 8 - have);
                if (have < 4) usleep(2000);
            }
            ASSERT_EQ(have, 4) << "the whole result line was taken, nothing of the session";
            EXPECT_EQ(std::memcmp(got, frame, sizeof frame), 0);
        } else {
            EXPECT_EQ(fd, -1);
        }
        SerialPort_Close(fd);
        SerialPort_Close(modem.fd);
    }
}

TEST_F(SerialCable, ModemSilentAbsentOrBadNumberFails) {
    const int far = Serial_OpenSessionPath(cable.End(1));
    ASSERT_GE(far, 0);
    u32 now = 0;
    // Sleeping only adds to the counter, so the minute of waiting passes without real delay.
    const SerialClock counting{[&now] { return now; }, [&now](u32 ms) { now += ms; }};
    // A value that is neither a result nor -1, to show that a failed dial overwrites it.
    int fd = 7;
    EXPECT_EQ(Modem_Dial_Run(cable.End(0), "5551234", counting, &fd), MODEM_NO_CONNECT);
    EXPECT_EQ(fd, -1);
    EXPECT_GE(now, MODEM_CONNECT_LIMIT_MS) << "a silent modem is waited for a minute";
    EXPECT_LT(now, MODEM_CONNECT_LIMIT_MS + 1000);
    ASSERT_TRUE(Eventually([&] { return cable.Idle(); }));
    u8 drain[64];
    // Empties the far end of the command just dialled; otherwise the last check could not tell it
    // from one sent for a bad number.
    while (SerialPort_Read(far, drain, sizeof drain) > 0) {
    }

    // The variable may be set where the tests run, and Modem_Dial takes no path of its own.
    unsetenv("TORV_MODEM");
    EXPECT_EQ(Modem_Dial("5551234", &fd), MODEM_ABSENT) << "no modem in the settings";
    EXPECT_EQ(Modem_Dial_Run(kSerialNoPort, "5551234", counting, &fd), MODEM_ABSENT);

    // Nothing but a dialling string reaches the modem's command line.
    const std::string tooLong(52, '5');
    for (const char* number :
         {"", "555;ATH", "555\r", "555\rATZ", "ATZ", "5+++", tooLong.c_str()}) {
        EXPECT_EQ(Modem_Dial_Run(cable.End(0), number, counting, &fd), MODEM_BAD_NUMBER) << number;
        EXPECT_EQ(fd, -1);
    }
    EXPECT_EQ(Modem_Dial_Run(cable.End(0), nullptr, counting, &fd), MODEM_BAD_NUMBER);
    ASSERT_TRUE(Eventually([&] { return cable.Idle(); }));
    EXPECT_EQ(SerialPort_Read(far, drain, sizeof drain), 0) << "no command was sent";
    SerialPort_Close(far);
}

}  // namespace
