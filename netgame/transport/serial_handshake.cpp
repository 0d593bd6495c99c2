#include "netgame/transport/serial_handshake.h"

const char SERIAL_GREETING[SERIAL_TEXT_LENGTH + 1] = "TORVHELLO";
const char SERIAL_ANSWER[SERIAL_TEXT_LENGTH + 1] = "TORVREADY";

SerialBlockKind SerialBlock_Classify(const u8*) {
    return SERIAL_BLOCK_OTHER;
}
void SerialBlock_Build(u8*, const char*) {}
i32 SerialBlockReader::Feed(const u8*, i32) {
    return 0;
}
SerialBlockKind SerialBlockReader::Kind() const {
    return SERIAL_BLOCK_OTHER;
}
void SerialBlockReader::Reset() {
    filled_ = 0;
}
SerialClock SerialClock_System() {
    return {};
}
SerialHandshakeSetup SerialHandshake_DefaultSetup() {
    return {};
}
i32 SerialHandshake(i32*) {
    return 0;
}
i32 SerialHandshake_Run(i32*, const SerialHandshakeSetup&) {
    return 0;
}
int Serial_OpenSessionPort(i32) {
    return -1;
}
int Serial_OpenSessionPath(const std::string&) {
    return -1;
}
ModemResult Modem_Dial(const char*, int* fd) {
    *fd = -1;
    return MODEM_ABSENT;
}
ModemResult Modem_Dial_Run(const std::string&, const char*, const SerialClock&, int* fd) {
    *fd = -1;
    return MODEM_ABSENT;
}
