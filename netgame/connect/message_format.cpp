/*
 * Expands number marks in a message text, writing through one bounded helper so that output never
 * passes the buffer.
 */
#include "netgame/connect/message_format.h"

#include <cstdio>

i32 Format_Message_Numbers(char* out, i32 size, const char* format, const i64* numbers, i32 count) {
    if (out == nullptr || size < 1) return 0;
    i32 at = 0;
    i32 next = 0;
    auto put = [&](char c) {
        // Keeps one byte for the terminator: with size 4, "12345" becomes "123".
        if (at < size - 1) out[at++] = c;
    };
    for (const char* f = format ? format : ""; *f; ++f) {
        if (f[0] != '%') {
            put(*f);
        } else if (f[1] == '%') {
            put('%');
            ++f;
        } else if (f[1] == 'd' || f[1] == 'i' || f[1] == 'u') {
            const i64 n = next < count && numbers ? numbers[next] : 0;
            ++next;
            char digits[24];
            std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(n));
            for (const char* d = digits; *d; ++d) put(*d);
            ++f;
        } else {
            // A "%" at the very end lands here too, so the loop never steps past the terminator.
            put('%');
        }
    }
    out[at] = 0;
    return at;
}
