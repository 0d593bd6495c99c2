/*
 * Opens a port and sets up the session's line on it, closing the descriptor again if the setup
 * fails, so a caller owns one only when the result is not -1.
 */
#include "netgame/transport/serial_handshake.h"
#include "platform/serial/serial_port.h"

int Serial_OpenSessionPort(i32 port) {
    if (port != SERIAL_COM1 && port != SERIAL_COM2) return -1;
    return Serial_OpenSessionPath(Serial_Com_Path(port));
}

int Serial_OpenSessionPath(const std::string& path) {
    const int fd = SerialPort_Open(path);
    if (fd < 0) return -1;
    if (!SerialPort_SetupSessionLine(fd)) {
        SerialPort_Close(fd);
        return -1;
    }
    return fd;
}
