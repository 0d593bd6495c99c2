/*
 * Fills a material's texture array from the sprite set named in the material. The name is stripped
 * of its extension, the set is loaded, and each frame is first looked up by its texture name; only
 * a frame not found is decoded into a new texture. The loaded set is released at the end whether
 * or not the frames succeeded.
 */
#include "render3d/models/material_textures.h"

#include <cstdio>
#include <cstring>

#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/files/file_layer.h"
#include "engine/memory/arena.h"
#include "engine/memory/heap.h"
#include "engine/sprites/hmx.h"
#include "engine/textures/texture.h"
#include "render3d/models/model.h"

namespace {

constexpr std::size_t TEXTURE_NAME_LIMIT = 256;

// Decodes one frame with the decoder of the set's format into a new texture
// that owns the pixels.
Texture* Frame_Texture(const HMXSprite& set, i32 frame) {
    i32 format = HMX_Get_Format(&set);
    u32 bytes = static_cast<u32>(set.width) * static_cast<u32>(set.height) *
                static_cast<u32>(Get_Bytes_Per_Pixel(format));
    void* pixels = New_Mem(bytes);
    if (!pixels) return nullptr;
    std::memset(pixels, 0, bytes);
    auto* buffer = static_cast<u8*>(pixels);
    if (format == PIXEL_PALETTE8)
        HMX_Decode_Frame_Pal(&set, buffer, 0, 0, set.width, set.height, frame);
    else if (format == PIXEL_SHADE_RGB)
        HMX_Decode_Frame_Shade(&set, buffer, 0, 0, set.width, set.height, frame);
    else
        HMX_Decode_Frame(&set, static_cast<u16*>(pixels), 0, 0, set.width, set.height, frame);
    Texture* texture = Texture_Create_Owned(pixels, set.width, set.height, format, 0);
    // A created texture owns the pixels; when creation fails they still belong here and are freed.
    if (!texture) Free_Mem(pixels);
    return texture;
}

i32 Load_From_Set(Material* material, const HMXSprite& set) {
    if (set.frameCount <= 0) return 1;
    auto* textures = static_cast<Texture**>(
        New_Mem(static_cast<u32>(set.frameCount) * static_cast<u32>(sizeof(Texture*))));
    if (!textures) return 0;
    std::memset(textures, 0, static_cast<std::size_t>(set.frameCount) * sizeof(Texture*));
    // Stored before the loop, with null entries, so that frames loaded before a failure stay
    // reachable through the material; textureCount grows with them.
    material->textures = textures;
    for (i32 i = 0; i < set.frameCount; ++i) {
        char name[TEXTURE_NAME_LIMIT + 16];
        // Frame 2 of a set called WALL becomes WALL2.
        std::snprintf(name, sizeof name, "%s%d", material->textureName, i);
        Texture* texture = Texture_Find(name);
        if (!texture) {
            texture = Frame_Texture(set, i);
            if (!texture) return 0;
            Texture_Set_Name(texture, name);
        }
        textures[i] = texture;
        material->textureCount = i + 1;
    }
    return 1;
}

}  // namespace

i32 Material_Load_Textures(Material* material) {
    // A length of at most 246 plus the ten digits of the largest frame number gives 256, which
    // fits the name buffer with its terminator.
    if (std::strlen(material->textureName) + 10 > TEXTURE_NAME_LIMIT) return 0;
    // Textures outlive any memory arena, so they come from the heap itself;
    // the caller's arena mode is restored afterwards.
    i32 arenaWasOn = Arena_Is_Enabled();
    Arena_Enable(0);
    Strip_Extension(material->textureName);
    HMXSprite set;
    HMX_Init(&set);
    i32 result = 1;
    if (HMX_Load(&set, material->textureName, Hardware_3D)) result = Load_From_Set(material, set);
    HMX_Free(&set);
    Arena_Enable(arenaWasOn);
    return result;
}
