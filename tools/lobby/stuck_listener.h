// A listening socket on a loopback address whose queue of connections is
// full and never taken: a further connect to it waits for an answer that
// never comes, as from a server that does not accept. Built with the test
// lobby (test_lobby.cpp), which names one as its update server on request.
#pragma once

#include <cstdint>

namespace testlobby {

class StuckListener {
  public:
    StuckListener() = default;
    ~StuckListener();
    StuckListener(const StuckListener&) = delete;
    StuckListener& operator=(const StuckListener&) = delete;

    // Listens at the address (network order) and port (host order; 0: any)
    // and fills its queue: false when it cannot.
    bool Open(std::uint32_t address, std::uint16_t port);
    void Close();
    // The port it listens at, host order.
    std::uint16_t Port() const { return port_; }

  private:
    int listenFd_ = -1;
    int fillerFd_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace testlobby
