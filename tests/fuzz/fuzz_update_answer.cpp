// The update server's answer as the version check reads it: the bytes
// arrive on a connected socket and the reader gives a verdict (update, no
// update, no usable answer) within its wait, never reading past the 1024
// bytes it allows. A verdict of "update" needs an answer that announces 4 to
// 1024 bytes and carries a non-zero flag.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "core/defs/le_bytes.h"
#include "online/protocol/update_exchange.h"
#include "online/requests/version_check.h"
#include "platform/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return 0;
    // What the server sends, then its end closes.
    const std::size_t sent = size < 4096 ? size : 4096;
    if (sent > 0 && write(pair[1], data, sent) != static_cast<ssize_t>(sent)) std::abort();
    close(pair[1]);
    Platform_Clock_Drive(0);
    const i32 verdict = Online_ReadUpdateAnswer(pair[0]);
    close(pair[0]);
    Platform_Clock_Release();

    const bool whole = sent >= UPDATE_ANSWER_HEADER;
    const u16 length = whole ? Peek_U16(data + 1) : 0;
    const bool usable = whole && length >= UPDATE_ANSWER_HEADER && length <= UPDATE_ANSWER_MAX;
    const i32 expected = !usable ? -1 : (data[3] != 0 ? 1 : 0);
    if (verdict != expected) std::abort();
    return 0;
}
