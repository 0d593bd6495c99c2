// The derived copies of a palette: each is built on first use and kept; the
// tinted, scaled and colorized copies are rebuilt when their values change.
#include <cstring>

#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "engine/sprites/palette.h"
#include "engine/sprites/palette_dd.h"

namespace {
constexpr float BYTE_TO_FACTOR = 0.003921569f;  // 1/255

bool Software() {
    return Get_Driver_Type() == DRIVER_SOFTWARE;
}
bool Direct3D() {
    return Get_Driver_Type() == DRIVER_DIRECT3D;
}

// Bytes of a copy of the base table: 256 entries of its width.
u32 Base_Bytes() {
    // Must follow the same driver test that picks u16 or u32 access in Grey, Tint and Colorize, or
    // those loops would run past the block.
    return Software() ? 256 * sizeof(u16) : 256 * sizeof(u32);
}

// The caller owns the copy. Starting from the base colours lets Tint and Colorize write just the
// entries they change and leave the rest as they are.
void* Copy_Of_Base(const Palette* p) {
    void* copy = New_Mem(Base_Bytes());
    if (copy) std::memcpy(copy, p->base, Base_Bytes());
    return copy;
}

u32 Pixel_Component(u32 pixel, i32 mask, u8 shift) {
    return (pixel & static_cast<u32>(mask)) >> shift;
}

// A 16-bit pixel with each 5-bit component times its factor, truncated.
u16 Scale_Pixel(u16 pixel, float fr, float fg, float fb) {
    // Nothing clamps the product, so a factor of at most 1 is what keeps a component inside its
    // field. A component of 31 with the factor 128/255 gives 15.56, stored as 15.
    u32 r = static_cast<u32>(static_cast<float>(Pixel_Component(pixel, Red_Mask, Red_Shift)) * fr);
    u32 g =
        static_cast<u32>(static_cast<float>(Pixel_Component(pixel, Green_Mask, Green_Shift)) * fg);
    u32 b =
        static_cast<u32>(static_cast<float>(Pixel_Component(pixel, Blue_Mask, Blue_Shift)) * fb);
    return static_cast<u16>(r << Red_Shift | g << Green_Shift | b << Blue_Shift);
}

void Set_All_Entries(IDirectDrawPalette* object, const PALETTEENTRY* entries) {
    object->SetEntries(0, 0, 256, entries);
}
}  // namespace

// Colorize writes its colour into ddBase itself, so switching the active table back is not enough
// under Direct3D: the base colours have to be written into the object again.
i32 Palette::Restore() {
    activeKind = PALETTE_BASE;
    active = base;
    if (Direct3D() && ddBase) {
        PALETTEENTRY entries[256];
        Palette_DD_Entries(this, static_cast<const u32*>(base), true, 0, entries);
        Set_All_Entries(ddBase, entries);
    }
    return 1;
}

// The grey level is the green component alone, not a weighted sum. The copy depends on nothing but
// the base table, so once built it is reused without a check.
i32 Palette::Grey() {
    if (!grey) {
        grey = New_Mem(Base_Bytes());
        if (!grey) return 0;
        if (Software()) {
            const u16* from = static_cast<const u16*>(base);
            u16* to = static_cast<u16*>(grey);
            for (i32 i = 0; i < 256; ++i) {
                // One component value goes into all three fields, which relies on the fields being
                // equally wide.
                u32 g = Pixel_Component(from[i], Green_Mask, Green_Shift);
                to[i] = static_cast<u16>(g << Red_Shift | g << Green_Shift | g << Blue_Shift);
            }
        } else {
            const u32* from = static_cast<const u32*>(base);
            u32* to = static_cast<u32*>(grey);
            for (i32 i = 0; i < 256; ++i) {
                u32 g = (from[i] >> 8) & 0xFF;
                // 0xFF204060 becomes 0xFF404040. The marker entry keeps its colour, so it can
                // still be recognised as the transparent one.
                to[i] = i == markerIndex ? from[i] : 0xFF000000u | g << 16 | g << 8 | g;
            }
        }
    }
    // Tested apart from the table, so if creating the object fails here, the next call tries
    // again. The grey table becomes active either way.
    if (Direct3D() && ddBase && !ddGrey) {
        PALETTEENTRY entries[256];
        Palette_DD_Entries(this, static_cast<const u32*>(grey), true, 0, entries);
        ddGrey = Palette_DD_Create(entries, Palettes_Have_Alpha != 0);
    }
    active = grey;
    activeKind = PALETTE_GREY;
    return 1;
}

// Makes the tinted copy active, building it when needed. The colours come from the base table each
// time, so successive tints replace each other and do not add up.
i32 Palette::Tint(i32 red, i32 green, i32 blue) {
    if (!tinted) {
        tinted = Copy_Of_Base(this);
        if (!tinted) return 0;
        // Components in 0..255 never equal -1, so the first such tint after the copy is made
        // always fills the entries.
        lastTint[0] = lastTint[1] = lastTint[2] = -1;
        // Converted textures read the tinted colours out of this object when
        // they are uploaded; 8-bit textures made while the tint is active
        // hold it, and then draw through its alpha like the base object.
        if (Direct3D() && ddBase) {
            PALETTEENTRY entries[256];
            // Later updates write only entries 250 to 254 of ddTinted, so the other entries keep
            // the colours and flags that ddBase holds at this moment.
            ddBase->GetEntries(0, 0, 256, entries);
            ddTinted =
                Palette_DD_Create(entries, Paletted_Textures_Available && Palettes_Have_Alpha);
            if (!ddTinted) return 0;
        }
    }
    if (red != lastTint[0] || green != lastTint[1] || blue != lastTint[2]) {
        lastTint[0] = red;
        lastTint[1] = green;
        lastTint[2] = blue;
        // Only the low 8 bits count, which keeps the factor within 0..1. A tint of 128 gives about
        // 0.502, so a base component of 200 becomes 100.
        const float fr = static_cast<float>(red & 255) * BYTE_TO_FACTOR;
        const float fg = static_cast<float>(green & 255) * BYTE_TO_FACTOR;
        const float fb = static_cast<float>(blue & 255) * BYTE_TO_FACTOR;
        if (Software()) {
            const u16* from = static_cast<const u16*>(base);
            u16* to = static_cast<u16*>(tinted);
            for (i32 i = PALETTE_TINT_FIRST; i <= PALETTE_TINT_LAST; ++i)
                to[i] = Scale_Pixel(from[i], fr, fg, fb);
        } else {
            const u32* from = static_cast<const u32*>(base);
            u32* to = static_cast<u32*>(tinted);
            for (i32 i = PALETTE_TINT_FIRST; i <= PALETTE_TINT_LAST; ++i) {
                u32 r = static_cast<u32>(static_cast<float>((from[i] >> 16) & 255) * fr);
                u32 g = static_cast<u32>(static_cast<float>((from[i] >> 8) & 255) * fg);
                u32 b = static_cast<u32>(static_cast<float>(from[i] & 255) * fb);
                to[i] = 0xFF000000u | r << 16 | g << 8 | b;
            }
            if (ddTinted) {
                PALETTEENTRY entries[256];
                // The whole table is converted because the helper works on 256 entries, but just
                // the five tinted ones are uploaded. The source pointer is advanced by the same
                // 250 as the start index, so the entries line up.
                Palette_DD_Entries(this, to, Paletted_Textures_Available != 0, 0, entries);
                ddTinted->SetEntries(0, PALETTE_TINT_FIRST,
                                     PALETTE_TINT_LAST - PALETTE_TINT_FIRST + 1,
                                     entries + PALETTE_TINT_FIRST);
            }
        }
    }
    active = tinted;
    activeKind = PALETTE_TINTED;
    return 1;
}

// Works only under the software driver; elsewhere it returns 0 and leaves the active table as it
// was. The factors are on a 0..255 scale, where 255 keeps a component unchanged.
i32 Palette::Scale(float red, float green, float blue) {
    if (!Software()) return 0;
    if (!scaled) {
        scaled = static_cast<u16*>(New_Mem(256 * sizeof(u16)));
        if (!scaled) return 0;
        lastScale[0] = lastScale[1] = lastScale[2] = -1.0f;
    }
    if (red != lastScale[0] || green != lastScale[1] || blue != lastScale[2]) {
        lastScale[0] = red;
        lastScale[1] = green;
        lastScale[2] = blue;
        // Reads the 16-bit table and not the previous result, so repeated scaling does not darken
        // the colours step by step.
        const u16* from = table16;
        for (i32 i = 0; i < 256; ++i)
            scaled[i] = Scale_Pixel(from[i], red * BYTE_TO_FACTOR, green * BYTE_TO_FACTOR,
                                    blue * BYTE_TO_FACTOR);
    }
    active = scaled;
    activeKind = PALETTE_SCALED;
    return 1;
}

// Gives the whole palette one flat colour, apart from the marker entry. The table is refilled only
// when the colour changes, while the Direct3D object is written on every call.
i32 Palette::Colorize(i32 red, i32 green, i32 blue) {
    if (!colorized) {
        colorized = Copy_Of_Base(this);
        if (!colorized) return 0;
        lastColorize[0] = lastColorize[1] = lastColorize[2] = -1;
    }
    if (red != lastColorize[0] || green != lastColorize[1] || blue != lastColorize[2]) {
        lastColorize[0] = red;
        lastColorize[1] = green;
        lastColorize[2] = blue;
        for (i32 i = 0; i < 256; ++i) {
            // The marker entry still holds its base colour from the copy, so the transparent index
            // does not take on the flat colour.
            if (hasMarker && i == markerIndex) continue;
            if (Software())
                static_cast<u16*>(colorized)[i] =
                    static_cast<u16>(Driver_Table.Drv_Make_Pixel(red, green, blue));
            else
                static_cast<u32*>(colorized)[i] =
                    0xFF000000u | u32(red & 255) << 16 | u32(green & 255) << 8 | u32(blue & 255);
        }
    }
    active = colorized;
    activeKind = PALETTE_COLORIZED;
    // Stands outside the change test because Restore may have put the base colours back meanwhile.
    // After Colorize(255, 0, 0), Restore and the same Colorize again, the table is still right but
    // ddBase is not.
    if (Direct3D() && ddBase) {
        PALETTEENTRY entries[256];
        Palette_DD_Entries(this, static_cast<const u32*>(colorized), false, 0, entries);
        Set_All_Entries(ddBase, entries);
    }
    return 1;
}
