// Small readers of the map file's fields over the engine's file layer.
#pragma once

#include "engine/files/file_layer.h"
#include "platform/types.h"

inline i32 Read_I32(FileHandle file, i32* out) {
    u32 v = 0;
    if (Read_Dword(file, &v) != 1) return 0;
    *out = static_cast<i32>(v);
    return 1;
}

// The bytes between the file's position and its end; 0 on failure.
inline i64 Bytes_Left(FileHandle file) {
    const i32 length = File_Length(file);
    const i32 at = Tell_File(file);
    if (length < 0 || at < 0 || at > length) return 0;
    return static_cast<i64>(length) - at;
}

// Moves n bytes on, within the file; 0 when fewer are left.
inline i32 Skip_Bytes(FileHandle file, i64 n) {
    if (n < 0 || n > Bytes_Left(file)) return 0;
    return Seek_File(file, static_cast<i32>(n), 1) >= 0;
}
