/*
 * Implements the calls of DirectPlay and DirectPlayLobby, mostly by checking arguments and passing
 * them to one DirectPlaySession. A compound address, which CreateCompoundAddress can build, goes
 * to InitializeConnection; its provider picks the carrier, UDP or an attached stream, on which the
 * session is made. Until that succeeds the other DirectPlay calls answer DPERR_NOCONNECTION, so it
 * must come before Open and the rest. For serial and modem providers, Session_Attach_Stream must
 * have handed over a descriptor first.
 */
#include "platform/dplay/dplay.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/dplay/dplay_frame.h"
#include "platform/dplay/dplay_session.h"

DPlaySettings DPlay_Settings;

// Provider and address-element identifiers; the values are ours.
const u8 DPSPGUID_IPX[DP_GUID_SIZE] = {0x74, 0x6F, 0x72, 0x76, 0x2D, 0x73, 0x70, 0x01};
const u8 DPSPGUID_TCPIP[DP_GUID_SIZE] = {0x74, 0x6F, 0x72, 0x76, 0x2D, 0x73, 0x70, 0x02};
const u8 DPSPGUID_SERIAL[DP_GUID_SIZE] = {0x74, 0x6F, 0x72, 0x76, 0x2D, 0x73, 0x70, 0x03};
const u8 DPSPGUID_MODEM[DP_GUID_SIZE] = {0x74, 0x6F, 0x72, 0x76, 0x2D, 0x73, 0x70, 0x04};
const u8 DPAID_ServiceProvider[DP_GUID_SIZE] = {0x74, 0x6F, 0x72, 0x76, 0x2D, 0x61, 0x64, 0x01};
const u8 DPAID_INet[DP_GUID_SIZE] = {0x74, 0x6F, 0x72, 0x76, 0x2D, 0x61, 0x64, 0x02};
const u8 DPAID_Phone[DP_GUID_SIZE] = {0x74, 0x6F, 0x72, 0x76, 0x2D, 0x61, 0x64, 0x03};
const u8 DPAID_ComPort[DP_GUID_SIZE] = {0x74, 0x6F, 0x72, 0x76, 0x2D, 0x61, 0x64, 0x04};

namespace {

// The stream handed over for the next serial or modem connection.
std::atomic<int> attachedStream{-1};

bool Same_Guid(const u8* a, const u8* b) {
    return std::memcmp(a, b, DP_GUID_SIZE) == 0;
}

// A compound address: elements of a 16-byte type GUID, a u32 size and the
// data. The provider and the internet address, if any; false when the
// bytes do not hold whole elements.
bool Parse_Address(const u8* p, u32 size, const u8** provider, std::string* inet) {
    *provider = nullptr;
    u32 at = 0;
    while (at < size) {
        // at is below size here, so the subtraction cannot wrap. Checking length against what is
        // left, rather than adding it to at, keeps a huge length from overflowing.
        if (size - at < DP_GUID_SIZE + 4) return false;
        const u8* type = p + at;
        const u32 length = DP_Get32(p + at + DP_GUID_SIZE);
        at += DP_GUID_SIZE + 4;
        if (length > size - at) return false;
        // The result points into the caller's bytes and lives no longer than they do. A repeated
        // provider element replaces the earlier one; one of another length is passed over.
        if (Same_Guid(type, DPAID_ServiceProvider) && length == DP_GUID_SIZE) *provider = p + at;
        if (Same_Guid(type, DPAID_INet))
            inet->assign(reinterpret_cast<const char*>(p + at),
                         strnlen(reinterpret_cast<const char*>(p + at), length));
        at += length;
    }
    return *provider != nullptr;
}

}  // namespace

i32 Session_Attach_Stream(int fd) {
    // F_GETFD fails on a descriptor that is not open; the stream attached before then stays in
    // place.
    if (fd < 0 || fcntl(fd, F_GETFD) < 0) return 0;
    // The descriptor is owned here from now on. One never used is closed when another replaces it,
    // but attaching the same number twice must not close it.
    const int old = attachedStream.exchange(fd);
    if (old >= 0 && old != fd) close(old);
    return 1;
}

DirectPlay::DirectPlay() = default;
DirectPlay::~DirectPlay() {
    delete session_;
}

HRESULT DirectPlay::InitializeConnection(const void* address, u32 size) {
    if (!address) return DPERR_INVALIDPARAMS;
    const u8* provider = nullptr;
    std::string inet;
    if (!Parse_Address(static_cast<const u8*>(address), size, &provider, &inet))
        return DPERR_INVALIDPARAMS;
    // Both this refusal and a bad address leave the present session untouched, as nothing has been
    // deleted yet.
    if (session_ && session_->InSession()) return DPERR_ALREADYINITIALIZED;
    // A connection made again (a retry) replaces the one before, whose
    // socket must go first.
    delete session_;
    // Cleared at once because the returns below may leave without a new session; otherwise the
    // destructor would delete the old one twice.
    session_ = nullptr;
    std::unique_ptr<DPCarrier> carrier;
    if (Same_Guid(provider, DPSPGUID_IPX)) {
        carrier = DPCarrier_OpenUdp("");
    } else if (Same_Guid(provider, DPSPGUID_TCPIP)) {
        carrier = DPCarrier_OpenUdp(inet);
    } else if (Same_Guid(provider, DPSPGUID_SERIAL) || Same_Guid(provider, DPSPGUID_MODEM)) {
        // Taking the stream leaves -1 behind, so it serves one connection only and a retry needs
        // another Session_Attach_Stream.
        const int fd = attachedStream.exchange(-1);
        if (fd < 0) return DPERR_NOCONNECTION;
        carrier = DPCarrier_OpenStream(fd);
    } else {
        return DPERR_INVALIDPARAMS;
    }
    if (!carrier) return DPERR_NOCONNECTION;
    session_ = new DirectPlaySession(std::move(carrier), DPlay_Settings);
    return DP_OK;
}

HRESULT DirectPlay::Open(DPSESSIONDESC2* desc, u32 flags) {
    if (!session_) return DPERR_NOCONNECTION;
    if (!desc) return DPERR_INVALIDPARAMS;
    if (flags & DPOPEN_CREATE) return session_->Host(desc);
    if (flags & DPOPEN_JOIN) return session_->Join(*desc);
    return DPERR_INVALIDPARAMS;
}

HRESULT DirectPlay::Close() {
    if (!session_) return DPERR_NOCONNECTION;
    // Leaves the session but keeps its object; the next InitializeConnection or the destructor
    // deletes it.
    return session_->Leave();
}

HRESULT DirectPlay::EnumSessions(const DPSESSIONDESC2* desc, u32 timeoutMs,
                                 LPDPENUMSESSIONSCALLBACK2 callback, void* context, u32 flags) {
    if (!session_) return DPERR_NOCONNECTION;
    if (flags & DPENUMSESSIONS_STOPASYNC) {
        session_->StopAsync();
        return DP_OK;
    }
    if (!desc || !callback) return DPERR_INVALIDPARAMS;
    // Each pass gathers sessions first and then reports them one by one. A callback returning
    // false ends the whole enumeration with DP_OK; a synchronous caller that returns true to the
    // final null description starts another pass.
    for (;;) {
        std::vector<DPSESSIONDESC2> found;
        const HRESULT r = session_->Enumerate(*desc, timeoutMs, flags, &found);
        if (r != DP_OK) return r;
        u32 timeout = timeoutMs;
        for (const DPSESSIONDESC2& d : found)
            if (!callback(&d, &timeout, 0, context)) return DP_OK;
        // An asynchronous enumeration goes on by itself; a synchronous one
        // asks whether to listen again.
        if (flags & DPENUMSESSIONS_ASYNC) return DP_OK;
        if (!callback(nullptr, &timeout, DPESC_TIMEDOUT, context)) return DP_OK;
    }
}

HRESULT DirectPlay::GetSessionDesc(DPSESSIONDESC2* desc) {
    if (!session_) return DPERR_NOCONNECTION;
    if (!desc) return DPERR_INVALIDPARAMS;
    return session_->GetDesc(desc);
}

HRESULT DirectPlay::SetSessionDesc(const DPSESSIONDESC2* desc) {
    if (!session_) return DPERR_NOCONNECTION;
    if (!desc) return DPERR_INVALIDPARAMS;
    return session_->SetDesc(*desc);
}

HRESULT DirectPlay::CreatePlayer(DPID* id, const char* name, HANDLE event, const void*, u32,
                                 u32 flags) {
    if (!session_) return DPERR_NOCONNECTION;
    if (!id) return DPERR_INVALIDPARAMS;
    return session_->CreatePlayer(id, name, event, flags);
}

HRESULT DirectPlay::DestroyPlayer(DPID id) {
    if (!session_) return DPERR_NOCONNECTION;
    return session_->DestroyPlayer(id);
}

HRESULT DirectPlay::EnumPlayers(const u8*, LPDPENUMPLAYERSCALLBACK2 callback, void* context,
                                u32 flags) {
    if (!session_) return DPERR_NOCONNECTION;
    if (!callback) return DPERR_INVALIDPARAMS;
    if (!session_->InSession()) return DPERR_NOSESSIONS;
    for (const DPPLAYERINFO& p : session_->Players())
        if (!callback(p.id, DPPLAYERTYPE_PLAYER, &p, flags, context)) break;
    return DP_OK;
}

HRESULT DirectPlay::SendEx(DPID from, DPID to, u32 flags, const void* data, u32 size, u32, u32) {
    if (!session_) return DPERR_NOCONNECTION;
    // Only a success turns into DPERR_PENDING; a failed send keeps its own code. Callers passing
    // DPSEND_ASYNC must therefore not take DPERR_PENDING for a failure.
    const HRESULT r = session_->Send(from, to, (flags & DPSEND_GUARANTEED) != 0, data, size);
    // Asynchronous sends report that they are under way.
    return r == DP_OK && (flags & DPSEND_ASYNC) ? DPERR_PENDING : r;
}

HRESULT DirectPlay::Receive(DPID* from, DPID* to, u32, void* data, u32* size) {
    if (!session_) return DPERR_NOCONNECTION;
    if (!size) return DPERR_INVALIDPARAMS;
    return session_->Receive(from, to, data, size);
}

// Call it first with a null address to learn the size, then again with a buffer that large. A
// provider of 16 bytes and an internet address of 10 need 20 + 16 + 20 + 10 = 66.
HRESULT DirectPlayLobby::CreateCompoundAddress(const DPCOMPOUNDADDRESSELEMENT* elements, u32 count,
                                               void* address, u32* size) {
    if (!size || (count && !elements)) return DPERR_INVALIDPARAMS;
    u32 need = 0;
    for (u32 i = 0; i < count; ++i) need += DP_GUID_SIZE + 4 + elements[i].dwDataSize;
    if (!address || *size < need) {
        *size = need;
        return DPERR_BUFFERTOOSMALL;
    }
    u8* out = static_cast<u8*>(address);
    for (u32 i = 0; i < count; ++i) {
        std::memcpy(out, elements[i].guidDataType, DP_GUID_SIZE);
        const u32 n = elements[i].dwDataSize;
        // The size goes lowest byte first, 300 as 0x2C, 0x01, 0, 0, and Parse_Address reads it
        // back through DP_Get32, so both must keep the same order.
        for (int b = 0; b < 4; ++b) out[DP_GUID_SIZE + b] = static_cast<u8>(n >> (8 * b));
        if (n) std::memcpy(out + DP_GUID_SIZE + 4, elements[i].lpData, n);
        out += DP_GUID_SIZE + 4 + n;
    }
    *size = need;
    return DP_OK;
}

HRESULT DirectPlayCreate(DirectPlay** out) {
    if (!out) return DPERR_INVALIDPARAMS;
    *out = new DirectPlay();
    return DP_OK;
}
// Deletes at once, along with the session; there is no reference count, so dp must not be used
// afterwards.
void DirectPlayRelease(DirectPlay* dp) {
    delete dp;
}

HRESULT DirectPlayLobbyCreate(DirectPlayLobby** out) {
    if (!out) return DPERR_INVALIDPARAMS;
    *out = new DirectPlayLobby();
    return DP_OK;
}
void DirectPlayLobbyRelease(DirectPlayLobby* lobby) {
    delete lobby;
}
