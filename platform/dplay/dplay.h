// The session layer in DirectPlay's place: our own protocol with DirectPlay's
// call shape. One machine hosts a session; the others find it by a query
// with the application GUID and join it; the host gives every player its id
// (0 is the system) and relays what a player sends to another machine.
// Sends are plain or guaranteed (in order, resent until acknowledged);
// keep-alives find silent machines: a silent player is destroyed, a silent
// host loses the session. Players created and destroyed and a lost session
// arrive through Receive as system messages (from 0). The frames travel
// over UDP (the IPX game room) or framed over a byte stream (serial cable,
// modem); the frame layout is in platform/dplay/dplay_frame.h.
#pragma once

#include "platform/input_event.h"
#include "platform/types.h"

using HRESULT = i32;
using DPID = i32;

constexpr HRESULT DP_OK = 0;
// Failures (ours; only their being nonzero matters to callers).
constexpr HRESULT DPERR_GENERIC = -1;
constexpr HRESULT DPERR_BUFFERTOOSMALL = -2;
constexpr HRESULT DPERR_NOMESSAGES = -3;
constexpr HRESULT DPERR_PENDING = 1;
constexpr HRESULT DPERR_INVALIDPARAMS = -4;
constexpr HRESULT DPERR_NOCONNECTION = -5;
constexpr HRESULT DPERR_NOSESSIONS = -6;
constexpr HRESULT DPERR_INVALIDPASSWORD = -7;
constexpr HRESULT DPERR_CANTCREATEPLAYER = -8;
constexpr HRESULT DPERR_INVALIDPLAYER = -9;
constexpr HRESULT DPERR_ALREADYINITIALIZED = -10;
constexpr HRESULT DPERR_TIMEOUT = -11;
constexpr HRESULT DPERR_SESSIONFULL = -12;
constexpr HRESULT DPERR_JOINDISABLED = -13;

constexpr DPID DPID_SYSMSG = 0;
constexpr DPID DPID_ALLPLAYERS = 0;

// Session flags.
constexpr u32 DPSESSION_NEWPLAYERSDISABLED = 0x1;
constexpr u32 DPSESSION_JOINDISABLED = 0x20;
constexpr u32 DPSESSION_KEEPALIVE = 0x40;
constexpr u32 DPSESSION_OPTIMIZELATENCY = 0x400;
constexpr u32 DPSESSION_DIRECTPLAYPROTOCOL = 0x8000;
// Open.
constexpr u32 DPOPEN_JOIN = 0x1;
constexpr u32 DPOPEN_CREATE = 0x2;
// EnumSessions.
constexpr u32 DPENUMSESSIONS_AVAILABLE = 0x1;
constexpr u32 DPENUMSESSIONS_ALL = 0x2;
constexpr u32 DPENUMSESSIONS_ASYNC = 0x10;
constexpr u32 DPENUMSESSIONS_STOPASYNC = 0x20;
constexpr u32 DPENUMSESSIONS_PASSWORDREQUIRED = 0x40;
// The enumeration callback's flag when the enumeration timed out (no
// session given).
constexpr u32 DPESC_TIMEDOUT = 0x1;
// EnumPlayers.
constexpr u32 DPENUMPLAYERS_SESSION = 0x8;
constexpr u32 DPENUMPLAYERS_GROUP = 0x20;
// SendEx.
constexpr u32 DPSEND_GUARANTEED = 0x1;
constexpr u32 DPSEND_ASYNC = 0x200;
constexpr u32 DPSEND_NOSENDCOMPLETEMSG = 0x400;
// Receive.
constexpr u32 DPRECEIVE_ALL = 0x1;

// System messages (from DPID_SYSMSG): a u32 type first, then for players
// created or destroyed the player's i32 id, name (22 bytes) and flags.
constexpr u32 DPSYS_CREATEPLAYERORGROUP = 0x3;
constexpr u32 DPSYS_DESTROYPLAYERORGROUP = 0x5;
constexpr u32 DPSYS_SESSIONLOST = 0x31;
constexpr u32 DPSYS_PLAYER_SIZE = 4 + 4 + 22 + 4;

constexpr i32 DP_GUID_SIZE = 16;
constexpr i32 DP_NAME_SIZE = 22;      // 21 characters and the zero
constexpr i32 DP_PASSWORD_SIZE = 10;  // 9 characters and the zero
// The longest message a send carries.
constexpr u32 DP_MAX_MESSAGE = 2048;

struct DPSESSIONDESC2 {
    u32 dwFlags = 0;
    u8 guidInstance[DP_GUID_SIZE] = {};
    u8 guidApplication[DP_GUID_SIZE] = {};
    u32 dwMaxPlayers = 0;
    u32 dwCurrentPlayers = 0;
    char name[DP_NAME_SIZE] = {};
    char password[DP_PASSWORD_SIZE] = {};
    u32 dwUser1 = 0, dwUser2 = 0, dwUser3 = 0, dwUser4 = 0;
};

struct DPPLAYERINFO {
    DPID id = 0;
    char name[DP_NAME_SIZE] = {};
    u32 flags = 0;
};

// Service providers, named by GUID in a connection address.
extern const u8 DPSPGUID_IPX[DP_GUID_SIZE];
extern const u8 DPSPGUID_TCPIP[DP_GUID_SIZE];
extern const u8 DPSPGUID_SERIAL[DP_GUID_SIZE];
extern const u8 DPSPGUID_MODEM[DP_GUID_SIZE];
// Address element types.
extern const u8 DPAID_ServiceProvider[DP_GUID_SIZE];
extern const u8 DPAID_INet[DP_GUID_SIZE];
extern const u8 DPAID_Phone[DP_GUID_SIZE];
extern const u8 DPAID_ComPort[DP_GUID_SIZE];

struct DPCOMPORTADDRESS {
    u32 dwComPort;
    u32 dwBaudRate;
    u32 dwStopBits;
    u32 dwParity;
    u32 dwFlowControl;
};
constexpr u32 DPCPA_DTRFLOW = 3;

struct DPCOMPOUNDADDRESSELEMENT {
    u8 guidDataType[DP_GUID_SIZE];
    u32 dwDataSize;
    const void* lpData;
};

// Time-outs and intervals of the protocol; tests shorten them. Read when a
// connection is initialised.
struct DPlaySettings {
    u32 resendMs = 250;          // an unacknowledged guaranteed frame goes again
    u32 keepAliveMs = 1000;      // a quiet link sends a keep-alive
    u32 timeoutMs = 15000;       // a link heard from for this long is lost
    u32 enumWaitMs = 1500;       // a synchronous enumeration listens this long
    u32 enumRepeatMs = 500;      // an asynchronous one queries this often
    u32 sessionExpiryMs = 2000;  // a session not answering for this long is gone
    u32 joinWaitMs = 5000;       // Open and CreatePlayer wait this long for the host
};
extern DPlaySettings DPlay_Settings;

using LPDPENUMSESSIONSCALLBACK2 = BOOL (*)(const DPSESSIONDESC2* desc, u32* timeout, u32 flags,
                                           void* context);
using LPDPENUMPLAYERSCALLBACK2 = BOOL (*)(DPID id, u32 playerType, const DPPLAYERINFO* player,
                                          u32 flags, void* context);
constexpr u32 DPPLAYERTYPE_PLAYER = 1;

class DirectPlaySession;

class DirectPlay {
  public:
    DirectPlay();
    ~DirectPlay();
    DirectPlay(const DirectPlay&) = delete;
    DirectPlay& operator=(const DirectPlay&) = delete;

    // The address is a compound address (DirectPlayLobby) naming the
    // provider: IPX (UDP), TCP/IP (UDP to the address given), serial or
    // modem (the stream handed to Session_Attach_Stream).
    HRESULT InitializeConnection(const void* address, u32 size);
    HRESULT Open(DPSESSIONDESC2* desc, u32 flags);
    HRESULT Close();
    HRESULT EnumSessions(const DPSESSIONDESC2* desc, u32 timeoutMs,
                         LPDPENUMSESSIONSCALLBACK2 callback, void* context, u32 flags);
    HRESULT GetSessionDesc(DPSESSIONDESC2* desc);
    HRESULT SetSessionDesc(const DPSESSIONDESC2* desc);
    HRESULT CreatePlayer(DPID* id, const char* name, HANDLE event, const void* data, u32 size,
                         u32 flags);
    HRESULT DestroyPlayer(DPID id);
    HRESULT EnumPlayers(const u8* sessionGuid, LPDPENUMPLAYERSCALLBACK2 callback, void* context,
                        u32 flags);
    HRESULT SendEx(DPID from, DPID to, u32 flags, const void* data, u32 size, u32 priority,
                   u32 timeoutMs);
    // With data null or *size too small: DPERR_BUFFERTOOSMALL and the size
    // of the waiting message in *size.
    HRESULT Receive(DPID* from, DPID* to, u32 flags, void* data, u32* size);

  private:
    DirectPlaySession* session_ = nullptr;
};

class DirectPlayLobby {
  public:
    // Packs the elements into address: with address null or *size too
    // small, DPERR_BUFFERTOOSMALL and the size needed in *size.
    HRESULT CreateCompoundAddress(const DPCOMPOUNDADDRESSELEMENT* elements, u32 count,
                                  void* address, u32* size);
};

HRESULT DirectPlayCreate(DirectPlay** out);
void DirectPlayRelease(DirectPlay* dp);
HRESULT DirectPlayLobbyCreate(DirectPlayLobby** out);
void DirectPlayLobbyRelease(DirectPlayLobby* lobby);

// Hands an open byte-stream descriptor (a serial port or a modem line past
// CONNECT) to the stream carrier; the next InitializeConnection with the
// serial or modem provider takes it over and closes it in the end. 1, or 0
// for a descriptor that is not open.
i32 Session_Attach_Stream(int fd);
