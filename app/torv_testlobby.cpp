// torv-testlobby --address 127.x.y.z: the loopback test lobby as a program,
// printing its log until it is interrupted.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/program_help.h"
#include "tools/lobby/lobby_ladders.h"
#include "tools/lobby/test_lobby.h"

namespace {

constexpr char USAGE[] =
    "usage: torv-testlobby [--address 127.x.y.z]   (default 127.0.0.1; the lobby at port 4800)\n";

// Written by the signal handler and read by the main loop: volatile makes the loop read it afresh,
// and sig_atomic_t makes each access whole.
volatile std::sig_atomic_t stopRequested = 0;

void On_Signal(int) {
    // The handler does no more than this, because printing or stopping the lobby is not allowed in
    // a signal handler.
    stopRequested = 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (Help_Asked(argc, argv, USAGE)) return 0;
    std::string address = "127.0.0.1";
    for (int i = 1; i < argc; ++i) {
        // An --address without a value after it falls through to the usage message.
        if (std::strcmp(argv[i], "--address") == 0 && i + 1 < argc) {
            address = argv[++i];
        } else {
            std::fputs(USAGE, stderr);
            return 2;
        }
    }
    // Set before the lobby starts, so that a signal during the start still leads to an orderly
    // Stop.
    std::signal(SIGINT, On_Signal);
    std::signal(SIGTERM, On_Signal);
    testlobby::TestLobby lobby;
    lobby.logSink = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        // Standard output to a pipe or file is block buffered; flushing makes each log line appear
        // at once.
        std::fflush(stdout);
    };
    lobby.Configure(
        [](testlobby::World& world, testlobby::Behaviour&) { testlobby::Add_Ladder_Field(world); });
    std::string error;
    if (!lobby.Start(address, &error)) {
        std::fprintf(stderr, "torv-testlobby: %s\n", error.c_str());
        return 1;
    }
    while (!stopRequested) pause();
    lobby.Stop();
    return 0;
}
