/*
 * Forks a child whose standard output and error go into two pipes, then reads both to their end in
 * the parent before collecting the exit status.
 */
#include "tests/support/child_process.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {
// Both pipes are polled together, since a child blocks once either one is full.
void Drain(int outFd, int errFd, ChildResult* r) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    int open = 2;
    char buf[4096];
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                // poll skips negative descriptors, so a finished pipe drops out.
                fds[i].fd = -1;
                --open;
                continue;
            }
            (i == 0 ? r->out : r->err).append(buf, static_cast<std::size_t>(n));
        }
    }
}
}  // namespace

ChildResult Run_In_Child(const std::function<void()>& body) {
    ChildResult r;
    int outPipe[2], errPipe[2];
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) return r;
    // Text still buffered here would be copied by the fork and printed by the child too.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        body();
        std::fflush(nullptr);
        // _Exit skips exit handlers and static destructors, and stdio flushing with them.
        std::_Exit(0);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    Drain(outPipe[0], errPipe[0], &r);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        r.exited = true;
        r.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        r.status = WTERMSIG(status);
    }
    return r;
}
