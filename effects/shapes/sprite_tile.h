// One frame of a sprite set as a tiled image: square texture tiles placed by
// the frame's tile record. A tile keeps no pixels of its own; it decodes its
// rectangle of the frame into one shared scratch buffer whenever the driver
// takes a copy, so the run-length set stays the only copy of the pixels.
#pragma once

#include "effects/shapes/hinfo.h"
#include "engine/sprites/hmx.h"
#include "render3d/images/tiled_image.h"

// Tiles are at most this many pixels a side.
constexpr i32 SPRITE_TILE_MAX = 256;
// The texture-coordinate scale of a whole tile: two steps below 1.0, so that
// filtering never samples past the tile's last texel.
constexpr float SPRITE_TILE_WHOLE = 0.99999988f;

struct SpriteFrameImage {
    // The tiles; the image's spare word records what paletted tiles were
    // last uploaded with (0 plain, SPRITE_STAMP_GREY, or a stamp with the
    // packed tint or highlight colour).
    TiledImage image;
    i32 tintR, tintG, tintB;
    i32 frameIndex;
    HMXSprite* set;  // not owned
};

constexpr u32 SPRITE_STAMP_GREY = 0x80000000u;
// With the packed tint: a black tint (0) differs from the plain colours.
constexpr u32 SPRITE_STAMP_TINT = 0x20000000u;
// With the packed highlight colour: uploaded colorized (software driver).
constexpr u32 SPRITE_STAMP_HIGHLIGHT = 0x40000000u;

class SpriteTile final : public TileTexture {
  public:
    // The tile's rectangle of its frame, decoded into the scratch buffer;
    // null when the buffer cannot be had.
    void* Get_Pixels() override;

    i32 exactSize = 0;
    SpriteFrameImage* owner = nullptr;
};

// The frame's tiled image, or null when a tile cannot be made or the
// frame's tile record is unsound (a tile size of 0 or above 256, a tile
// that starts past the frame box's right or bottom edge). The exact-size
// flag, honoured only under Direct3D, makes each tile a sprite surface of
// the tile's visible size; 12-bit sets cannot have one. Under the software
// driver a paletted set's tiles are decoded through the palette's active
// colours into shade-byte pixels, which that driver can draw.
SpriteFrameImage* BuildSpriteFrameImage(i32 frameIndex, const HinfoFrame& frame, HMXSprite* set,
                                        i32 exactSize);
// Releases every tile and frees the image.
void FreeSpriteFrameImage(SpriteFrameImage* image);
