/*
 * Draws sprite frames as tiled images or, when the shape file's flag is set, as quads that can be
 * turned. A draw prepares the palette, draws the current frame and puts the palette back; the
 * clipped draw also gathers lights and adds received shadows. Images are placed with the origin
 * taken off, while quads are given the shape's position itself. Palette slot, blend factor and
 * tile states are shared with other drawing code, so the methods here set them around a draw and
 * put them back or to a fixed value.
 */
#include "effects/shapes/shape_tex.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/math/game_trig.h"
#include "effects/shapes/scene_tables.h"
#include "effects/shapes/shape_boxes.h"
#include "effects/shapes/shape_tex_lights.h"
#include "effects/shapes/tex_shape_palette.h"
#include "engine/display/display_state.h"
#include "engine/sprites/palette.h"
#include "render3d/images/tiled_states.h"
#include "render3d/math/render_state.h"
#include "render3d/models/motion.h"

i32 Tex_Palette_Slot = -1;

namespace {

constexpr i32 STATE_ALPHA_MODE = 29;
constexpr i32 STATE_SOFT_BLEND = 26;
constexpr u32 BLEND_TEXTURE_BLEND = 10;
constexpr u32 BLEND_TEXTURE_BLEND_END = 11;

// Unpacks x from the low and y from the high half of each corner, with sign, so a clip box may
// start left of or above zero.
TileClip Tex_Clip_Of(u32 ul, u32 lr) {
    return {i16(ul & 0xFFFF), i16(ul >> 16), i16(lr & 0xFFFF), i16(lr >> 16)};
}

}  // namespace

ShapeTex::ShapeTex() {
    HMX_Init(&sprite);
}

ShapeTex::~ShapeTex() {
    Free_Drawing_Data();
    if (ownPointTable) Free_Point_Table(pointTable);
}

// Serves both the destructor and a repeated Load. The sprite is initialised again after it is
// freed, so that the next HMX_Load starts from an empty one.
void ShapeTex::Free_Drawing_Data() {
    for (SpriteFrameImage* image : frameImages) FreeSpriteFrameImage(image);
    frameImages.clear();
    quadRecords.clear();
    HMX_Free(&sprite);
    HMX_Init(&sprite);
}

i32 ShapeTex::Load(const char* name) {
    // Nothing is freed until the header has been read, so a failure here keeps the old images and
    // quads.
    if (!Read_Hinfo(name, &file)) return 0;
    Free_Drawing_Data();
    quadMode = file.flag;
    if (!HMX_Load(&sprite, file.setName, Is_3D_Driver())) return 0;
    setWidth = sprite.width;
    setHeight = sprite.height;
    // Every frame is drawn from its image, so a frame that cannot have one
    // fails the load, not only the first.
    const i32 count = i32(file.frames.size());
    for (i32 i = 0; i < count; ++i) {
        SpriteFrameImage* image = BuildSpriteFrameImage(i, file.frames[i], &sprite, 0);
        if (!image) return 0;
        frameImages.push_back(image);
    }
    if (frameImages.empty()) return 0;
    // Quads are made from the finished images, so this has to follow the loop.
    if (quadMode) Build_Quads();
    headerFrameCount = count;
    Apply_Hinfo_Box(this, file);
    // headerFrameCount counts every image, frameCount only those the shape can show: with a
    // trailing frame, 9 images give a frameCount of 8, and the ninth is drawn along with each of
    // them.
    frameCount = count - (sprite.flags == HMX_FLAGS_TRAILING_FRAME ? 1 : 0);
    return 1;
}

// Builds the records once; later calls find the flag set. quadMode is left alone, so the ordinary
// draws keep using images, while DrawClippedBlended gets the records it needs.
i32 ShapeTex::EnableQuadMode() {
    if (!quadRecordsBuilt) {
        quadRecordsBuilt = 1;
        Build_Quads();
    }
    return 1;
}

void ShapeTex::ScaleBox(float s) {
    Scale_Hinfo_Box(this, s);
}

void ShapeTex::SetScaleXY(float sx, float sy) {
    drawScaleX = sx;
    drawScaleY = sy;
}

void ShapeTex::SetScale(float s) {
    SetScaleXY(s, s);
}

i32 ShapeTex::SetOrientation(float h, float p, float r) {
    heading = h;
    pitch = p;
    roll = r;
    return 1;
}

// The parameters hide the fields of the same names: the box is that of the angles passed in, not
// of those kept by SetOrientation.
i32 ShapeTex::GetProjectedBox(float heading, float pitch, float roll, float sx, float sy, u32* ul,
                              u32* lr) {
    return Projected_Box(*this, heading, pitch, roll, sx, sy, ul, lr);
}

i32 ShapeTex::GetBox(float heading, float sx, float sy, u32* ul, u32* lr) {
    if (!quadMode) {
        *ul = Pack_Point(boxLeft, boxTop);
        *lr = Pack_Point(boxRight, boxBottom);
        return 1;
    }
    Rotated_Box(*this, heading, sx, sy, ul, lr);
    // The turned box is unpacked with its sign, moved by the key's offset and widened by one pixel
    // on each side. With an x offset of 4, a box from -10 to 9 becomes -7 to 14.
    if (keyAttached) {
        *ul = Pack_Point(i16(*ul & 0xFFFF) + keyOffsetX - 1, i16(*ul >> 16) + keyOffsetY - 1);
        *lr = Pack_Point(i16(*lr & 0xFFFF) + keyOffsetX + 1, i16(*lr >> 16) + keyOffsetY + 1);
    }
    return 1;
}

void ShapeTex::SetTint(u32 colour) {
    if (!Paletted()) return;
    tint = colour;
    tintR = i32(colour & 0xFF);
    tintG = i32(colour >> 8 & 0xFF);
    tintB = i32(colour >> 16 & 0xFF);
    // tintGiven remembers that there is a tint at all, while paletteEffect asks for it to be
    // applied.
    tintGiven = 1;
    paletteEffect = 1;
}

SpriteFrameImage* ShapeTex::Current() const {
    return frameImages[std::size_t(currentFrame)];
}

// The frame's image, and for sets with a trailing frame that frame too.
i32 ShapeTex::Draw_Image(const TileClip* clip, i32 x, i32 y) {
    TiledImage* images[2] = {&Current()->image, nullptr};
    // The trailing frame is the last image. It is drawn after the current one, at the same place
    // and with the same clip, and not at all if the current one fails.
    if (sprite.flags == HMX_FLAGS_TRAILING_FRAME) images[1] = &frameImages.back()->image;
    for (TiledImage* image : images) {
        if (!image) continue;
        const i32 ok =
            clip ? Image_Draw_Clipped(image, *clip, x, y, lit) : Image_Draw(image, x, y, lit);
        if (!ok) return 0;
    }
    return 1;
}

i32 ShapeTex::DrawAt(i32 x, i32 y) {
    Prepare_Palette();
    // Only the image path uses the corner; Draw_Quads takes x and y as they came.
    const i32 cx = x - originX, cy = y - originY;
    if (quadMode) {
        Draw_Quads(nullptr, x, y, false);
        Restore_Palette();
        if (highlight) End_Highlight();
        return 1;
    }
    Draw_Image(nullptr, cx, cy);
    Restore_Palette();
    return 1;
}

i32 ShapeTex::DrawAtAlpha(i32 alpha, i32 x, i32 y) {
    const u32 saved = BlendFactor;
    // Alpha goes into the top byte: 128 gives 0x80000000. It should lie in 0..255, as higher bits
    // are shifted out and 256 would act like 0.
    BlendFactor = u32(alpha) << 24;
    i32 result;
    if (Is_3D_Driver()) {
        Set_Tile_State(STATE_ALPHA_MODE, 0);
        result = DrawAt(x, y);
        Set_Tile_State(STATE_ALPHA_MODE, 1);
    } else {
        result = DrawAt(x, y);
    }
    // The result was held back so that the shared factor is restored after a failed draw too.
    BlendFactor = saved;
    return result;
}

i32 ShapeTex::DrawClippedAlpha(u32 clipUL, u32 clipLR, i32 alpha, i32 x, i32 y) {
    const u32 saved = BlendFactor;
    BlendFactor = u32(alpha) << 24;
    i32 result;
    // Both paths set a state, draw and then set a fixed value, 1 or 0, rather than the one found
    // before. A caller that had another value there must set it again.
    if (Is_3D_Driver()) {
        Set_Tile_State(STATE_ALPHA_MODE, 2);
        Driver_Table.Drv_Set_Color(LightColor.red, LightColor.green, LightColor.blue, 0);
        result = DrawClipped(clipUL, clipLR, x, y);
        Set_Tile_State(STATE_ALPHA_MODE, 1);
    } else {
        Set_Tile_State(STATE_SOFT_BLEND, 3);
        result = DrawClipped(clipUL, clipLR, x, y);
        Set_Tile_State(STATE_SOFT_BLEND, 0);
    }
    BlendFactor = saved;
    return result;
}

i32 ShapeTex::DrawClipped(u32 clipUL, u32 clipLR, i32 x, i32 y) {
    Prepare_Palette();
    const i32 cx = x - originX, cy = y - originY;
    const TileClip clip = Tex_Clip_Of(clipUL, clipLR);
    TexShapeLights lights;
    // Lights are gathered only for lit shapes; for the others the test below takes the plain path
    // whatever spotCount says.
    if (lit) lights.Gather(*this, x, y);
    SetLightFlag1(lightIndex);
    SetLightFlag2(u8(ambientFromColorScale));
    // A highlight brings its own colour, so the shape's colour is left out.
    if (!highlight) ApplyColor();
    if (lights.spotCount == 0 || !lit) {
        if (blendMode) Set_Tile_State(TILE_STATE_BLEND, BLEND_TEXTURE_BLEND);
        if (quadMode) {
            Draw_Quads(&clip, x, y, false);
            Restore_Palette();
        } else {
            if (!Draw_Image(&clip, cx, cy)) {
                // The blend state has to be ended on this way out as well, or it would carry over
                // into whatever is drawn next.
                if (blendMode) Set_Tile_State(TILE_STATE_BLEND, BLEND_TEXTURE_BLEND_END);
                return 0;
            }
            Restore_Palette();
            // Shadows fall on the finished sprite, so they come after it and after the palette is
            // back. They take the image corner, not the shape's position. Quads get none.
            if (receiveShadows) DrawReceivedShadows(clipUL, clipLR, cx, cy);
        }
        if (blendMode) Set_Tile_State(TILE_STATE_BLEND, BLEND_TEXTURE_BLEND_END);
    } else if (quadMode) {
        Draw_Quads(&clip, x, y, false);
        Restore_Palette();
    } else {
        lights.Draw_Spots(*this, clip, x, y);
        Restore_Palette();
        if (receiveShadows) DrawReceivedShadows(clipUL, clipLR, cx, cy);
    }
    lights.Delete();
    if (highlight) End_Highlight();
    return 1;
}

i32 ShapeTex::DrawClippedBlended(u32 clipUL, u32 clipLR, i32 x, i32 y) {
    // Tests the records and not quadMode, so a shape that only called EnableQuadMode can be
    // blended too.
    if (quadRecords.empty()) return 0;
    Prepare_Palette();
    ApplyColor();
    const TileClip clip = Tex_Clip_Of(clipUL, clipLR);
    Draw_Quads(&clip, x, y, true);
    Restore_Palette();
    return 1;
}

i32 ShapeTex::DrawGreyAt(i32 x, i32 y) {
    return Draw_Grey(nullptr, x, y);
}

i32 ShapeTex::DrawGreyClipped(u32 clipUL, u32 clipLR, i32 x, i32 y) {
    const TileClip clip = Tex_Clip_Of(clipUL, clipLR);
    return Draw_Grey(&clip, x, y);
}

// The palette's grey copy is loaded for this draw only.
i32 ShapeTex::Draw_Grey(const TileClip* clip, i32 x, i32 y) {
    Palette* palette = Paletted() ? sprite.palette : nullptr;
    if (palette) {
        palette->Grey();
        if (Tex_Reuploads_Paletted()) Restamp(SPRITE_STAMP_GREY);
        Tex_Load_Driver_Palette(palette);
        Tex_Palette_Slot = palette->cacheIndex;
    }
    if (quadMode)
        Draw_Quads(clip, x, y, false);
    else
        Draw_Image(clip, x - originX, y - originY);
    // The own colours go back into the driver under the same slot, so Tex_Palette_Slot still tells
    // the truth and the next draw of this palette need not load it.
    if (palette) {
        palette->Restore();
        Tex_Load_Driver_Palette(palette);
    }
    return 1;
}

// Frees the old table only if the shape owns it. The new one stays the caller's and must live as
// long as the shape may draw shadows with it.
i32 ShapeTex::SetPointTable(void* points, i32 count) {
    if (ownPointTable) Free_Point_Table(pointTable);
    ownPointTable = 0;
    pointTable = static_cast<PointTriangle*>(points);
    pointCount = count;
    return 1;
}

i32 ShapeTex::AttachKeyShape(Shape* key) {
    if (!key) return 0;
    auto* motion = static_cast<Motion3D*>(key->GetMotion());
    if (!motion) return 0;
    // The motion is set to the frame it is already on, so that the key read next belongs to that
    // frame. The matrix and offset are kept here as they are now; later movement of the key shape
    // needs another call.
    motion->Set_Frame(motion->currentFrame);
    motion->Get_Key(&keyMatrix);
    key->GetHeldOffset(&keyOffsetX, &keyOffsetY);
    keyAttached = 1;
    return 1;
}

// Answers 0 even though it succeeds. The matrix stays as it was, since keyAttached alone decides
// whether it counts.
i32 ShapeTex::DetachKeyShape() {
    keyAttached = 0;
    keyOffsetX = keyOffsetY = 0;
    return 0;
}

// The span is the top edge of the box, turned by the heading from SetOrientation: at heading 0, a
// is (left, top) and b is (right, top). Scales play no part. Both arrays need room for two values.
i32 ShapeTex::GetBlurSpan(i32* a, i32* b) {
    const float c = Game_Cos(heading), s = Game_Sin(heading);
    a[0] = i32(std::lround(c * boxLeft - s * boxTop));
    a[1] = i32(std::lround(s * boxLeft + c * boxTop));
    b[0] = i32(std::lround(c * boxRight - s * boxTop));
    b[1] = i32(std::lround(s * boxRight + c * boxTop));
    return 1;
}

// Point records are three 16-bit values: x, y and z.
i32 ShapeTex::GetBlurPoints(void* points, i32, i32* count) {
    i32 a[2], b[2];
    GetBlurSpan(a, b);
    // Two records of three 16-bit values make 12 bytes, which points must have room for. Z is 0
    // because the span lies in the plane of the sprite.
    const i16 records[6] = {i16(a[0]), i16(a[1]), 0, i16(b[0]), i16(b[1]), 0};
    std::memcpy(points, records, sizeof records);
    *count = 2;
    return 1;
}

// Gives the first tile only, even when the frame is made of several.
void* ShapeTex::GetFrameTexture() {
    return Current()->image.firstTile;
}

i32 ShapeTex::DrawReceivedShadows(u32 clipUL, u32 clipLR, i32 x, i32 y) {
    return ::DrawReceivedShadows(*this, pointTable, pointCount, &Current()->image,
                                 Tex_Clip_Of(clipUL, clipLR), x, y);
}

Shape* Make_Shape_Tex() {
    return new ShapeTex();
}
