// A texture cut from one frame of a sprite set.
#include <cstring>

#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/files/file_layer.h"
#include "engine/memory/heap.h"
#include "engine/sprites/hmx.h"
#include "engine/textures/texture.h"

namespace {

// The limit counts the terminating zero, so the longest name accepted has 255 characters.
constexpr std::size_t SET_NAME_LIMIT = 256;

Texture* Square_From_Set(const HMXSprite& set, i32 frame, i32 x, i32 y, i32 size) {
    // A size of 0 stands for the set's own width; the result is square, whatever the frame's
    // height.
    if (size == 0) size = set.width;
    if (size <= 0 || frame < 0 || frame >= set.frameCount) return nullptr;
    i32 format = HMX_Get_Format(&set);
    // Worked out in 64 bits because the product can overflow an i32: 40000 x 40000 at 2 bytes per
    // pixel is 3,200,000,000, which the check below then turns away.
    u64 bytes = static_cast<u64>(size) * static_cast<u64>(size) *
                static_cast<u64>(Get_Bytes_Per_Pixel(format));
    if (bytes == 0 || bytes > 0x7FFFFFFFu) return nullptr;
    void* pixels = New_Mem(static_cast<u32>(bytes));
    if (!pixels) return nullptr;
    // Pixels the decoder leaves unwritten stay 0.
    std::memset(pixels, 0, static_cast<std::size_t>(bytes));
    auto* buffer = static_cast<u8*>(pixels);
    if (format == PIXEL_PALETTE8)
        HMX_Decode_Frame_Pal(&set, buffer, x, y, size, size, frame);
    else if (format == PIXEL_SHADE_RGB)
        HMX_Decode_Frame_Shade(&set, buffer, x, y, size, size, frame);
    else
        HMX_Decode_Frame(&set, static_cast<u16*>(pixels), x, y, size, size, frame);
    Texture* texture = Texture_Create_Owned(pixels, size, size, format, 0);
    // The texture takes over the buffer only when it is created; otherwise the buffer is still
    // ours to free.
    if (!texture) Free_Mem(pixels);
    return texture;
}

}  // namespace

Texture* Texture_Load_HMX(const char* setName, i32 frame, i32 x, i32 y, i32 size) {
    if (std::strlen(setName) + 1 > SET_NAME_LIMIT) return nullptr;
    char name[SET_NAME_LIMIT];
    // Strip_Extension edits the name in place, so it gets a copy and the caller's string stays
    // unchanged.
    std::strcpy(name, setName);
    Strip_Extension(name);
    HMXSprite set;
    HMX_Init(&set);
    Texture* texture = nullptr;
    if (HMX_Load(&set, name, Hardware_3D)) texture = Square_From_Set(set, frame, x, y, size);
    HMX_Free(&set);
    return texture;
}
