/*
 * Copies pixel rectangles between tightly packed memory and a locked page, in 8-bit and 16-bit
 * versions. Each routine finds its first page byte through Page_Address, then steps the page by
 * Page_Pitch and the memory side by the width of the rectangle. The plain copies share Put_Rows
 * and Get_Rows, while the transparent puts test pixel by pixel. Nothing is clipped, so callers
 * must pass rectangles that lie inside the page.
 */
#include "engine/display/page_routines.h"

#include <cstring>

#include "engine/display/display_state.h"

namespace {
// With a pitch of 1280, x 10, y 2 and 2 bytes per pixel, the offset is 2560 + 20 = 2580.
u8* Page_Address(i32 page, i16 x, i16 y, i32 bytes) {
    return Page_Table[page] + static_cast<std::ptrdiff_t>(y) * Page_Pitch +
           static_cast<std::ptrdiff_t>(x) * bytes;
}

void Put_Rows(i32 page, i16 x, i16 y, const void* pixels, u16 width, u16 height, i32 bytes) {
    u8* to = Page_Address(page, x, y, bytes);
    const u8* from = static_cast<const u8*>(pixels);
    size_t rowBytes = static_cast<size_t>(width) * bytes;
    // The pitch may exceed rowBytes; the page bytes between the end of one row and the next are
    // not touched.
    for (u16 row = 0; row < height; ++row, to += Page_Pitch, from += rowBytes)
        std::memcpy(to, from, rowBytes);
}

void Get_Rows(i32 page, i16 x, i16 y, void* buffer, u16 width, u16 height, i32 bytes) {
    const u8* from = Page_Address(page, x, y, bytes);
    u8* to = static_cast<u8*>(buffer);
    size_t rowBytes = static_cast<size_t>(width) * bytes;
    for (u16 row = 0; row < height; ++row, from += Page_Pitch, to += rowBytes)
        std::memcpy(to, from, rowBytes);
}
}  // namespace

void Page_Put_16(i32 page, i16 x, i16 y, const void* pixels, u16 width, u16 height) {
    Put_Rows(page, x, y, pixels, width, height, 2);
}

void Page_Get_16(i32 page, i16 x, i16 y, void* buffer, u16 width, u16 height) {
    Get_Rows(page, x, y, buffer, width, height, 2);
}

void Page_Put_Transparent_16(i32 page, i16 x, i16 y, const void* pixels, u16 width, u16 height) {
    u8* row = Page_Address(page, x, y, 2);
    const u8* from = static_cast<const u8*>(pixels);
    for (u16 r = 0; r < height; ++r, row += Page_Pitch) {
        for (u16 c = 0; c < width; ++c, from += 2) {
            u16 pixel;
            // Going through memcpy lets the source start at an odd address.
            std::memcpy(&pixel, from, 2);
            if (pixel != TRANSPARENT_PIXEL_16)
                std::memcpy(row + static_cast<size_t>(c) * 2, &pixel, 2);
        }
    }
}

void Page_Put_8(i32 page, i16 x, i16 y, const void* pixels, u16 width, u16 height) {
    Put_Rows(page, x, y, pixels, width, height, 1);
}

void Page_Get_8(i32 page, i16 x, i16 y, void* buffer, u16 width, u16 height) {
    Get_Rows(page, x, y, buffer, width, height, 1);
}

// Value 0 is the transparent one here, so colour index 0 cannot be drawn with this routine.
void Page_Put_Transparent_8(i32 page, i16 x, i16 y, const void* pixels, u16 width, u16 height) {
    u8* row = Page_Address(page, x, y, 1);
    const u8* from = static_cast<const u8*>(pixels);
    for (u16 r = 0; r < height; ++r, row += Page_Pitch)
        for (u16 c = 0; c < width; ++c, ++from)
            if (*from != 0) row[c] = *from;
}

void Page_Put_Nothing(i32, i16, i16, const void*, u16, u16) {}

// The caller's buffer keeps its old contents.
void Page_Get_Nothing(i32, i16, i16, void*, u16, u16) {}
