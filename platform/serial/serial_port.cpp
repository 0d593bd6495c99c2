#include "platform/serial/serial_port.h"

std::string Serial_Com_Path(i32) {
    return {};
}
std::string Serial_Modem_Path() {
    return {};
}
int SerialPort_Open(const std::string&) {
    return -1;
}
bool SerialPort_SetupHandshakeLine(int) {
    return false;
}
bool SerialPort_SetupSessionLine(int) {
    return false;
}
i32 SerialPort_Waiting(int) {
    return 0;
}
i32 SerialPort_Read(int, u8*, i32) {
    return -1;
}
bool SerialPort_Write(int, const u8*, i32) {
    return false;
}
void SerialPort_Purge(int) {}
void SerialPort_Close(int) {}
