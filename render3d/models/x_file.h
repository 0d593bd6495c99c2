// Helpers of the .X loaders over the DirectX file interfaces: opening a file
// with the templates registered, holding interfaces until they are released,
// taking child objects as data objects, and reading a data object's packed
// members with their bounds checked.
#pragma once

#include <cstring>

#include "platform/dxfile.h"
#include "platform/types.h"

// Holds one interface reference and releases it on every path out.
template <typename T>
class XRef {
  public:
    XRef() = default;
    explicit XRef(T* p) : p_(p) {}
    ~XRef() { Reset(); }
    XRef(const XRef&) = delete;
    XRef& operator=(const XRef&) = delete;

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    T** out() {
        Reset();
        return &p_;
    }
    void Reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }

  private:
    T* p_ = nullptr;
};

// The file object and its enumeration of top-level data objects.
struct XFileSession {
    XRef<IDirectXFile> file;
    XRef<IDirectXFileEnumObject> objects;
    // Creates the file object, registers the templates and opens the path.
    bool Open(const char* path);
};

bool X_Is(IDirectXFileData* data, const GUID& type);
// The object as a data object (a new reference), or null.
IDirectXFileData* X_As_Data(IDirectXFileObject* object);
// The data object a reference child resolves to (a new reference), or null.
IDirectXFileData* X_Resolve(IDirectXFileObject* object);
// The name into a buffer of 80 bytes; false when it does not fit.
bool X_Name(IDirectXFileObject* object, char* out);

// Reads the packed members of a data object in order.
class XData {
  public:
    // False from every read when the data cannot be had.
    explicit XData(IDirectXFileData* data);

    bool U32(u32* out) { return Take(out, sizeof *out); }
    bool F32(float* out) { return Take(out, sizeof *out); }
    bool Str(const char** out) { return Take(out, sizeof *out); }
    // Whether count records of at least size bytes each can still follow.
    bool Fits(u32 count, u32 size) const { return static_cast<u64>(count) * size <= left_; }

  private:
    bool Take(void* out, u32 n) {
        if (n > left_) return false;
        std::memcpy(out, at_, n);
        at_ += n;
        left_ -= n;
        return true;
    }
    const u8* at_ = nullptr;
    u64 left_ = 0;
};
