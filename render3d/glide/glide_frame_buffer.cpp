// The 2D entries on the board's front buffer (page 0) and back buffer
// (page 1) through the linear-frame-buffer calls. Rectangles are cut to the
// screen as the DirectDraw entries cut them, so nothing reaches outside a
// buffer and a cut image keeps its own row length.
#include <algorithm>

#include "engine/base/lib_error.h"
#include "engine/memory/heap.h"
#include "render3d/glide/glide_driver.h"

namespace {

// Passed to Abort_With_Lib when a page is locked a second time before it has been unlocked.
constexpr i32 LIBERR_PAGE_LOCKED = 50601;
constexpr i32 PIXEL_BYTES = 2;

// Only pages 0 and 1 map to a Glide buffer. For other numbers it returns false and leaves *buffer
// as it was, so callers test the result before using the buffer.
bool Buffer_Of(i32 page, GrBuffer_t* buffer) {
    if (page != 0 && page != 1) return false;
    *buffer = page == 0 ? GR_BUFFER_FRONTBUFFER : GR_BUFFER_BACKBUFFER;
    return true;
}

// The part of an image at (x, y) on the screen: a negative position moves
// the image to the edge. False when nothing is left.
bool Clip_Image(i16 x, i16 y, u16 w, u16 h, i32* px, i32* py, i32* width, i32* height) {
    *px = std::max<i32>(x, 0);
    *py = std::max<i32>(y, 0);
    // Tested before the sizes are worked out, so the subtractions below stay positive. An image
    // 100 wide at x = 600 on a 640 wide screen keeps min(100, 40) = 40 columns.
    if (*px >= Screen_Width || *py >= Screen_Height) return false;
    *width = std::min<i32>(w, Screen_Width - *px);
    *height = std::min<i32>(h, Screen_Height - *py);
    // An image given with zero width or height ends here as nothing to draw.
    return *width > 0 && *height > 0;
}

}  // namespace

// Both corners are inclusive, hence the + 1 below: x0 = -5 and x1 = 9 give left 0, right 10 and a
// width of 10. The pixels pass through a heap block and land at the same place on the other page.
// Returns 0 on success, also for a rectangle wholly off the screen, and 1 for a bad page or when
// memory runs out.
i32 Glide_Copy_Rect(i32 dstPage, i32 srcPage, i16 x0, i16 y0, i16 x1, i16 y1) {
    GrBuffer_t dst = 0, src = 0;
    if (!Buffer_Of(dstPage, &dst) || !Buffer_Of(srcPage, &src)) return 1;
    const i32 left = std::max<i32>(x0, 0), top = std::max<i32>(y0, 0);
    const i32 right = std::min<i32>(x1 + 1, Screen_Width);
    const i32 bottom = std::min<i32>(y1 + 1, Screen_Height);
    if (left >= right || top >= bottom) return 0;
    const u32 w = static_cast<u32>(right - left), h = static_cast<u32>(bottom - top);
    void* pixels = New_Mem_Heap(w * h * PIXEL_BYTES);
    if (!pixels) return 1;
    // Waits until the board has finished the drawing already sent, so the read sees complete
    // pixels. The other buffer entries wait for the same reason.
    Glide.grSstIdle();
    Glide.grLfbReadRegion(src, static_cast<FxU32>(left), static_cast<FxU32>(top), w, h,
                          w * PIXEL_BYTES, pixels);
    Glide.grLfbWriteRegion(dst, static_cast<FxU32>(left), static_cast<FxU32>(top),
                           GR_LFB_SRC_FMT_565, w, h, static_cast<FxI32>(w * PIXEL_BYTES), pixels);
    Free_Mem(pixels);
    return 0;
}

// The stride is the full row of w pixels even when the width is cut, so row n still starts at
// buffer + n * w. Pixels outside the cut part keep what the caller had in them.
void Glide_Get_Image(i32 page, i16 x, i16 y, u16* buffer, u16 w, u16 h) {
    GrBuffer_t source = 0;
    i32 px = 0, py = 0, width = 0, height = 0;
    if (!Buffer_Of(page, &source) || !Clip_Image(x, y, w, h, &px, &py, &width, &height)) return;
    Glide.grSstIdle();
    Glide.grLfbReadRegion(source, static_cast<FxU32>(px), static_cast<FxU32>(py),
                          static_cast<FxU32>(width), static_cast<FxU32>(height),
                          static_cast<FxU32>(w) * PIXEL_BYTES, buffer);
}

void Glide_Put_Image(i32 page, i16 x, i16 y, const u16* pixels, u16 w, u16 h) {
    GrBuffer_t target = 0;
    i32 px = 0, py = 0, width = 0, height = 0;
    if (!Buffer_Of(page, &target) || !Clip_Image(x, y, w, h, &px, &py, &width, &height)) return;
    Glide.grSstIdle();
    Glide.grLfbWriteRegion(target, static_cast<FxU32>(px), static_cast<FxU32>(py),
                           GR_LFB_SRC_FMT_565, static_cast<FxU32>(width),
                           static_cast<FxU32>(height), static_cast<FxI32>(w) * PIXEL_BYTES,
                           const_cast<u16*>(pixels));
}

// Returns 1 with the page's address in Page_Table and its row length in bytes in Page_Pitch, or 0
// when the page is unknown or the lock fails. pitch may be null.
i32 Glide_Lock_Page(i32 page, i32* pitch) {
    GrBuffer_t buffer = 0;
    if (!Buffer_Of(page, &buffer) || !Page_Table || page >= Page_Count) return 0;
    // A filled slot means the page is still locked; Glide_Unlock_Page empties it again.
    if (Page_Table[page]) Abort_With_Lib(LIBERR_PAGE_LOCKED);
    GrLfbInfo_t info{};
    // Glide expects the caller to fill in the structure's size before the lock.
    info.size = sizeof info;
    Glide.grSstIdle();
    if (!Glide.grLfbLock(GR_LFB_WRITE_ONLY, buffer, GR_LFBWRITEMODE_565, GR_ORIGIN_UPPER_LEFT,
                         FXFALSE, &info))
        return 0;
    Page_Table[page] = static_cast<u8*>(info.lfbPtr);
    Page_Pitch = static_cast<i32>(info.strideInBytes);
    if (pitch) *pitch = Page_Pitch;
    return 1;
}

i32 Glide_Unlock_Page(i32 page) {
    GrBuffer_t buffer = 0;
    if (!Buffer_Of(page, &buffer)) return 0;
    Glide.grSstIdle();
    Glide.grLfbUnlock(GR_LFB_WRITE_ONLY, buffer);
    if (Page_Table && page < Page_Count) Page_Table[page] = nullptr;
    return 1;
}

// Packs 8-bit channels as 5-6-5, dropping the low bits: (255, 128, 64) gives 0xf800 | 0x0400 |
// 0x0008 = 0xfc08. Red and green are masked but blue is only shifted, so b must lie within 0 to
// 255 or it spills into green.
u16 Glide_Make_Pixel(i32 r, i32 g, i32 b) {
    return static_cast<u16>((r & 0xf8) << 8 | (g & 0xfc) << 3 | b >> 3);
}
