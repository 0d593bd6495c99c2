// Textures: pictures in memory that the 3D drivers draw. Every texture is in
// one global list, found by name and shared through a reference count; its
// driver copy is made on first use by the texture-memory manager of the bound
// driver, which may take it away again when texture memory runs short.
#pragma once

#include <cstddef>

#include "platform/types.h"

class Texture {
  public:
    Texture();
    virtual ~Texture();
    // The pixels to send to the driver.
    virtual void* Get_Pixels() = 0;

    // Texture objects live in the engine heap; new gives null when it is full.
    static void* operator new(std::size_t n) noexcept;
    static void operator delete(void* p) noexcept;

    i32 refCount = 1;
    char* name = nullptr;
    Texture* listNext = nullptr;  // Texture_List, newest first
    Texture* listPrev = nullptr;
    Texture* ringNext = nullptr;  // resident ring: towards older textures
    Texture* ringPrev = nullptr;
    void* driverCopy = nullptr;
    i32 byteSize = 0;
    i32 width = 0;
    i32 height = 0;
    i32 surfaceKind = 0;  // 0 texture, 1 sprite surface (Direct3D)
    i32 paletteNumber = 0;
    i32 format = 0;
    i32 residentEnd = 0;  // one past its bytes in the address managers' memory
};

// Owns its pixel buffer (a heap block) and frees it.
class OwnedTexture : public Texture {
  public:
    explicit OwnedTexture(void* pixels) : pixels_(pixels) {}
    ~OwnedTexture() override;
    void* Get_Pixels() override { return pixels_; }

  private:
    void* pixels_;
};

// Draws the caller's pixels, which stay the caller's.
class RefTexture : public Texture {
  public:
    explicit RefTexture(void* pixels) : pixels_(pixels) {}
    void* Get_Pixels() override { return pixels_; }

  private:
    void* pixels_;
};

// Every linked texture, newest first.
extern Texture* Texture_List;

i32 Texture_Link(Texture* texture, i32 width, i32 height, i32 format, i32 surfaceKind);
Texture* Texture_Create_Owned(void* pixels, i32 width, i32 height, i32 format, i32 surfaceKind);
Texture* Texture_Create_Ref(void* pixels, i32 width, i32 height, i32 format, i32 surfaceKind);
// A size x size texture cut from a frame of a sprite set at (x, y); size 0
// takes the set's width.
Texture* Texture_Load_HMX(const char* setName, i32 frame, i32 x, i32 y, i32 size);
i32 Texture_Set_Name(Texture* texture, const char* name);
Texture* Texture_Lookup(const char* name);
Texture* Texture_Find(const char* name);
i32 Texture_Release(Texture* texture);
void Texture_Bind(Texture* texture);
void Texture_Upload(Texture* texture);
void Texture_Evict(Texture* texture);
i32 Texture_Draw(Texture* texture, i32 x, i32 y);
i32 Texture_Draw_Part(Texture* texture, i32 x0, i32 y0, i32 x1, i32 y1, i32 dx, i32 dy);
void Texture_Flush_Driver();
