// Software textures: records over the driver's texture memory, which the
// texture-memory manager divides by offsets into the block.
#include <cstring>

#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "render3d/soft/soft3d_driver.h"

DriverTexture* Soft3D_Create_Texture(i32 width, i32 height, i32 format, std::uintptr_t address, i32,
                                     i32) {
    auto* t = static_cast<SoftTexture*>(New_Mem(sizeof(SoftTexture)));
    if (!t) return nullptr;
    // The manager reserved width x height texels at the address, so that is
    // what the record covers.
    *t = SoftTexture{width, height, Soft3D_Texture_Size(width, height, format),
                     Soft3D_State.textureMemory + address, format};
    return t;
}

i32 Soft3D_Texture_Size(i32 width, i32 height, i32 format) {
    return Get_Bytes_Per_Pixel(format) * width * height;
}

i32 Soft3D_Upload_Texture(DriverTexture* texture, const void* pixels, i32) {
    auto* t = static_cast<SoftTexture*>(texture);
    std::memcpy(t->pixels, pixels, static_cast<std::size_t>(t->byteSize));
    return 1;
}

i32 Soft3D_Reset_Texture_State() {
    Soft3D_State.bound = nullptr;
    return 1;
}

i32 Soft3D_Bind_Texture(DriverTexture* texture) {
    Soft3D_State.bound = static_cast<const SoftTexture*>(texture);
    return 1;
}

// The pixels stay: they belong to the texture memory.
void Soft3D_Free_Texture(DriverTexture* texture) {
    if (texture) Free_Mem(texture);
}
