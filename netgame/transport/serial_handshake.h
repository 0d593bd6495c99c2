// The serial-cable handshake by which two machines joined by a null-modem
// cable find the COM port that joins them, the opening of that port for the
// session, and the modem dial. Both hand the open descriptor to the session
// layer's stream carrier; from then on it belongs to the carrier, which
// closes it with SerialPort_Close.
#pragma once

#include <functional>
#include <string>

#include "platform/types.h"

constexpr u32 SERIAL_HANDSHAKE_LIMIT_MS = 120000;  // the whole handshake
constexpr u32 SERIAL_GREETING_LIMIT_MS = 20000;    // from the port's opening, still in state 0
constexpr u32 SERIAL_ANSWER_LIMIT_MS = 60000;      // from the port's opening, still in state 1
constexpr u32 SERIAL_SEND_INTERVAL_MS = 3000;      // the wait before each block sent
constexpr i32 SERIAL_ANSWER_REPEATS = 3;           // answer blocks sent once matched
constexpr i32 SERIAL_BLOCK_SIZE = 512;
constexpr u8 SERIAL_READ_FILL = 0x78;  // what a received block holds before the bytes arrive
constexpr u8 SERIAL_SEND_FILL = 0x79;  // what follows the text in a block sent
constexpr i32 SERIAL_TEXT_LENGTH = 9;

// The two handshake texts; every machine uses the same pair.
extern const char SERIAL_GREETING[SERIAL_TEXT_LENGTH + 1];
extern const char SERIAL_ANSWER[SERIAL_TEXT_LENGTH + 1];

enum SerialBlockKind : i32 {
    SERIAL_BLOCK_OTHER = 0,
    SERIAL_BLOCK_GREETING = 1,
    SERIAL_BLOCK_ANSWER = 2,
};

// What a 512-byte block holds: its text up to the first zero byte compared
// with the two texts, ignoring letter case. A block without a zero byte
// holds neither.
SerialBlockKind SerialBlock_Classify(const u8* block);
// A block of `fill` that begins with text and its zero byte.
void SerialBlock_Build(u8* block, const char* text);

// Collects the bytes read from the line into 512-byte blocks.
class SerialBlockReader {
  public:
    SerialBlockReader() { Reset(); }
    // Takes up to the bytes that complete the block; the number taken.
    i32 Feed(const u8* data, i32 length);
    bool Full() const { return filled_ == SERIAL_BLOCK_SIZE; }
    bool Empty() const { return filled_ == 0; }
    // The kind of the full block; OTHER while it is not full.
    SerialBlockKind Kind() const;
    // Starts a new block, pre-filled with SERIAL_READ_FILL.
    void Reset();

  private:
    u8 block_[SERIAL_BLOCK_SIZE];
    i32 filled_ = 0;
};

// The clock the handshake and the dial run on; tests drive their own.
struct SerialClock {
    std::function<u32()> now;
    std::function<void(u32)> sleep;
};
// timeGetTime and Sleep.
SerialClock SerialClock_System();

// The ports the handshake tries: "COM1" and "COM2" (numbers 1 and 2).
struct SerialHandshakeSetup {
    std::string comPath[2];
    SerialClock clock;
};
// COM1 and COM2 from the settings, on the system clock.
SerialHandshakeSetup SerialHandshake_DefaultSetup();

// Runs the handshake on the ports of the settings: 1 with the port number
// found in *port, or 0 (no answer within 120 s, or neither port opens).
i32 SerialHandshake(i32* port);
i32 SerialHandshake_Run(i32* port, const SerialHandshakeSetup& setup);

// Opens COM port `port` (1 or 2) of the settings with the session's line:
// its descriptor, or -1.
int Serial_OpenSessionPort(i32 port);
int Serial_OpenSessionPath(const std::string& path);

// How long the modem may take to answer the dial with "CONNECT".
constexpr u32 MODEM_CONNECT_LIMIT_MS = 60000;
enum ModemResult : i32 {
    MODEM_CONNECTED = 0,
    MODEM_ABSENT = 1,      // no modem in the settings, or it does not open
    MODEM_BAD_NUMBER = 2,  // empty, too long, or not a dialling string
    MODEM_NO_CONNECT = 3,  // refused (NO CARRIER, BUSY, ...) or no answer in time
};
// Dials number on the modem of the settings ("ATD", the number, CR) and
// waits for "CONNECT": MODEM_CONNECTED with the descriptor in *fd, set up
// as the session's line, else *fd = -1.
ModemResult Modem_Dial(const char* number, int* fd);
ModemResult Modem_Dial_Run(const std::string& path, const char* number, const SerialClock& clock,
                           int* fd);
