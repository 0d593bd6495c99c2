/*
 * Keeps one shared texture: loading does nothing when it is already there, and freeing clears the
 * pointer so that a second free is harmless.
 */
#include "units/weapon/glow_image.h"

#include "engine/textures/texture.h"

Texture* Glow_Image = nullptr;

i32 Load_Glow_Image() {
    if (!Glow_Image) Glow_Image = Texture_Load_HMX(GLOW_IMAGE_SET, 0, 0, 0, 0);
    return Glow_Image ? 1 : 0;
}

void Free_Glow_Image() {
    if (Glow_Image) Texture_Release(Glow_Image);
    Glow_Image = nullptr;
}
