// The checksum of a whole file: every machine of a network game compares its
// map file with the host's by it, and error reports carry the current map's.
#pragma once

#include "platform/types.h"

// The same on every machine: the sum's starting value.
constexpr u32 FILE_CHECKSUM_START = 0x2F1E3D4Cu;
// The file is summed in blocks of this many bytes.
constexpr i32 FILE_CHECKSUM_BLOCK = 2408;

// The sum of the file's bytes, each shifted by its place in its block (mod
// 22, mod 23 in the last partial block); 0 when the file cannot be read or
// is empty.
u32 FileChecksum(const char* name);
