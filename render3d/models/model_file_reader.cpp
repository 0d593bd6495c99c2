/*
 * Reads model files field by field with a bound: every read goes through Bytes, which refuses more
 * than the bytes left and lowers that number after success.
 */
#include "render3d/models/model_file_reader.h"

#include <cstring>

ModelFileReader::ModelFileReader(FileHandle h) : handle_(h), left_(0) {
    i32 length = File_Length(h);
    i32 at = Tell_File(h);
    // A negative length or position leaves left_ at 0, so later non-empty reads fail.
    if (length > 0 && at >= 0 && at <= length) left_ = static_cast<u64>(length - at);
}

bool ModelFileReader::Bytes(void* out, u32 n) {
    if (n > left_) return false;
    if (n == 0) return true;
    if (Read_File(handle_, out, n) != 1) return false;
    left_ -= n;
    return true;
}

bool ModelFileReader::U8(u8* out) {
    return Bytes(out, 1);
}

bool ModelFileReader::U32(u32* out) {
    u8 b[4];
    if (!Bytes(b, 4)) return false;
    *out = static_cast<u32>(b[0]) | static_cast<u32>(b[1]) << 8 | static_cast<u32>(b[2]) << 16 |
           static_cast<u32>(b[3]) << 24;
    return true;
}

bool ModelFileReader::F32(float* out) {
    u32 bits;
    if (!U32(&bits)) return false;
    std::memcpy(out, &bits, sizeof bits);
    return true;
}

bool ModelFileReader::Name(char* out, u32 n) {
    if (!Bytes(out, n)) return false;
    return std::memchr(out, 0, n) != nullptr;
}

bool ModelFileReader::Fits(u32 count, u32 recordSize) const {
    // Multiplied in 64 bits: 0x40000000 records of 4 bytes would wrap to 0 in 32.
    return static_cast<u64>(count) * recordSize <= left_;
}
