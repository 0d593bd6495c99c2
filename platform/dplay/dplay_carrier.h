// What carries the session layer's frames: UDP datagrams, or a byte stream
// (a serial port or a modem line) with each frame wrapped.
//
// Settings of the UDP carrier: TORV_DPLAY_ADDRESS, the IPv4 address to bind
// (default TORV_NET_ADDRESS, default any); TORV_DPLAY_PORT (default 4802),
// apart from the game's datagram socket; TORV_DISCOVERY, where enumeration
// queries go: a comma list of IPv4 addresses, each with an optional
// ":port" (default the broadcast address 255.255.255.255).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dplay/dplay_frame.h"
#include "platform/types.h"

constexpr u16 DPLAY_UDP_PORT = 4802;

// A peer: an IPv4 address and port in network order; all zero for the one
// peer at the other end of a stream.
struct DPAddress {
    u32 ip = 0;
    u16 port = 0;
    bool operator==(const DPAddress& o) const { return ip == o.ip && port == o.port; }
};

class DPCarrier {
  public:
    virtual ~DPCarrier() = default;
    // Sends one frame; false when the carrier failed.
    virtual bool Send(const DPAddress& to, const std::vector<u8>& frame) = 0;
    // Waits at most waitMs for one frame: true with it and its sender.
    virtual bool Receive(DPAddress* from, std::vector<u8>* frame, i32 waitMs) = 0;
    // Where enumeration queries go.
    virtual std::vector<DPAddress> DiscoveryTargets() const = 0;
    // A stream that has ended (the line hung up) carries nothing more.
    virtual bool Broken() const { return false; }
};

// The UDP carrier; discovery defaults to `defaultTarget` (an IPv4 address
// text; empty: the setting). Null with a message when it cannot be bound.
std::unique_ptr<DPCarrier> DPCarrier_OpenUdp(const std::string& defaultTarget);
// The stream carrier on fd (taken over: closed with the carrier).
std::unique_ptr<DPCarrier> DPCarrier_OpenStream(int fd);
// The discovery list of a setting text; false for a malformed entry.
bool DPCarrier_ParseTargets(const std::string& text, u16 defaultPort, std::vector<DPAddress>* out);
