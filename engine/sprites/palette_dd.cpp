/*
 * Turns 32-bit palette tables into arrays of 256 DirectDraw entries and creates 8-bit palette
 * objects from such arrays, so a caller converts first and creates second.
 */
#include "engine/sprites/palette_dd.h"

#include "engine/display/dd_pages.h"

void Palette_DD_Entries(const Palette* palette, const u32* table, bool withMarkerFlags, u8 flags,
                        PALETTEENTRY* out) {
    for (i32 i = 0; i < 256; ++i) {
        // The word is laid out 0xFFRRGGBB, so 0xFF204060 gives red 0x20, green 0x40 and blue 0x60,
        // and its top byte is dropped.
        u32 c = table[i];
        out[i].peRed = static_cast<u8>(c >> 16);
        out[i].peGreen = static_cast<u8>(c >> 8);
        out[i].peBlue = static_cast<u8>(c);
        if (withMarkerFlags)
            out[i].peFlags = palette->hasMarker && i == palette->markerIndex ? 0 : 255;
        else
            out[i].peFlags = flags;
    }
}

IDirectDrawPalette* Palette_DD_Create(const PALETTEENTRY* entries, bool allowAlpha) {
    IDirectDraw4* dd = Get_DirectDraw();
    if (!dd) return nullptr;
    DWORD caps = DDPCAPS_8BIT | DDPCAPS_ALLOW256;
    if (allowAlpha) caps |= DDPCAPS_ALPHA;
    IDirectDrawPalette* object = nullptr;
    if (FAILED(dd->CreatePalette(caps, entries, &object, nullptr))) return nullptr;
    return object;
}
