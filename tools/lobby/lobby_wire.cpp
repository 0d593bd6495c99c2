/*
 * Frames outgoing payloads and reads fields out of received frames. The wider reads of FrameReader
 * are built on u8, whose bounds check therefore covers them, while tail checks the size itself.
 * Once set, the short mark stays set, so a caller can do all its reads and ask once at the end.
 * The reader refers to the caller's bytes, which must outlive it.
 */
#include "tools/lobby/lobby_wire.h"

namespace testlobby {

Bytes Frame(std::uint8_t type, const ByteWriter& payload) {
    ByteWriter w;
    w.i32(-1).u8(type).u16(static_cast<std::uint16_t>(HEADER + payload.size()));
    w.bytes(payload.data().data(), payload.size());
    return w.data();
}

// The width must be at least 1, or the subtraction wraps. A width of 16 keeps 15 characters.
void Text(ByteWriter& w, const std::string& text, std::size_t width) {
    w.fixed(text.substr(0, width - 1), width);
}

std::uint8_t FrameReader::u8(std::size_t at) {
    if (at + 1 > frame_.size()) {
        short_ = true;
        return 0;
    }
    return frame_[at];
}

// Low byte first. If only the first byte lies in the frame, the high one reads as 0 and the reader
// is marked short.
std::uint16_t FrameReader::u16(std::size_t at) {
    return static_cast<std::uint16_t>(u8(at) | u8(at + 1) << 8);
}

std::int32_t FrameReader::i32(std::size_t at) {
    return static_cast<std::int32_t>(std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16);
}

std::uint32_t FrameReader::raw32(std::size_t at) {
    // Addresses travel in network order and stay in it: the bytes as they are.
    std::uint32_t v = 0;
    auto* b = reinterpret_cast<std::uint8_t*>(&v);
    for (int i = 0; i < 4; ++i) b[i] = u8(at + static_cast<std::size_t>(i));
    return v;
}

// A field filled without a NUL gives all width characters and does not count as short.
std::string FrameReader::text(std::size_t at, std::size_t width) {
    std::string s;
    for (std::size_t i = 0; i < width; ++i) {
        std::uint8_t c = u8(at + i);
        if (c == 0) break;
        s += static_cast<char>(c);
    }
    return s;
}

std::string FrameReader::tail(std::size_t at) {
    std::string s;
    for (std::size_t i = at; i < frame_.size(); ++i) {
        if (frame_[i] == 0) return s;
        s += static_cast<char>(frame_[i]);
    }
    short_ = true;
    return s;
}

}  // namespace testlobby
