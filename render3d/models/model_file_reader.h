// Field-by-field little-endian reading of model and motion files, with the
// number of bytes left so that counts can be checked before anything is
// allocated for them.
#pragma once

#include "engine/files/file_layer.h"
#include "platform/types.h"

class ModelFileReader {
  public:
    explicit ModelFileReader(FileHandle h);

    bool Bytes(void* out, u32 n);
    bool U8(u8* out);
    bool U32(u32* out);
    bool F32(float* out);
    // n bytes of zero-terminated text: false unless a zero lies within them.
    bool Name(char* out, u32 n);
    // Whether count records of at least recordSize bytes each can still follow.
    bool Fits(u32 count, u32 recordSize) const;

  private:
    FileHandle handle_;
    u64 left_;
};
