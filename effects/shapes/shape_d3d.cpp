/*
 * Draws sprite frames through Direct3D sprite surfaces, which carry their colours with them. Load
 * builds one image per frame, and the draws pick the one at currentFrame and place it with the
 * origin taken off. For paletted sets a colour change goes through the palette, then the driver
 * palette, and shows once the tiles are uploaded again. Tex_Palette_Slot is shared with the other
 * textured shapes and tells a draw whether its palette is the one last loaded.
 */
#include "effects/shapes/shape_d3d.h"

#include "effects/shapes/shape_boxes.h"
#include "effects/shapes/shape_hmx.h"
#include "effects/shapes/shape_tex.h"
#include "effects/shapes/tex_shape_palette.h"
#include "engine/display/display_state.h"
#include "engine/sprites/palette.h"
#include "render3d/images/tiled_image.h"
#include "render3d/math/render_state.h"

namespace {

// Splits two packed corners into a clip box. The i16 casts bring back the sign: 0xFFF60005 is x 5,
// y -10.
TileClip Clip_Of(u32 ul, u32 lr) {
    return {i16(ul & 0xFFFF), i16(ul >> 16), i16(lr & 0xFFFF), i16(lr >> 16)};
}

}  // namespace

ShapeD3D::ShapeD3D() {
    HMX_Init(&sprite);
}

// The vector holds plain pointers, so each image has to be freed here by hand.
ShapeD3D::~ShapeD3D() {
    for (SpriteFrameImage* image : frameImages) FreeSpriteFrameImage(image);
    HMX_Free(&sprite);
    Free_Point_Table_If_Owned();
}

// Clears the flag and the pointer as well, so a second call frees nothing. A table handed in by a
// caller is only forgotten.
void ShapeD3D::Free_Point_Table_If_Owned() {
    if (ownPointTable) Free_Point_Table(pointTable);
    ownPointTable = 0;
    pointTable = nullptr;
}

i32 ShapeD3D::Load(const char* name) {
    if (Get_Driver_Type() != DRIVER_DIRECT3D) return 0;
    if (!Read_Hinfo(name, &file)) return 0;
    if (!HMX_Load(&sprite, file.setName, 0)) return 0;
    setWidth = sprite.width;
    setHeight = sprite.height;
    // Every frame is drawn from its image, so a frame without one fails the
    // load, not only the first.
    const i32 count = i32(file.frames.size());
    for (i32 i = 0; i < count; ++i) {
        SpriteFrameImage* image = BuildSpriteFrameImage(i, file.frames[i], &sprite, 1);
        // The images built so far stay in frameImages, where the destructor finds them.
        if (!image) return 0;
        frameImages.push_back(image);
    }
    if (frameImages.empty()) return 0;
    frameCount = count;
    currentFrame = 0;
    Apply_Hinfo_Box(this, file);
    i32 points = 0;
    // The point table is optional: without one the load still succeeds and hasPointTable is not
    // set.
    if (PointTriangle* table = ReadPointTable(name, &points)) {
        ownPointTable = 1;
        pointCount = points;
        pointTable = table;
        hasPointTable = 1;
    }
    return 1;
}

void ShapeD3D::ScaleBox(float s) {
    Scale_Hinfo_Box(this, s);
}

void ShapeD3D::SetScaleXY(float sx, float sy) {
    drawScaleX = sx;
    drawScaleY = sy;
}

void ShapeD3D::SetScale(float s) {
    SetScaleXY(s, s);
}

i32 ShapeD3D::GetBox(float heading, float sx, float sy, u32* ul, u32* lr) {
    return Rotated_Box(*this, heading, sx, sy, ul, lr);
}

i32 ShapeD3D::GetProjectedBox(float heading, float pitch, float roll, float sx, float sy, u32* ul,
                              u32* lr) {
    return Projected_Box(*this, heading, pitch, roll, sx, sy, ul, lr);
}

// Only records the colour, red in the low byte: 0x00804020 gives red 32, green 64, blue 128. The
// palette itself is changed by a later draw.
void ShapeD3D::SetTint(u32 colour) {
    if (!Paletted()) return;
    tintR = i32(colour & 0xFF);
    tintG = i32(colour >> 8 & 0xFF);
    tintB = i32(colour >> 16 & 0xFF);
    tintPending = 1;
}

// Valid only after a successful Load and with currentFrame inside frameImages.
TiledImage* ShapeD3D::Frame_Image() const {
    return &frameImages[currentFrame]->image;
}

// Direct3D takes no driver palette for these surfaces: colours only change
// on screen when the tiles are uploaded again.
void ShapeD3D::Reupload() const {
    Image_Upload(Frame_Image());
}

// The order matters: the palette's active colours are chosen first, then loaded into the driver,
// and the tiles are uploaded last. Callers make sure that the set is paletted and has a palette.
void ShapeD3D::Use_Colours(bool grey) const {
    Palette* palette = sprite.palette;
    if (grey)
        palette->Grey();
    else
        palette->Restore();
    Tex_Load_Driver_Palette(palette);
    Reupload();
}

i32 ShapeD3D::DrawClipped(u32 clipUL, u32 clipLR, i32 x, i32 y) {
    Palette* palette = Paletted() ? sprite.palette : nullptr;
    if (palette && palette->cacheIndex != Tex_Palette_Slot) {
        Tex_Load_Driver_Palette(palette);
        Tex_Palette_Slot = palette->cacheIndex;
        Reupload();
    }
    if (palette && highlight) {
        palette->Colorize(i32(HighlightColor.red), i32(HighlightColor.green),
                          i32(HighlightColor.blue));
        Tex_Load_Driver_Palette(palette);
        // The driver now holds highlight colours, which belong to no palette slot; -1 makes the
        // next draw of a palette load its colours again.
        Tex_Palette_Slot = -1;
        tintPending = 0;
    }
    if (palette && tintPending) {
        palette->Tint(tintR, tintG, tintB);
        Tex_Load_Driver_Tint_Range(palette);
        Reupload();
    }
    if (!Image_Draw_Sprites_Clipped(Frame_Image(), Clip_Of(clipUL, clipLR), x - originX,
                                    y - originY))
        return 0;
    if (palette && highlight) {
        Use_Colours(false);
        // The highlight took the tint's place: the next draw tints again.
        tintPending = 1;
    }
    return 1;
}

i32 ShapeD3D::DrawAt(i32 x, i32 y) {
    Palette* palette = Paletted() ? sprite.palette : nullptr;
    if (palette) {
        if (palette->cacheIndex != Tex_Palette_Slot) {
            Tex_Load_Driver_Palette(palette);
            Tex_Palette_Slot = palette->cacheIndex;
        }
        if (tintPending) {
            palette->Tint(tintR, tintG, tintB);
            Tex_Load_Driver_Tint_Range(palette);
        }
    }
    if (!Image_Draw_Sprite(Frame_Image(), x - originX, y - originY)) return 0;
    if (palette && tintPending) {
        palette->Restore();
        tintPending = 0;
    }
    return 1;
}

i32 ShapeD3D::DrawGreyAt(i32 x, i32 y) {
    const bool paletted = Paletted() && sprite.palette;
    if (paletted) {
        Use_Colours(true);
        // The slot can name this palette already, since its own colours are loaded again after the
        // draw.
        Tex_Palette_Slot = sprite.palette->cacheIndex;
    }
    Image_Draw_Sprite(Frame_Image(), x - originX, y - originY);
    if (paletted) Use_Colours(false);
    return 1;
}

i32 ShapeD3D::DrawGreyClipped(u32 clipUL, u32 clipLR, i32 x, i32 y) {
    const bool paletted = Paletted() && sprite.palette;
    if (paletted) Use_Colours(true);
    Image_Draw_Sprites_Clipped(Frame_Image(), Clip_Of(clipUL, clipLR), x - originX, y - originY);
    if (paletted) Use_Colours(false);
    return 1;
}

// The old table is released first if this shape read it itself; ownPointTable is then 0, so the
// caller's table is never freed here.
i32 ShapeD3D::SetPointTable(void* points, i32 count) {
    Free_Point_Table_If_Owned();
    pointTable = static_cast<PointTriangle*>(points);
    pointCount = count;
    return 1;
}

void* ShapeD3D::GetFrameTexture() {
    return Frame_Image()->firstTile;
}

i32 ShapeD3D::DrawReceivedShadows(u32 clipUL, u32 clipLR, i32 x, i32 y) {
    // The leading :: reaches the free function, which the member of the same name would otherwise
    // hide. X and y go through unchanged, as they already are the image corner.
    return ::DrawReceivedShadows(*this, pointTable, pointCount, Frame_Image(),
                                 Clip_Of(clipUL, clipLR), x, y);
}

// The caller owns the new shape, which is empty until Load succeeds.
Shape* Make_Shape_D3D() {
    return new ShapeD3D();
}
