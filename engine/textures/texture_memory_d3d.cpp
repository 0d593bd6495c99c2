// The Direct3D manager: Direct3D places textures itself; the oldest resident
// textures are evicted only while a new driver texture cannot be created.
#include "engine/base/lib_error.h"
#include "engine/display/display_state.h"
#include "engine/textures/texture.h"
#include "engine/textures/texture_memory.h"

Texture* D3D_Tex_Ring = nullptr;

namespace {

// The texture is unlinked first, then its driver copy is freed. An empty ring gives a null oldest
// and nothing happens.
void Evict_Oldest() {
    Texture* oldest = Tex_Ring_Oldest(D3D_Tex_Ring);
    if (!oldest) return;
    Tex_Ring_Remove(&D3D_Tex_Ring, oldest);
    Tex_Free_Copy(oldest);
}

}  // namespace

// After each failed creation the oldest texture is evicted and the creation tried again; with an
// empty ring the load aborts. The new texture joins the ring only once its driver copy exists, so
// this loop cannot pick it for eviction.
i32 D3D_Tex_Mem_Load(Texture* texture) {
    for (;;) {
        texture->driverCopy =
            Driver_Table.Drv_Create_Texture(texture->width, texture->height, texture->format, 0,
                                            texture->paletteNumber, texture->surfaceKind);
        if (texture->driverCopy) break;
        if (!D3D_Tex_Ring) Abort_With_Lib(2000056);
        Evict_Oldest();
    }
    Tex_Ring_Insert(&D3D_Tex_Ring, texture);
    Driver_Table.Drv_Upload_Texture(texture->driverCopy, texture->Get_Pixels(), 0);
    return 1;
}

void D3D_Tex_Mem_Evict(Texture* texture) {
    if (!D3D_Tex_Ring) Abort_With_Lib(2000054);
    // A ring of one must hold this very texture. Longer rings are not searched, so the caller must
    // pass a resident one.
    if (D3D_Tex_Ring->ringNext == D3D_Tex_Ring && D3D_Tex_Ring != texture) Abort_With_Lib(2000055);
    Tex_Ring_Remove(&D3D_Tex_Ring, texture);
    Tex_Free_Copy(texture);
}

void D3D_Tex_Mem_Flush() {
    while (D3D_Tex_Ring) Evict_Oldest();
}
