#include <cstdio>
#include <cstring>
#include <string>

#include "netgame/transport/serial_handshake.h"
#include "platform/serial/serial_port.h"

namespace {

constexpr u32 MODEM_POLL_MS = 50;
// The longest phone number the transport takes.
constexpr size_t MODEM_NUMBER_MAX = 51;
// A longer line from the modem is no result code: it is dropped.
constexpr size_t MODEM_LINE_MAX = 80;

// Digits and the dialling modifiers only: the number goes into a modem
// command, where ';', a line end or another command would change what the
// modem does.
bool Number_Ok(const char* number) {
    if (number == nullptr) return false;
    const size_t length = std::strlen(number);
    if (length == 0 || length > MODEM_NUMBER_MAX) return false;
    for (size_t i = 0; i < length; ++i) {
        const char c = number[i];
        if (c >= '0' && c <= '9') continue;
        if (std::strchr(" ()-*#,!@WPTwpt", c) == nullptr) return false;
    }
    return true;
}

bool Starts(const std::string& line, const char* word) {
    return line.compare(0, std::strlen(word), word) == 0;
}

// A refusal the modem reports for the dial.
bool Refused(const std::string& line) {
    static const char* const kRefusals[] = {"NO CARRIER",   "BUSY",      "NO DIALTONE",
                                            "NO DIAL TONE", "NO ANSWER", "ERROR"};
    for (const char* word : kRefusals) {
        if (Starts(line, word)) return true;
    }
    return false;
}

// Reads the modem's lines one byte at a time (what follows "CONNECT" is
// the session's) until a result code or the time-out.
ModemResult Await_Connect(int fd, const SerialClock& clock) {
    const u32 begun = clock.now();
    std::string line;
    for (;;) {
        u8 c = 0;
        const i32 n = SerialPort_Read(fd, &c, 1);
        if (n < 0) return MODEM_NO_CONNECT;
        if (n == 0) {
            if (clock.now() - begun >= MODEM_CONNECT_LIMIT_MS) return MODEM_NO_CONNECT;
            clock.sleep(MODEM_POLL_MS);
            continue;
        }
        // Result codes end with CR LF: the line ends at LF, so nothing of
        // the code is left for the session.
        if (c == '\r') continue;
        if (c != '\n') {
            if (line.size() < MODEM_LINE_MAX) line.push_back(static_cast<char>(c));
            continue;
        }
        if (Starts(line, "CONNECT")) return MODEM_CONNECTED;
        if (Refused(line)) return MODEM_NO_CONNECT;
        line.clear();
    }
}

}  // namespace

ModemResult Modem_Dial(const char* number, int* fd) {
    const std::string path = Serial_Modem_Path();
    const ModemResult result = Modem_Dial_Run(path, number, SerialClock_System(), fd);
    if (result == MODEM_ABSENT && path.empty()) {
        std::fprintf(stderr, "torv: no modem (TORV_MODEM names none)\n");
    } else if (result == MODEM_ABSENT) {
        std::fprintf(stderr, "torv: the modem %s does not open\n", path.c_str());
    }
    return result;
}

ModemResult Modem_Dial_Run(const std::string& path, const char* number, const SerialClock& clock,
                           int* fd) {
    *fd = -1;
    if (path.empty()) return MODEM_ABSENT;
    if (!Number_Ok(number)) return MODEM_BAD_NUMBER;
    const int port = Serial_OpenSessionPath(path);
    if (port < 0) return MODEM_ABSENT;
    const std::string command = std::string("ATD") + number + "\r";
    ModemResult result = MODEM_NO_CONNECT;
    if (SerialPort_Write(port, reinterpret_cast<const u8*>(command.data()),
                         static_cast<i32>(command.size()))) {
        result = Await_Connect(port, clock);
    }
    if (result != MODEM_CONNECTED) {
        SerialPort_Close(port);
        return result;
    }
    *fd = port;
    return MODEM_CONNECTED;
}
