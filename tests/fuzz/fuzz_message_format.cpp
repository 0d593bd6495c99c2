// Message texts of the game data as the formats of numbered texts: any bytes
// as the text, with two numbers, into buffers of every size. The result is
// always terminated within the buffer and holds no more than the text and
// the numbers could make.
//
// Input: byte 0 is the buffer size (1..256); the rest is the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "netgame/connect/message_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const i32 bufferSize = data[0] % 256 + 1;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const i64 numbers[2] = {INT64_MIN, 4096};
    std::vector<char> out(static_cast<std::size_t>(bufferSize));
    const i32 n =
        Format_Message_Numbers(out.data(), bufferSize, text.c_str(), numbers, std::size(numbers));
    if (n < 0 || n >= bufferSize || out[static_cast<std::size_t>(n)] != 0 ||
        std::strlen(out.data()) != static_cast<std::size_t>(n))
        std::abort();
    return 0;
}
