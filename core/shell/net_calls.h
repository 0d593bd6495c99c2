// The shell's calls into the network layer: connecting through the chosen
// transport with retries, and the session calls of the set-up screens.
#pragma once

#include "platform/types.h"

constexpr i32 CONNECT_TEXT_SIZE = 52;
enum ConnectionKind : i32 {
    CONNECT_SERIAL = 0,
    CONNECT_TCPIP = 1,
    CONNECT_MODEM = 2,
    CONNECT_IPX = 3
};

// Passed by value to the network layer.
struct NetConnection {
    i32 kind;
    char text[CONNECT_TEXT_SIZE];
};

struct NetSession;
struct NetSessionDesc;

// The network layer's operations. Left empty, a connection or session call
// does nothing and reports success, and a frame update has nothing to do.
struct NetworkHooks {
    i32 (*netTransportConnect)(NetConnection c) = nullptr;
    i32 (*netConnect)(NetConnection c) = nullptr;
    i32 (*netHostSession)(const char* session, const char* player, i32 maxPlayers) = nullptr;
    i32 (*netJoinSession)(const NetSessionDesc* session, const char* player) = nullptr;
    i32 (*netStartGame)(const NetSession* session, i32 flags) = nullptr;
    // The per-tick step of a network game.
    void (*netFrameUpdate)() = nullptr;
    void (*machinesProcessCommands)() = nullptr;
};
extern NetworkHooks Network_Hooks;

constexpr u32 CONNECT_LIMIT_MS = 15000;
constexpr u32 CONNECT_TCPIP_LIMIT_MS = 5000;
// The least time from one attempt's start to the next.
constexpr u32 CONNECT_RETRY_GAP_MS = 250;

// Each retries until connected (1) or its time limit has passed (0). Texts
// that do not fit the record with their terminator are refused at once.
i32 Connect_IPX_Retry();
i32 Connect_Modem_Retry(const char* phone);
i32 Connect_Serial_Retry();
i32 Connect_TCPIP_Retry(const char* address);

// "%d.%d.%d.%d", most significant byte first, into a buffer of 16 bytes;
// the length written.
i32 FormatIPv4(char* buffer, u32 address);

i32 HostNetGame(const char* session, const char* player, i32 maxPlayers);
i32 JoinNetGame(const NetSessionDesc* session, const char* player);
i32 BeginNetGame();
i32 Open_IPX_Connection();

// Two words of the network start, cleared before each game.
extern i32 NetStartState[2];
void Net_ResetState();
