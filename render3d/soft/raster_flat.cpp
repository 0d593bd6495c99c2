// The flat triangle filler for untextured opaque faces: edge tables of the
// long edge and the two short edges, rows filled two pixels a store.
#include <algorithm>
#include <cstring>

#include "engine/display/display_state.h"
#include "render3d/soft/raster.h"

namespace {

// Fills a triangle with one colour by way of two edge tables. The corners are sorted by y, the
// long edge from top to bottom corner goes into one table and the two short edges share the other,
// then each row is clipped and stored between its two x values. The tables are not cleared between
// triangles, so only rows written for the current one may be read.
struct FlatCorner {
    i16 x;
    i16 y;
};

// The rectangle the filler may touch: the viewport within the page and the
// edge tables' rows, bounds inclusive.
struct FlatClip {
    i32 x0, y0, x1, y1;
};

i16 Long_Edge[RASTER_FLAT_ROWS];
i16 Short_Edges[RASTER_FLAT_ROWS];

// Writes the x of the edge (xs, ys)..(xe, ye) into table for its rows
// inside the clip.
void Write_Edge(i16* table, i32 xs, i32 ys, i32 xe, i32 ye, const FlatClip& clip) {
    const i32 from = std::max(ys, clip.y0);
    const i32 to = std::min(ye, clip.y1);
    if (xe == xs) {
        for (i32 r = from; r <= to; ++r) table[r] = static_cast<i16>(xs);
        return;
    }
    // A horizontal edge has no slope to divide by; the short edge that meets it writes the shared
    // row.
    if (ye == ys) return;
    // The step is truncated as a magnitude and signed afterwards: (0,0) to (10,3) steps 218453 a
    // row, giving x 3, 6 and 9 on rows 1 to 3.
    const i64 step = i64{xe > xs ? xe - xs : xs - xe} * 65536 / (ye - ys);
    const i64 sign = xe > xs ? 1 : -1;
    for (i32 r = from; r <= to; ++r)
        table[r] = static_cast<i16>((i64{xs} * 65536 + sign * (r - ys) * step) >> 16);
}

void Fill_Row(u16* row, i32 left, i32 right, u16 colour) {
    u16* p = row + left;
    i32 count = right - left + 1;
    // An odd pixel goes first so that the pair stores fall on 4-byte addresses: five pixels from
    // such a start are stored as 1 + 2 + 2.
    if ((reinterpret_cast<std::uintptr_t>(p) & 2) != 0) {
        *p++ = colour;
        --count;
    }
    const u32 pair = colour | (u32{colour} << 16);
    for (; count >= 2; count -= 2, p += 2) std::memcpy(p, &pair, 4);
    if (count == 1) *p = colour;
}

bool Flat_Clip(FlatClip& clip) {
    if (Page_Table == nullptr || Raster_Flat_Page >= Page_Count) return false;
    if (Page_Table[Raster_Flat_Page] == nullptr) return false;
    const RasterViewport& vp = Raster_Viewport;
    clip = FlatClip{vp.x0, vp.y0, std::min<i32>(vp.x1, Screen_Width - 1),
                    std::min({i32{vp.y1}, Screen_Height - 1, RASTER_FLAT_ROWS - 1})};
    return clip.x0 <= clip.x1 && clip.y0 <= clip.y1;
}

}  // namespace

i32 Raster_Flat_Triangle(const RasterCorner* a, const RasterCorner* b, const RasterCorner* c,
                         u16 colour) {
    FlatClip clip;
    if (!Raster_Corners_Fit(a, b, c) || !Flat_Clip(clip)) return 1;
    FlatCorner k[3] = {{static_cast<i16>(a->x), static_cast<i16>(a->y)},
                       {static_cast<i16>(b->x), static_cast<i16>(b->y)},
                       {static_cast<i16>(c->x), static_cast<i16>(c->y)}};
    if (k[0].y > k[1].y) std::swap(k[0], k[1]);
    if (k[0].y > k[2].y) std::swap(k[0], k[2]);
    if (k[1].y > k[2].y) std::swap(k[1], k[2]);
    const i32 x1 = k[0].x, y1 = k[0].y, x2 = k[1].x, y2 = k[1].y, x3 = k[2].x, y3 = k[2].y;
    if (y3 < clip.y0 || y1 > clip.y1 || y3 == y1) return 1;
    if (std::max({x1, x2, x3}) < clip.x0 || std::min({x1, x2, x3}) > clip.x1) return 1;

    // The long edge's x at the middle corner's row decides the sides: for (0,0), (10,5), (0,10) xm
    // is 0, below 10, so the long edge is left.
    const i64 s = i64{x3 - x1} * 65536 / (y3 - y1);
    const i32 xm = static_cast<i32>((i64{x1} * 65536 + s * (y2 - y1)) >> 16);
    const bool longIsLeft = xm < x2;

    Write_Edge(Long_Edge, x1, y1, x3, y3, clip);
    Write_Edge(Short_Edges, x1, y1, x2, y2, clip);
    // Written last, so a sloped lower edge puts x2 itself on the middle row, replacing the first
    // edge's truncated end.
    Write_Edge(Short_Edges, x2, y2, x3, y3, clip);

    u16* page = reinterpret_cast<u16*>(Page_Table[Raster_Flat_Page]);
    const i32 from = std::max(y1, clip.y0);
    const i32 to = std::min(y3, clip.y1);
    for (i32 r = from; r <= to; ++r) {
        i32 left = longIsLeft ? Long_Edge[r] : Short_Edges[r];
        i32 right = longIsLeft ? Short_Edges[r] : Long_Edge[r];
        if (right < clip.x0 || left > clip.x1) continue;
        left = std::max(left, clip.x0);
        right = std::min(right, clip.x1);
        if (left > right) continue;
        Fill_Row(page + static_cast<std::ptrdiff_t>(r) * Screen_Width, left, right, colour);
    }
    return 1;
}
