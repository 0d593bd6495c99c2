/*
 * Opens a listening socket and then connects to it from the same process, so that its queue is
 * taken up and no accept ever frees it. Both sockets must stay open for the effect to last, and
 * Close or the destructor releases them.
 */
#include "tools/lobby/stuck_listener.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <initializer_list>

namespace testlobby {

StuckListener::~StuckListener() {
    Close();
}

bool StuckListener::Open(std::uint32_t address, std::uint16_t port) {
    // Drops an earlier pair first, so Open can be called again on the same object.
    Close();
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return false;
    int on = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    a.sin_port = htons(port);
    socklen_t length = sizeof a;
    // A backlog of 0 keeps one connection waiting; the filler takes it, and
    // the system drops the opening packets of every connect after it.
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(listenFd_, 0) != 0 ||
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
        Close();
        return false;
    }
    // With port 0 the system chose one; getsockname has put it into the address, which the filler
    // then connects to.
    port_ = ntohs(a.sin_port);
    fillerFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fillerFd_ < 0 || connect(fillerFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        Close();
        return false;
    }
    return true;
}

// Resetting to -1 makes repeated calls harmless, including those after a failed Open.
void StuckListener::Close() {
    for (int* fd : {&fillerFd_, &listenFd_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    port_ = 0;
}

}  // namespace testlobby
