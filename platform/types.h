// Fixed-width integer names used across the program, and the few Windows-era
// scalar type names that the platform layer's call shapes keep.
#pragma once

#include <cstddef>
#include <cstdint>

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using i8 = std::int8_t;
using i16 = std::int16_t;
using i32 = std::int32_t;
using i64 = std::int64_t;

using WORD = u16;
using DWORD = u32;
using UINT = u32;
using BOOL = i32;
