#include "effects/shapes/sprite_tile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "core/shell/fatal_error.h"
#include "engine/display/dd_pages.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/sprites/palette.h"

namespace {

// Room for a 256 x 256 tile of three-byte pixels; a paletted set needs as
// much again for the palette indexes it converts from.
constexpr std::size_t SCRATCH_PLAIN = 196608;
constexpr std::size_t SCRATCH_PALETTED = 393216;
// The shade byte of an opaque three-byte pixel.
constexpr u8 SHADE_OPAQUE = 0x1E;

u8* Scratch = nullptr;
std::size_t Scratch_Size = 0;

// The buffer is made at the size the first tile needs and grows once when a
// paletted tile needs room for its indexes beside its pixels.
bool Have_Scratch(std::size_t size) {
    if (Scratch_Size >= size) return true;
    u8* bigger = new (std::nothrow) u8[size];
    if (!bigger) return false;
    delete[] Scratch;
    Scratch = bigger;
    Scratch_Size = size;
    return true;
}

bool Paletted(const HMXSprite* set) {
    return set->flags == HMX_FLAGS_PALETTED;
}

// Palette indexes into three-byte pixels through the palette's active
// 16-bit colours; the transparent index stays clear.
void Indexes_To_Shade(const HMXSprite* set, u8* out, const u8* indexes, i32 count) {
    const Palette* palette = set->palette;
    const u16* colours = palette ? static_cast<const u16*>(palette->active) : nullptr;
    for (i32 i = 0; i < count; ++i, out += 3) {
        const u8 index = indexes[i];
        if (!colours || (palette->hasMarker && index == palette->markerIndex)) continue;
        out[0] = SHADE_OPAQUE;
        out[1] = static_cast<u8>(colours[index] & 0xFF);
        out[2] = static_cast<u8>(colours[index] >> 8);
    }
}

void Decode(const SpriteTile* t, const HMXSprite* set, i32 frame) {
    const i32 w = t->width, h = t->height;
    if (t->format == PIXEL_PALETTE8) {
        HMX_Decode_Frame_Pal(set, Scratch, t->x, t->y, w, h, frame);
    } else if (t->format == PIXEL_SHADE_RGB && Paletted(set)) {
        u8* indexes = Scratch + SCRATCH_PLAIN;
        if (HMX_Decode_Frame_Pal(set, indexes, t->x, t->y, w, h, frame))
            Indexes_To_Shade(set, Scratch, indexes, w * h);
    } else if (t->format == PIXEL_SHADE_RGB) {
        HMX_Decode_Frame_Shade(set, Scratch, t->x, t->y, w, h, frame);
    } else {
        HMX_Decode_Frame(set, reinterpret_cast<u16*>(Scratch), t->x, t->y, w, h, frame);
    }
}

// Both edges of one axis: the visible length and the texture-coordinate
// scale. False for a tile that starts past the edge.
bool Axis(i32 start, i32 size, i32 edge, i32* visible, float* scale) {
    if (start + size < edge + 1) {
        *visible = size;
        *scale = SPRITE_TILE_WHOLE;
        return true;
    }
    *visible = edge - start + 1;
    *scale = static_cast<float>(*visible) / static_cast<float>(size);
    return *visible > 0;
}

i64 Tile_Places(const HinfoFrame& frame) {
    if (frame.right < 0 || frame.bottom < 0) return 0;
    return (i64{frame.right} / frame.tileSize + 1) * (i64{frame.bottom} / frame.tileSize + 1);
}

// Two tiles at one place would draw it twice; in frame-texture mode the
// zero entries after the stored tile all stand at (0, 0).
bool Repeats_A_Place(const HinfoFrame& frame) {
    std::vector<u32> places;
    places.reserve(frame.tiles.size());
    for (const HinfoTile& t : frame.tiles) places.push_back(u32(t.x) | u32(t.y) << 16);
    std::sort(places.begin(), places.end());
    return std::adjacent_find(places.begin(), places.end()) != places.end();
}

SpriteTile* Make_Tile(SpriteFrameImage* image, const HinfoFrame& frame, HinfoTile at, i32 format,
                      i32 exactSize) {
    const i32 size = frame.tileSize;
    i32 visibleW = 0, visibleH = 0;
    float u = 0.0f, v = 0.0f;
    if (!Axis(at.x, size, frame.right, &visibleW, &u) ||
        !Axis(at.y, size, frame.bottom, &visibleH, &v))
        return nullptr;
    auto* tile = new SpriteTile;
    if (!tile) return nullptr;
    tile->owner = image;
    tile->exactSize = exactSize;
    tile->uMax = u;
    tile->vMax = v;
    tile->x = at.x;
    tile->y = at.y;
    tile->tileWidth = visibleW;
    tile->tileHeight = visibleH;
    if (format == PIXEL_PALETTE8 && image->set->palette)
        tile->paletteNumber = image->set->palette->cacheIndex;
    if (exactSize)
        Texture_Link(tile, visibleW, visibleH, format, 1);
    else
        Texture_Link(tile, size, size, format, 0);
    return tile;
}

}  // namespace

void* SpriteTile::Get_Pixels() {
    const bool paletted = owner && owner->set && Paletted(owner->set);
    if (!Have_Scratch(paletted ? SCRATCH_PALETTED : SCRATCH_PLAIN)) return nullptr;
    if (exactSize && format == Screen_Format) {
        auto* p = reinterpret_cast<u16*>(Scratch);
        std::fill(p, p + width * height, static_cast<u16>(Color_Key_Pixel));
    } else {
        std::memset(Scratch, 0,
                    static_cast<std::size_t>(width * height * Get_Bytes_Per_Pixel(format)));
    }
    if (!owner || !owner->set) System_Error(2053109);
    Decode(this, owner->set, owner->frameIndex);
    return Scratch;
}

SpriteFrameImage* BuildSpriteFrameImage(i32 frameIndex, const HinfoFrame& frame, HMXSprite* set,
                                        i32 exactSize) {
    if (Get_Driver_Type() != DRIVER_DIRECT3D) exactSize = 0;
    if (exactSize && (set->flags & HMX_FLAG_SHADE)) return nullptr;
    if (frame.tileCount > 0 && (frame.tileSize == 0 || frame.tileSize > SPRITE_TILE_MAX))
        return nullptr;
    // A frame needs no more tiles than there are tile places over its box; a
    // larger count (a single-tile count claims any) would only repeat
    // textures until the heap's handles run out.
    if (frame.tileCount > 0 && i64{frame.tileCount} > Tile_Places(frame)) return nullptr;
    if (Repeats_A_Place(frame)) return nullptr;
    auto* image = new (std::nothrow) SpriteFrameImage{};
    if (!image) return nullptr;
    TiledImage_Init(&image->image);
    image->set = set;
    image->frameIndex = frameIndex;
    i32 format = HMX_Get_Format(set);
    if (Paletted(set))
        format = Get_Driver_Type() == DRIVER_SOFTWARE ? PIXEL_SHADE_RGB : PIXEL_PALETTE8;
    for (const HinfoTile& at : frame.tiles) {
        SpriteTile* tile = Make_Tile(image, frame, at, format, exactSize);
        if (!tile) {
            FreeSpriteFrameImage(image);
            return nullptr;
        }
        TiledImage_Add_Tile(&image->image, tile);
    }
    return image;
}

void FreeSpriteFrameImage(SpriteFrameImage* image) {
    if (!image) return;
    TiledImage_Release(&image->image);
    delete image;
}
