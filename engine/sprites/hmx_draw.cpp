/*
 * Draws one frame of a sprite set onto a page in several modes. A public draw first checks the
 * kind of set, the frame number and the position, and returns 0 without drawing when they do not
 * fit. Draw_Locked then follows the frame's alias, applies any palette effect, locks the page,
 * lets Blit choose the cheapest routine of the mode's family, and undoes lock and effect in turn.
 * Mirrored draws go through Draw_Flipped instead, which has no palette handling. The blitters do
 * not check the position again, so the checks have to come first.
 */
#include "engine/sprites/hmx_draw.h"

#include <limits>
#include <type_traits>

#include "engine/display/display_state.h"
#include "engine/sprites/blit_rle.h"
#include "engine/sprites/palette.h"

namespace {
using BlitUnclipped = i32 (*)(i32, i32, i32, const u8*, const u8*, i32);
using BlitEdge = i32 (*)(i32, i32, i32, i32, i32, i32, i32, const u8*, const u8*, i32);
using BlitVertical = i32 (*)(i32, i32, i32, i32, i32, i32, const u8*, const u8*, i32);
using BlitAll = i32 (*)(i32, i32, i32, i32, i32, i32, i32, i32, const u8*, const u8*, i32);
using PalUnclipped = i32 (*)(i32, i32, i32, const u8*, const u8*, i32, const u16*);
using PalEdge = i32 (*)(i32, i32, i32, i32, i32, i32, i32, const u8*, const u8*, i32, const u16*);
using PalVertical = i32 (*)(i32, i32, i32, i32, i32, i32, const u8*, const u8*, i32, const u16*);
using PalAll = i32 (*)(i32, i32, i32, i32, i32, i32, i32, i32, const u8*, const u8*, i32,
                       const u16*);

// The routines of one draw mode, one per way a frame can meet the clip rectangle. The types are
// parameters because the paletted routines take one more argument.
template <typename U, typename E, typename V, typename A>
struct Family {
    U unclipped;
    E right;
    E left;
    V vertical;
    A all;
};
using PlainFamily = Family<BlitUnclipped, BlitEdge, BlitVertical, BlitAll>;
using PalFamily = Family<PalUnclipped, PalEdge, PalVertical, PalAll>;

// The initialisers follow the member order of Family: unclipped, right, left, vertical, all. Right
// and left have the same type, so swapping them would still compile.
constexpr PlainFamily PLAIN{Blit_RLE, Blit_RLE_Clip_Right, Blit_RLE_Clip_Left,
                            Blit_RLE_Clip_Vertical, Blit_RLE_Clip_All};
constexpr PlainFamily HALF{Blit_RLE_Half, Blit_RLE_Half_Clip_Right, Blit_RLE_Half_Clip_Left,
                           Blit_RLE_Half_Clip_Vertical, Blit_RLE_Half_Clip_All};
constexpr PlainFamily BLEND{Blit_RLE_Blend, Blit_RLE_Blend_Clip_Right, Blit_RLE_Blend_Clip_Left,
                            Blit_RLE_Blend_Clip_Vertical, Blit_RLE_Blend_Clip_All};
constexpr PlainFamily LIGHT{Blit_RLE_Light, Blit_RLE_Light_Clip_Right, Blit_RLE_Light_Clip_Left,
                            Blit_RLE_Light_Clip_Vertical, Blit_RLE_Light_Clip_All};
constexpr PalFamily PAL{Blit_RLE_Pal, Blit_RLE_Pal_Clip_Right, Blit_RLE_Pal_Clip_Left,
                        Blit_RLE_Pal_Clip_Vertical, Blit_RLE_Pal_Clip_All};
constexpr PalFamily PAL_HALF{Blit_RLE_Pal_Half, Blit_RLE_Pal_Half_Clip_Right,
                             Blit_RLE_Pal_Half_Clip_Left, Blit_RLE_Pal_Half_Clip_Vertical,
                             Blit_RLE_Pal_Half_Clip_All};

// Page coordinates with all four edges inclusive: x0 0 and x1 639 cover 640 columns.
struct Clip {
    i32 x0, y0, x1, y1;
};

// The whole flag byte has to match, so a set with any further bit is handled as three-byte pixels.
bool Paletted(const HMXSprite* set) {
    return set->flags == HMX_FLAGS_PALETTED;
}

// The whole frame box must lie on the screen; nothing is clipped.
bool Unclipped_Accepts(const HMXSprite* set, i32 x, i32 y, i32 frame) {
    // The sums are 64-bit so that a large x or y cannot wrap round and pass. The last column
    // counts: on a screen 640 wide, width 32 is accepted at x 608 (last column 639) and refused at
    // 609.
    return x >= 0 && y >= 0 && frame >= 0 && frame < set->frameCount &&
           i64{x} + set->width - 1 < Screen_Width && i64{y} + set->height - 1 < Screen_Height;
}

// The clip rectangle must lie on the screen and meet the frame box, whose
// corners must be page coordinates.
bool Clipped_Accepts(const HMXSprite* set, i32 x, i32 y, const Clip& c, i32 frame) {
    // Computed in 64 bits; the comparisons with the i32 maximum below then guarantee that Blit and
    // Draw_Flipped can repeat these sums in 32 bits without overflow.
    const i64 right = i64{x} + set->width - 1;
    const i64 bottom = i64{y} + set->height - 1;
    return !(x > c.x1 || right < c.x0 || y > c.y1 || bottom < c.y0 || frame < 0 ||
             frame >= set->frameCount || c.x0 < 0 || c.y0 < 0 || c.x1 >= Screen_Width ||
             c.y1 >= Screen_Height || c.y0 > c.y1 || c.x0 > c.x1 ||
             right > std::numeric_limits<i32>::max() || bottom > std::numeric_limits<i32>::max());
}

// Calls the family's routine for the frame box against the clip rectangle
// (none: the unclipped routine); table is the palette table of the paletted
// families.
template <typename F, typename... Table>
i32 Blit(const F& family, const HMXSprite* set, i32 page, i32 x, i32 y, const Clip* clip, i32 frame,
         Table... table) {
    // frame indexes the arrays unchecked, so it must already have been through HMX_Resolve_Frame.
    const u8* px = set->framePixels[frame];
    const u8* header = set->frameHeaders[frame];
    const i32 h = set->height;
    if (!clip) return family.unclipped(page, x, y, px, header, h, table...);
    const Clip& c = *clip;
    const i32 right = x + set->width - 1;
    const i32 yBottom = y + h - 1;
    // Take clip columns 100 to 199 and width 50, with the rows inside: x 120 ends at 169 and needs
    // no clipping, x 170 ends at 219 and goes to the right routine, x 80 ends at 129 and goes to
    // the left one.
    if (x >= c.x0 && right <= c.x1 && y >= c.y0 && yBottom <= c.y1)
        return family.unclipped(page, x, y, px, header, h, table...);
    // The left clip edge is not passed on, because x >= c.x0 already rules out a cut there.
    if (x >= c.x0 && right > c.x1)
        return family.right(page, x, y, yBottom, c.y0, c.x1, c.y1, px, header, h, table...);
    // The right edge fits here, since the test above has taken the other case, so only rows remain
    // to be cut.
    if (x >= c.x0) return family.vertical(page, x, y, yBottom, c.y0, c.y1, px, header, h, table...);
    // From here on the left edge is cut. A frame ending exactly on c.x1 falls through to the
    // routine for all edges, which draws the same pixels.
    if (right < c.x1)
        return family.left(page, x, y, yBottom, c.x0, c.y0, c.y1, px, header, h, table...);
    return family.all(page, x, y, yBottom, c.x0, c.y0, c.x1, c.y1, px, header, h, table...);
}

// What is done to the palette for the length of one draw; sets without a palette ignore it.
enum class Effect { None, Grey, Scale };

// Palette handling, lock, blit, unlock and undoing the effect. The effect is
// undone also when the lock fails, so a refused draw leaves the palette as
// it found it.
template <typename F>
i32 Draw_Locked(const F& family, HMXSprite* set, i32 pageArgument, i32 x, i32 y, const Clip* clip,
                i32 frame, Effect effect = Effect::None, float r = 255.0f, float g = 255.0f,
                float b = 255.0f) {
    const i32 page = Page_Number(pageArgument);
    // The caller's check covered the frame number it was given; this may replace it by the alias
    // target, whose data is then drawn at the same place.
    frame = HMX_Resolve_Frame(set, frame);
    if (frame < 0) return 0;
    Palette* palette = Paletted(set) ? set->palette : nullptr;
    // The effect comes before Get_Table below, so the table is requested from the palette in its
    // changed state.
    if (palette && effect == Effect::Grey) palette->Grey();
    if (palette && effect == Effect::Scale) palette->Scale(r, g, b);
    const bool undo = palette && effect != Effect::None;
    i32 pitch = 0;
    if (!Driver_Table.Drv_Lock_Page(page, &pitch)) {
        if (undo) palette->Restore();
        return 0;
    }
    i32 result;
    // Decided at compile time, because only the paletted routines accept a table. Callers pass a
    // paletted family only for a set that passed Paletted, and such a set must have its palette by
    // now.
    if constexpr (std::is_same_v<F, PalFamily>)
        result = Blit(family, set, page, x, y, clip, frame,
                      static_cast<const u16*>(palette->Get_Table(1)));
    else
        result = Blit(family, set, page, x, y, clip, frame);
    Driver_Table.Drv_Unlock_Page(page);
    // The palette belongs to the palette cache and not to the set, so the change must not outlast
    // the draw.
    if (undo) palette->Restore();
    return result;
}

// The mirrored plain draw: unclipped when the frame box lies inside the clip
// rectangle.
i32 Draw_Flipped(HMXSprite* set, i32 pageArgument, i32 x, i32 y, const Clip* clip, i32 frame) {
    const i32 page = Page_Number(pageArgument);
    frame = HMX_Resolve_Frame(set, frame);
    if (frame < 0) return 0;
    i32 pitch = 0;
    if (!Driver_Table.Drv_Lock_Page(page, &pitch)) return 0;
    const u8* px = set->framePixels[frame];
    const u8* header = set->frameHeaders[frame];
    const i32 w = set->width, h = set->height;
    // Without a clip rectangle the caller has already checked the box against the screen. The
    // 32-bit sums cannot overflow, because both acceptance checks limit the right and bottom
    // edges.
    const bool inside =
        !clip || (x >= clip->x0 && x + w - 1 <= clip->x1 && y >= clip->y0 && y + h - 1 <= clip->y1);
    // There is no separate routine per edge here: a frame cut anywhere goes to the one that tests
    // all four.
    const i32 result = inside ? Blit_RLE_Flipped(page, x, y, w, px, header, h)
                              : Blit_RLE_Flipped_Clip(page, x, y, w, clip->x0, clip->y0, clip->x1,
                                                      clip->y1, px, header, h);
    Driver_Table.Drv_Unlock_Page(page);
    return result;
}

// The scale effect of the clipped paletted draws: only when a factor differs
// from 255.
Effect Scale_Effect(float r, float g, float b) {
    // 255 is the neutral factor: with all three at 255 the palette is neither scaled nor restored.
    return r != 255.0f || g != 255.0f || b != 255.0f ? Effect::Scale : Effect::None;
}
}  // namespace

// Returns 0 when refused or when the page cannot be locked, otherwise the 1 of the blitter. A
// frame that sticks out of the screen is not drawn at all; the clipped form is needed for that.
i32 HMX_Draw(HMXSprite* set, i32 page, i32 x, i32 y, i32 frame) {
    if (!Unclipped_Accepts(set, x, y, frame)) return 0;
    if (Paletted(set)) return Draw_Locked(PAL, set, page, x, y, nullptr, frame);
    return Draw_Locked(PLAIN, set, page, x, y, nullptr, frame);
}

i32 HMX_Draw_Grey(HMXSprite* set, i32 page, i32 x, i32 y, i32 frame) {
    // Grey works by changing the palette, so a set with direct colours is refused.
    if (!Paletted(set) || !Unclipped_Accepts(set, x, y, frame)) return 0;
    return Draw_Locked(PAL, set, page, x, y, nullptr, frame, Effect::Grey);
}

i32 HMX_Draw_Flipped(HMXSprite* set, i32 page, i32 x, i32 y, i32 frame) {
    // The mirrored blitters read three-byte pixels only and would misread one-byte palette
    // indexes.
    if (Paletted(set) || !Unclipped_Accepts(set, x, y, frame)) return 0;
    return Draw_Flipped(set, page, x, y, nullptr, frame);
}

// The multipliers tint paletted sets only, which this draw refuses.
i32 HMX_Draw_Flipped_Clipped(HMXSprite* set, i32 page, i32 x, i32 y, i32 clipX0, i32 clipY0,
                             i32 clipX1, i32 clipY1, i32 frame, float, float, float) {
    const Clip c{clipX0, clipY0, clipX1, clipY1};
    if (Paletted(set) || !Clipped_Accepts(set, x, y, c, frame)) return 0;
    return Draw_Flipped(set, page, x, y, &c, frame);
}

i32 HMX_Draw_Clipped(HMXSprite* set, i32 page, i32 x, i32 y, i32 clipX0, i32 clipY0, i32 clipX1,
                     i32 clipY1, i32 frame, float red, float green, float blue) {
    const Clip c{clipX0, clipY0, clipX1, clipY1};
    if (!Clipped_Accepts(set, x, y, c, frame)) return 0;
    // The factors act through the palette, so for a set with direct colours they have no effect.
    if (Paletted(set))
        return Draw_Locked(PAL, set, page, x, y, &c, frame, Scale_Effect(red, green, blue), red,
                           green, blue);
    return Draw_Locked(PLAIN, set, page, x, y, &c, frame);
}

i32 HMX_Draw_Grey_Clipped(HMXSprite* set, i32 page, i32 x, i32 y, i32 clipX0, i32 clipY0,
                          i32 clipX1, i32 clipY1, i32 frame) {
    const Clip c{clipX0, clipY0, clipX1, clipY1};
    if (!Paletted(set) || !Clipped_Accepts(set, x, y, c, frame)) return 0;
    return Draw_Locked(PAL, set, page, x, y, &c, frame, Effect::Grey);
}

i32 HMX_Draw_Half_Clipped(HMXSprite* set, i32 page, i32 x, i32 y, i32 clipX0, i32 clipY0,
                          i32 clipX1, i32 clipY1, i32 frame) {
    const Clip c{clipX0, clipY0, clipX1, clipY1};
    // Paletted sets are refused because HALF reads colour words; HMX_Draw_Pal_Half_Clipped is
    // their counterpart.
    if (Paletted(set) || !Clipped_Accepts(set, x, y, c, frame)) return 0;
    return Draw_Locked(HALF, set, page, x, y, &c, frame);
}

i32 HMX_Draw_Blend(HMXSprite* set, i32 page, i32 x, i32 y, i32 frame) {
    if (Paletted(set) || !Unclipped_Accepts(set, x, y, frame)) return 0;
    return Draw_Locked(BLEND, set, page, x, y, nullptr, frame);
}

// The three unnamed factors are accepted but ignored; the weights come from each pixel's shade
// byte.
i32 HMX_Draw_Blend_Clipped(HMXSprite* set, i32 page, i32 x, i32 y, i32 clipX0, i32 clipY0,
                           i32 clipX1, i32 clipY1, i32 frame, float, float, float) {
    const Clip c{clipX0, clipY0, clipX1, clipY1};
    if (Paletted(set) || !Clipped_Accepts(set, x, y, c, frame)) return 0;
    return Draw_Locked(BLEND, set, page, x, y, &c, frame);
}

// The unnamed integer is ignored. The factors scale the palette before its colours are averaged
// with the page.
i32 HMX_Draw_Pal_Half_Clipped(HMXSprite* set, i32 page, i32 x, i32 y, i32 clipX0, i32 clipY0,
                              i32 clipX1, i32 clipY1, i32 frame, i32, float red, float green,
                              float blue) {
    const Clip c{clipX0, clipY0, clipX1, clipY1};
    if (!Clipped_Accepts(set, x, y, c, frame)) return 0;
    if (!Paletted(set)) {
        // This one tests the kind of set only once the page is locked.
        i32 pitch = 0;
        // The page is unlocked only if the lock was obtained, and the result is 0 either way.
        if (Driver_Table.Drv_Lock_Page(Page_Number(page), &pitch))
            Driver_Table.Drv_Unlock_Page(Page_Number(page));
        return 0;
    }
    return Draw_Locked(PAL_HALF, set, page, x, y, &c, frame, Scale_Effect(red, green, blue), red,
                       green, blue);
}

// The factors are ignored, and pixels with shade 0 leave the page unchanged.
i32 HMX_Draw_Light_Clipped(HMXSprite* set, i32 page, i32 x, i32 y, i32 clipX0, i32 clipY0,
                           i32 clipX1, i32 clipY1, i32 frame, float, float, float) {
    const Clip c{clipX0, clipY0, clipX1, clipY1};
    if (Paletted(set) || !Clipped_Accepts(set, x, y, c, frame)) return 0;
    return Draw_Locked(LIGHT, set, page, x, y, &c, frame);
}
