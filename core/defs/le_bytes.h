// Little-endian fields inside file images held in memory.
#pragma once

#include "platform/types.h"

inline u32 Peek_U32(const void* at) {
    // Joining single bytes works at any alignment and in either host byte order: 01 02 00 00 gives
    // 0x0201, or 513.
    const u8* b = static_cast<const u8*>(at);
    return u32(b[0]) | u32(b[1]) << 8 | u32(b[2]) << 16 | u32(b[3]) << 24;
}
inline i32 Peek_I32(const void* at) {
    return static_cast<i32>(Peek_U32(at));
}
inline u16 Peek_U16(const void* at) {
    const u8* b = static_cast<const u8*>(at);
    return static_cast<u16>(b[0] | b[1] << 8);
}
inline i16 Peek_I16(const void* at) {
    // Reads unsigned first, then takes the sign: bytes FF FF give 65535, which becomes -1.
    return static_cast<i16>(Peek_U16(at));
}
inline void Poke_I32(void* at, i32 value) {
    u8* b = static_cast<u8*>(at);
    // Shifting the unsigned form keeps the sign out of it: -2 is stored as FE FF FF FF.
    u32 v = static_cast<u32>(value);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<u8>(v >> (8 * i));
}
inline void Poke_U16(void* at, u16 value) {
    u8* b = static_cast<u8*>(at);
    b[0] = static_cast<u8>(value);
    b[1] = static_cast<u8>(value >> 8);
}
