// Serial ports on ptys: the settings that name the devices, exclusive
// opening, the two line set-ups as termios sees them, and bytes both ways.
#include "platform/serial/serial_port.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/pty_relay.h"
#include "tests/support/temp_dir.h"

namespace {

class SerialPortPty : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
    // started relay.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(relay.Start(&error)) << error;
    }
    PtyRelay relay;
};

TEST(SerialPortSettings, DevicePathsComeFromTheSettings) {
    // Cleared first so that the defaults show whatever the surrounding environment holds.
    unsetenv("TORV_COM1");
    unsetenv("TORV_COM2");
    unsetenv("TORV_MODEM");
    EXPECT_EQ(Serial_Com_Path(1), "/dev/ttyS0");
    EXPECT_EQ(Serial_Com_Path(2), "/dev/ttyS1");
    EXPECT_EQ(Serial_Com_Path(3), "") << "only COM1 and COM2";
    EXPECT_EQ(Serial_Modem_Path(), "") << "no modem unless one is set";
    setenv("TORV_COM1", "/dev/pts/77", 1);
    setenv("TORV_COM2", "/dev/pts/78", 1);
    setenv("TORV_MODEM", "/dev/ttyACM0", 1);
    EXPECT_EQ(Serial_Com_Path(1), "/dev/pts/77");
    EXPECT_EQ(Serial_Com_Path(2), "/dev/pts/78");
    EXPECT_EQ(Serial_Modem_Path(), "/dev/ttyACM0");
    unsetenv("TORV_COM1");
    unsetenv("TORV_COM2");
    unsetenv("TORV_MODEM");
}

TEST(SerialPortSettings, WhatIsNoTerminalDoesNotOpen) {
    TempDir dir;
    dir.write("plain", "bytes");
    // The empty path is what Serial_Com_Path gives for port 3 and Serial_Modem_Path for an unset
    // modem, so opening it must fail.
    EXPECT_EQ(SerialPort_Open(""), -1);
    EXPECT_EQ(SerialPort_Open(dir.file("absent")), -1);
    EXPECT_EQ(SerialPort_Open(dir.file("plain")), -1) << "a regular file is no port";
}

TEST_F(SerialPortPty, OpensOnlyOnceAtATime) {
    const int first = SerialPort_Open(relay.End(0));
    ASSERT_GE(first, 0);
    EXPECT_EQ(SerialPort_Open(relay.End(0)), -1) << "the port is taken";
    SerialPort_Close(first);
    const int again = SerialPort_Open(relay.End(0));
    EXPECT_GE(again, 0) << "closing gives it back";
    SerialPort_Close(again);
}

TEST_F(SerialPortPty, LineSetUpsAsTermiosSeesThem) {
    const int fd = SerialPort_Open(relay.End(0));
    ASSERT_GE(fd, 0);
    termios tio{};

    // Both set-ups run on the same descriptor, so the session line has to undo what the handshake
    // line switched on, XON/XOFF above all.
    ASSERT_TRUE(SerialPort_SetupHandshakeLine(fd));
    ASSERT_EQ(tcgetattr(fd, &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B9600));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB), 0u) << "no parity, one stop bit";
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
    EXPECT_EQ(tio.c_cc[VSTART], SERIAL_XON);
    EXPECT_EQ(tio.c_cc[VSTOP], SERIAL_XOFF);
    // With VMIN and VTIME both 0 a read returns at once with what is there, even nothing.
    EXPECT_EQ(tio.c_cc[VMIN], 0);
    EXPECT_EQ(tio.c_cc[VTIME], 0);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u) << "raw bytes";

    ASSERT_TRUE(SerialPort_SetupSessionLine(fd));
    ASSERT_EQ(tcgetattr(fd, &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B57600));
    // Masking both bits and expecting CSTOPB alone also proves PARENB clear.
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB), static_cast<tcflag_t>(CSTOPB))
        << "no parity, two stop bits";
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u) << "binary frames: no XON/XOFF";
    SerialPort_Close(fd);
}

TEST_F(SerialPortPty, BytesCrossTheCableAndPurgeDropsWhatWaits) {
    const int a = SerialPort_Open(relay.End(0));
    const int b = SerialPort_Open(relay.End(1));
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // Both ends need the binary line: under the handshake line's XON/XOFF, bytes 17 and 19 would
    // be taken as flow control rather than passed on.
    ASSERT_TRUE(SerialPort_SetupSessionLine(a));
    ASSERT_TRUE(SerialPort_SetupSessionLine(b));
    u8 buffer[64];
    EXPECT_EQ(SerialPort_Read(b, buffer, sizeof buffer), 0) << "reads return at once";

    // Every byte value passes, 17 and 19 too: the session line is binary.
    u8 all[256];
    for (int i = 0; i < 256; ++i) all[i] = static_cast<u8>(i);
    ASSERT_TRUE(SerialPort_Write(a, all, sizeof all));
    u8 got[256];
    i32 have = 0;
    // Bytes may arrive in pieces, so this gathers them behind have, for at most 500 tries with 2
    // ms after an empty read, about one second. Asking for 256 - have keeps each read inside got.
    for (int tries = 0; tries < 500 && have < 256; ++tries) {
        const i32 n = SerialPort_Read(b, got + have, 256 - have);
        ASSERT_GE(n, 0);
        have += n;
        if (n == 0) usleep(2000);
    }
    ASSERT_EQ(have, 256);
    EXPECT_EQ(std::memcmp(all, got, sizeof all), 0);

    ASSERT_TRUE(SerialPort_Write(a, all, 16));
    // Purge drops only what has arrived, so all 16 bytes must be waiting first; a late one would
    // show up in the count afterwards.
    for (int tries = 0; tries < 500 && SerialPort_Waiting(b) < 16; ++tries) usleep(2000);
    EXPECT_EQ(SerialPort_Waiting(b), 16);
    SerialPort_Purge(b);
    EXPECT_EQ(SerialPort_Waiting(b), 0);
    EXPECT_EQ(SerialPort_Read(b, buffer, sizeof buffer), 0);
    SerialPort_Close(a);
    SerialPort_Close(b);
}

}  // namespace
