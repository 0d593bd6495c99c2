/*
 * Keeps the global list of textures and passes their pixels to the bound 3D driver. Creating a
 * texture links it at the head of the list with one reference held by the caller; Texture_Find
 * adds a reference, and Texture_Release drops one and destroys the texture at zero. Binding and
 * drawing first ask the driver's memory manager to load a texture that has no driver copy, so a
 * copy may be evicted at any time between uses. Without the load and evict entries, drawing
 * returns 0 and binding does nothing.
 */
#include "engine/textures/texture.h"

#include <strings.h>

#include <cstring>

#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "engine/textures/texture_memory.h"

Texture* Texture_List = nullptr;

Texture::Texture() = default;

Texture::~Texture() {
    // Frees a driver copy still attached at this point. The list is not touched here, so a linked
    // texture has to go through Texture_Release, which unlinks it before the delete.
    if (driverCopy && Driver_Table.Drv_Free_Texture) Driver_Table.Drv_Free_Texture(driverCopy);
    driverCopy = nullptr;
    if (name) Free_Mem(name);
    name = nullptr;
}

void* Texture::operator new(std::size_t n) noexcept {
    // Because the operator is noexcept, a null result makes the new expression skip the
    // constructor and yield null, which the create functions test for.
    return New_Mem(static_cast<u32>(n));
}

void Texture::operator delete(void* p) noexcept {
    Free_Mem(p);
}

OwnedTexture::~OwnedTexture() {
    if (pixels_) Free_Mem(pixels_);
}

i32 Texture_Link(Texture* texture, i32 width, i32 height, i32 format, i32 surfaceKind) {
    texture->listPrev = nullptr;
    // New textures go in front, which is why a search by name meets the newest one first.
    texture->listNext = Texture_List;
    if (Texture_List) Texture_List->listPrev = texture;
    Texture_List = texture;
    texture->width = width;
    texture->height = height;
    texture->format = format;
    texture->surfaceKind = surfaceKind;
    // The size is worked out once, by the driver bound at the time of linking, and is 0 if that
    // driver has no size call.
    texture->byteSize =
        Driver_Table.Drv_Texture_Size ? Driver_Table.Drv_Texture_Size(width, height, format) : 0;
    return 1;
}

namespace {

// Driver copies are made and dropped only through the bound 3D driver's
// texture-memory pair; without it the texture operations do nothing.
bool Driver_Textures() {
    return Driver_Table.Tex_Mem_Load != nullptr && Driver_Table.Tex_Mem_Evict != nullptr;
}

// Format 8 (shade and colour) is drawn in the screen's own layout.
i32 Link_Format(i32 format) {
    return format == PIXEL_SHADE_RGB ? Screen_Format : format;
}

}  // namespace

Texture* Texture_Create_Owned(void* pixels, i32 width, i32 height, i32 format, i32 surfaceKind) {
    // If the object cannot be allocated, the pixels have not been taken over and are still the
    // caller's to free.
    Texture* texture = new OwnedTexture(pixels);
    if (!texture) return nullptr;
    Texture_Link(texture, width, height, Link_Format(format), surfaceKind);
    return texture;
}

Texture* Texture_Create_Ref(void* pixels, i32 width, i32 height, i32 format, i32 surfaceKind) {
    Texture* texture = new RefTexture(pixels);
    if (!texture) return nullptr;
    Texture_Link(texture, width, height, Link_Format(format), surfaceKind);
    return texture;
}

i32 Texture_Set_Name(Texture* texture, const char* name) {
    // Names match without regard to case, so setting the same name in other letters keeps the old
    // spelling.
    if (texture->name && strcasecmp(texture->name, name) == 0) return 1;
    if (texture->name) Free_Mem(texture->name);
    texture->name = static_cast<char*>(New_Mem(static_cast<u32>(std::strlen(name) + 1)));
    // The old name is already gone here, so a failed allocation leaves the texture nameless and
    // out of reach of Texture_Lookup.
    if (!texture->name) return 0;
    std::strcpy(texture->name, name);
    return 1;
}

// Takes no reference: the pointer holds only as long as someone else's reference does.
// Texture_Find is the call for keeping one.
Texture* Texture_Lookup(const char* name) {
    for (Texture* t = Texture_List; t; t = t->listNext)
        if (t->name && strcasecmp(t->name, name) == 0) return t;
    return nullptr;
}

Texture* Texture_Find(const char* name) {
    Texture* texture = Texture_Lookup(name);
    if (texture) ++texture->refCount;
    return texture;
}

i32 Texture_Release(Texture* texture) {
    if (!texture) return 0;
    // Returns the references left. A result of 0 means that the texture is gone, or that the
    // argument was null.
    if (--texture->refCount != 0) return texture->refCount;
    // The head moves only if it is this texture, so one that was never linked passes through
    // without disturbing the list.
    if (texture->listPrev)
        texture->listPrev->listNext = texture->listNext;
    else if (Texture_List == texture)
        Texture_List = texture->listNext;
    if (texture->listNext) texture->listNext->listPrev = texture->listPrev;
    texture->listNext = texture->listPrev = nullptr;
    // The memory manager is told while the object is still whole, before the delete takes away the
    // fields it works on.
    Texture_Evict(texture);
    delete texture;
    return 0;
}

void Texture_Bind(Texture* texture) {
    if (!Driver_Textures()) return;
    // Null unbinds the current texture.
    if (!texture) {
        Driver_Table.Drv_Bind_Texture(nullptr);
        return;
    }
    if (!texture->driverCopy) Driver_Table.Tex_Mem_Load(texture);
    Driver_Table.Drv_Bind_Texture(texture->driverCopy);
}

void Texture_Upload(Texture* texture) {
    if (!Driver_Textures()) return;
    // With no driver copy there is nothing to update, so the texture is loaded instead; otherwise
    // the current pixels are sent into the existing copy.
    if (!texture->driverCopy)
        Driver_Table.Tex_Mem_Load(texture);
    else
        Driver_Table.Drv_Upload_Texture(texture->driverCopy, texture->Get_Pixels(), 0);
}

void Texture_Evict(Texture* texture) {
    // Only the driver's side is dropped. The texture keeps its pixels, its references and its
    // place in the list.
    if (texture->driverCopy && Driver_Textures()) Driver_Table.Tex_Mem_Evict(texture);
}

i32 Texture_Draw(Texture* texture, i32 x, i32 y) {
    if (!texture || !Driver_Textures()) return 0;
    // The copy is loaded before the call below reads driverCopy, since it may be missing on first
    // use or after an eviction.
    if (!texture->driverCopy) Driver_Table.Tex_Mem_Load(texture);
    return Driver_Table.Drv_Draw_Sprite(texture->driverCopy, x, y);
}

i32 Texture_Draw_Part(Texture* texture, i32 x0, i32 y0, i32 x1, i32 y1, i32 dx, i32 dy) {
    if (!texture || !Driver_Textures()) return 0;
    if (!texture->driverCopy) Driver_Table.Tex_Mem_Load(texture);
    return Driver_Table.Drv_Draw_Sprite_Part(texture->driverCopy, x0, y0, x1, y1, dx, dy);
}

void Texture_Flush_Driver() {
    // Only Glide and Direct3D have a manager to flush here; for any other driver type the call
    // does nothing.
    switch (Get_Driver_Type()) {
        case DRIVER_GLIDE:
            Glide_Tex_Mem_Flush();
            break;
        case DRIVER_DIRECT3D:
            D3D_Tex_Mem_Flush();
            break;
        default:
            break;
    }
}
