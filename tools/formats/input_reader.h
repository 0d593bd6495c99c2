// Reads the fields of an input record or key script in order from a byte
// image; a read past the end fails and leaves the field as it was.
#pragma once

#include <cstddef>

#include "core/defs/le_bytes.h"
#include "platform/types.h"

class Input_Reader {
  public:
    Input_Reader(const u8* data, std::size_t size) : at_(data), left_(size) {}
    bool Bytes(std::size_t n, const u8** out) {
        if (n > left_) return false;
        *out = at_;
        at_ += n;
        left_ -= n;
        return true;
    }
    bool U8(u8* v) {
        const u8* b = nullptr;
        if (!Bytes(1, &b)) return false;
        *v = b[0];
        return true;
    }
    bool U16(u16* v) {
        const u8* b = nullptr;
        if (!Bytes(2, &b)) return false;
        *v = Peek_U16(b);
        return true;
    }
    bool I16(i16* v) {
        u16 u = 0;
        if (!U16(&u)) return false;
        *v = static_cast<i16>(u);
        return true;
    }
    bool U32(u32* v) {
        const u8* b = nullptr;
        if (!Bytes(4, &b)) return false;
        *v = Peek_U32(b);
        return true;
    }
    bool I32(i32* v) {
        u32 u = 0;
        if (!U32(&u)) return false;
        *v = static_cast<i32>(u);
        return true;
    }
    bool U64(u64* v) {
        u32 low = 0;
        u32 high = 0;
        if (left_ < 8) return false;
        U32(&low);
        U32(&high);
        *v = static_cast<u64>(high) << 32 | low;
        return true;
    }
    std::size_t Left() const { return left_; }

  private:
    const u8* at_;
    std::size_t left_;
};
