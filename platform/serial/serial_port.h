// Serial ports and the modem as termios devices on paths from settings.
//
// Settings: TORV_COM1 and TORV_COM2, the device paths that stand for "COM1"
// and "COM2" (default /dev/ttyS0 and /dev/ttyS1); TORV_MODEM, the modem's
// device path (no default: without it there is no modem).
//
// A port is opened for reading and writing, exclusively (an advisory lock on
// the device and TIOCEXCL), without becoming the controlling terminal and
// without waiting for a carrier. Reads return at once with what has arrived
// (VMIN and VTIME 0), the way the game's time-outs (read interval at its
// largest, read totals 0) ask. Writes wait at most 2 ms a byte.
//
// What termios cannot do: the input and output queue sizes (the kernel keeps
// its own buffers of at least 4096 bytes), the XON/XOFF limits (the kernel
// sends XOFF and XON at its own thresholds) and DTR flow control (termios has
// only RTS/CTS; the session line raises DTR and holds it, and the session
// layer's acknowledgements stand in for flow control).
#pragma once

#include <string>

#include "platform/types.h"

constexpr i32 SERIAL_COM1 = 1;
constexpr i32 SERIAL_COM2 = 2;
constexpr u8 SERIAL_XON = 17;
constexpr u8 SERIAL_XOFF = 19;
// Milliseconds a write may take per byte.
constexpr u32 SERIAL_WRITE_MS_PER_BYTE = 2;

// The device path of "COM1" (1) or "COM2" (2) from the settings; "" for any
// other number.
std::string Serial_Com_Path(i32 number);
// The modem's device path from the settings, "" when none is set.
std::string Serial_Modem_Path();

// Opens a device exclusively: its descriptor, or -1 (absent, in use, not a
// device that can be opened).
int SerialPort_Open(const std::string& path);
// The handshake's line: 9600 baud, 8 data bits, no parity, one stop bit,
// XON/XOFF both ways (XON 17, XOFF 19), raw bytes; both directions purged.
// false when the device refuses it (not a terminal).
bool SerialPort_SetupHandshakeLine(int fd);
// The session's line: 57600 baud (the nearest termios rate to 56000), 8
// data bits, no parity, two stop bits, no software flow control, DTR
// raised (where the device has the line), raw bytes; both directions purged.
bool SerialPort_SetupSessionLine(int fd);
// Bytes waiting to be read, 0 on error.
i32 SerialPort_Waiting(int fd);
// Reads what has arrived, at most size bytes: the count (0 when nothing
// waits), or -1 when the device failed (hung up, gone).
i32 SerialPort_Read(int fd, u8* buffer, i32 size);
// Writes all of data within the write time-out: false when it failed or
// could not finish in time.
bool SerialPort_Write(int fd, const u8* data, i32 length);
// Discards what waits in both directions.
void SerialPort_Purge(int fd);
// Drops what waits to be read and closes, letting what was written go out;
// -1 is ignored.
void SerialPort_Close(int fd);
