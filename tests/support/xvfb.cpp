/*
 * Looks up programs through the shell and launches an X server that picks its own display and
 * sends the number back over a pipe.
 */
#include "tests/support/xvfb.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

bool Have_Program(const char* program) {
    std::string probe = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

int Start_Xvfb(pid_t* pid, int width, int height) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    *pid = ::fork();
    if (*pid == 0) {
        ::close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(),
                 "-nolisten", "tcp", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(fds[1]);
    // Reading blocks until the newline. Should exec fail, the child's exit closes the last write
    // end, the read sees the end and number stays empty, giving -1.
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    return number.empty() ? -1 : std::atoi(number.c_str());
}
