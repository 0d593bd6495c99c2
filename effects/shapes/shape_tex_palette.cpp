// Palette effects of textured shapes around each draw: the tint and the
// highlight are loaded before, the palette's own colours after. Where the
// tiles hold converted colours each frame image remembers what it was
// uploaded with, so that it is uploaded again only when that changes.
#include "effects/shapes/shape_tex.h"
#include "effects/shapes/tex_shape_palette.h"
#include "engine/display/display_state.h"
#include "engine/sprites/palette.h"
#include "render3d/images/tiled_states.h"
#include "render3d/math/render_state.h"

namespace {

constexpr u32 BLEND_HIGHLIGHT = 5;

void Highlight_Light_Colour() {
    LightColor = HighlightColor;
    Set_Tile_State(TILE_STATE_BLEND, BLEND_HIGHLIGHT);
}

i32 Palette_Colour_Byte(float c) {
    return i32(c);
}

u32 Packed_Highlight() {
    return u32(Palette_Colour_Byte(HighlightColor.red) & 0xFF) |
           u32(Palette_Colour_Byte(HighlightColor.green) & 0xFF) << 8 |
           u32(Palette_Colour_Byte(HighlightColor.blue) & 0xFF) << 16;
}

}  // namespace

void Tex_Load_Driver_Palette(Palette* palette) {
    if (Get_Driver_Type() == DRIVER_SOFTWARE || !Driver_Table.Drv_Set_Palette) return;
    Driver_Table.Drv_Set_Palette(static_cast<const u32*>(palette->active));
}

void Tex_Load_Driver_Tint_Range(Palette* palette) {
    if (Get_Driver_Type() == DRIVER_SOFTWARE || !Driver_Table.Drv_Set_Palette_Range) return;
    Driver_Table.Drv_Set_Palette_Range(static_cast<const u32*>(palette->active), PALETTE_TINT_FIRST,
                                       PALETTE_TINT_LAST);
}

bool Tex_Reuploads_Paletted() {
    const i32 driver = Get_Driver_Type();
    return driver == DRIVER_DIRECT3D || driver == DRIVER_SOFTWARE;
}

bool Tex_Tiles_Hold_Palette() {
    return Get_Driver_Type() == DRIVER_DIRECT3D && Paletted_Textures_Available;
}

void ShapeTex::Restamp(u32 stamp) {
    SpriteFrameImage* image = Current();
    if (u32(image->image.ownerWord) == stamp) return;
    if (Tex_Tiles_Hold_Palette()) Image_Release_Driver(&image->image);
    Image_Upload(&image->image);
    image->image.ownerWord = i32(stamp);
}

void ShapeTex::Prepare_Palette() {
    if (!Paletted()) {
        if (highlight && Is_3D_Driver()) Highlight_Light_Colour();
        return;
    }
    Palette* palette = sprite.palette;
    if (!palette) return;
    // A highlight left the colorized copy active; this draw has none.
    if (!highlight && palette->activeKind == PALETTE_COLORIZED) palette->Restore();
    if (palette->cacheIndex != Tex_Palette_Slot) {
        Tex_Load_Driver_Palette(palette);
        Tex_Palette_Slot = palette->cacheIndex;
    }
    if (highlight) {
        if (Get_Driver_Type() == DRIVER_DIRECT3D) {
            Highlight_Light_Colour();
        } else {
            palette->Colorize(Palette_Colour_Byte(HighlightColor.red),
                              Palette_Colour_Byte(HighlightColor.green),
                              Palette_Colour_Byte(HighlightColor.blue));
            // The software driver's tiles carry the colours: they take the
            // highlight by being uploaded in it.
            if (Tex_Reuploads_Paletted()) Restamp(SPRITE_STAMP_HIGHLIGHT | Packed_Highlight());
            Tex_Load_Driver_Palette(palette);
            Tex_Palette_Slot = -1;
        }
        paletteEffect = 0;
    } else if (paletteEffect) {
        palette->Tint(tintR, tintG, tintB);
        Tex_Load_Driver_Tint_Range(palette);
        if (Tex_Reuploads_Paletted()) Restamp(SPRITE_STAMP_TINT | (tint & 0xFFFFFF));
        Tex_Load_Driver_Tint_Range(palette);
    } else if (Tex_Reuploads_Paletted()) {
        Restamp(0);
    }
}

void ShapeTex::Restore_Palette() {
    if (!Paletted() || !paletteEffect || !sprite.palette) return;
    paletteEffect = 0;
    sprite.palette->Restore();
}

// A highlighted paletted draw cleared the pending tint: the next draw
// re-applies it (when there is one). The highlight blend ends.
void ShapeTex::End_Highlight() {
    if (Paletted()) {
        if (tintGiven) paletteEffect = 1;
        if (Get_Driver_Type() != DRIVER_DIRECT3D) return;
    } else if (!Is_3D_Driver()) {
        return;
    }
    Set_Tile_State(TILE_STATE_BLEND, 0);
    LightColor = {255.0f, 255.0f, 255.0f};
}
