/*
 * Looks up a host's address; a null, empty or unresolved name gives 0.
 */
#include "online/requests/online_requests.h"
#include "platform/tcp_socket.h"

u32 ResolveHostAddress(const char* name) {
    u32 address = 0;
    return name && name[0] && Tcp_Lookup_Host(name, &address) ? address : 0;
}
