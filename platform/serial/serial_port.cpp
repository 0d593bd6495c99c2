#include "platform/serial/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace {

std::string Setting(const char* name, const char* fallback) {
    const char* text = std::getenv(name);
    if (text != nullptr && text[0] != '\0') return text;
    return fallback;
}

// Raw bytes in both directions, reads that return at once, the receiver on
// and the modem lines ignored (a null-modem cable carries no carrier).
bool Setup_Line(int fd, speed_t speed, bool twoStopBits, bool xonXoff) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return false;
    cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    if (twoStopBits) tio.c_cflag |= CSTOPB;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (xonXoff) tio.c_iflag |= IXON | IXOFF;
    tio.c_cc[VSTART] = SERIAL_XON;
    tio.c_cc[VSTOP] = SERIAL_XOFF;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0) return false;
    if (tcsetattr(fd, TCSANOW, &tio) != 0) return false;
    tcflush(fd, TCIOFLUSH);
    return true;
}

}  // namespace

std::string Serial_Com_Path(i32 number) {
    if (number == SERIAL_COM1) return Setting("TORV_COM1", "/dev/ttyS0");
    if (number == SERIAL_COM2) return Setting("TORV_COM2", "/dev/ttyS1");
    return {};
}

std::string Serial_Modem_Path() {
    return Setting("TORV_MODEM", "");
}

int SerialPort_Open(const std::string& path) {
    if (path.empty()) return -1;
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    // The advisory lock keeps out every other process of ours, root too;
    // TIOCEXCL the other programs (it does not bind root).
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !isatty(fd)) {
        close(fd);
        return -1;
    }
    ioctl(fd, TIOCEXCL);
    return fd;
}

bool SerialPort_SetupHandshakeLine(int fd) {
    return Setup_Line(fd, B9600, false, true);
}

bool SerialPort_SetupSessionLine(int fd) {
    if (!Setup_Line(fd, B57600, true, false)) return false;
    // Ptys have no modem lines: DTR is raised where there is one.
    int dtr = TIOCM_DTR;
    ioctl(fd, TIOCMBIS, &dtr);
    return true;
}

i32 SerialPort_Waiting(int fd) {
    int n = 0;
    if (ioctl(fd, FIONREAD, &n) != 0 || n < 0) return 0;
    return n;
}

i32 SerialPort_Read(int fd, u8* buffer, i32 size) {
    if (size <= 0) return 0;
    for (;;) {
        ssize_t n = read(fd, buffer, static_cast<size_t>(size));
        if (n >= 0) return static_cast<i32>(n);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return -1;
    }
}

bool SerialPort_Write(int fd, const u8* data, i32 length) {
    using Clock = std::chrono::steady_clock;
    const auto limit =
        std::chrono::milliseconds(static_cast<i64>(length) * SERIAL_WRITE_MS_PER_BYTE);
    const auto deadline = Clock::now() + limit;
    i32 done = 0;
    while (done < length) {
        ssize_t n = write(fd, data + done, static_cast<size_t>(length - done));
        if (n > 0) {
            done += static_cast<i32>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
    return true;
}

void SerialPort_Purge(int fd) {
    if (fd >= 0) tcflush(fd, TCIOFLUSH);
}

void SerialPort_Close(int fd) {
    if (fd < 0) return;
    // Output is not purged: the last block written would be lost before it
    // left. The kernel lets it go out on close.
    tcflush(fd, TCIFLUSH);
    ioctl(fd, TIOCNXCL);
    close(fd);
}
