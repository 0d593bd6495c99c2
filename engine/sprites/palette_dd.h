// The DirectDraw palette objects that Direct3D reads paletted textures
// through, built from a palette's 32-bit tables.
#pragma once

#include "engine/sprites/palette.h"
#include "platform/ddraw.h"

// Entries of a 32-bit table as DirectDraw entries; flags is the flags byte of
// every entry, or with withMarkerFlags 0 for the marker entry and 255 for the
// others.
void Palette_DD_Entries(const Palette* palette, const u32* table, bool withMarkerFlags, u8 flags,
                        PALETTEENTRY* out);
// A new palette object of those entries; null when DirectDraw refuses.
IDirectDrawPalette* Palette_DD_Create(const PALETTEENTRY* entries, bool allowAlpha);
