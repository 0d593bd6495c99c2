// The textured/shaded triangle scan converter: both edge chains stepped in
// 16.16 fixed point, each scanline handed to the current span routine.
#include "render3d/soft/raster.h"

namespace {

// Draws a textured triangle by walking two chains of edges down from its top corner, one backwards
// and one forwards through the corner order. Texture fractions are limited and scaled to texels,
// the corners are checked, and then each row's x, u and v on both chains give the start and steps
// of one span. The span goes through Span_Params to the current routine, so texture, viewport,
// target and routine must be set beforehand.
i32 Before(i32 corner) {
    return corner == 0 ? 2 : corner - 1;
}
i32 After(i32 corner) {
    return corner == 2 ? 0 : corner + 1;
}

struct Chains {
    i32 top;
    i32 bottom;
    i32 aStart, aEnd;  // chain A runs backwards through the corners
    i32 bStart, bEnd;  // chain B forwards
};

// One chain's current edge.
struct EdgeState {
    i32 x, dx;
    i32 u, du;
    i32 v, dv;
};

// Divides in 64 bits and truncates toward zero; the height must not be 0, and the corner limits
// keep an x step within 32 bits.
i32 Step_Over(i64 delta, i32 height) {
    return static_cast<i32>(delta / height);
}

// The top is the highest corner, the leftmost on a tie. A flat top is skipped on chain B only: for
// (0,0), (10,0), (5,8) chain A runs from corner 0 to 2 and chain B from 1 to 2. The test against
// the top ends the loop when all corners share a row.
Chains Raster_Find_Chains(const RasterCorner* const corners[3]) {
    Chains ch{};
    ch.top = 0;
    ch.bottom = 0;
    for (i32 i = 1; i < 3; ++i) {
        const RasterCorner* p = corners[i];
        const RasterCorner* t = corners[ch.top];
        if (p->y < t->y || (p->y == t->y && p->x < t->x)) ch.top = i;
        if (p->y > corners[ch.bottom]->y) ch.bottom = i;
    }
    ch.aStart = ch.top;
    ch.aEnd = Before(ch.top);
    ch.bStart = ch.top;
    ch.bEnd = After(ch.top);
    while (corners[ch.bStart]->y == corners[ch.bEnd]->y && After(ch.bEnd) != ch.top) {
        ch.bStart = ch.bEnd;
        ch.bEnd = After(ch.bEnd);
    }
    return ch;
}

// The edge state from start to end; a zero height counts as one row.
EdgeState Edge_From(const RasterCorner* const corners[3], const i32 u[3], const i32 v[3], i32 start,
                    i32 end) {
    i32 height = corners[end]->y - corners[start]->y;
    if (height == 0) height = 1;
    // Only x is scaled here, since u and v already arrive as 16.16 texels.
    return EdgeState{corners[start]->x * 65536,
                     Step_Over(i64{corners[end]->x - corners[start]->x} * 65536, height),
                     u[start],
                     Step_Over(i64{u[end]} - u[start], height),
                     v[start],
                     Step_Over(i64{v[end]} - v[start], height)};
}

void Draw_Row(i32 row, const EdgeState& a, const EdgeState& b) {
    const RasterViewport& vp = Raster_Viewport;
    i32 xa = a.x >> 16;
    i32 xb = b.x >> 16;
    i32 first, end, w;
    // Both branches need a strict difference, so w is at least 1 when the steps are divided by it.
    if (xb - xa > 0 && xb >= 0) {
        first = xa;
        end = xb;
        w = xb - xa;
    } else if (Raster_Double_Sided == 1 && xa > xb) {
        first = xb;
        end = xa;
        w = xa - xb;
    } else {
        return;
    }
    i32 u = a.u;
    i32 v = a.v;
    const i32 du = Step_Over(i64{b.u} - a.u, w);
    const i32 dv = Step_Over(i64{b.v} - a.v, w);
    // The texture moves on by the columns cut off: from -3 to a left bound of 0 it advances three
    // steps.
    if (first < vp.x0) {
        u = static_cast<i32>(u + i64{vp.x0 - first} * du);
        v = static_cast<i32>(v + i64{vp.x0 - first} * dv);
        first = vp.x0;
    }
    // The end column is left out, so faces sharing an edge do not both draw it: 10 to 14 covers
    // 10..13.
    const i32 last = (end < vp.x1 ? end : vp.x1) - 1;
    if (last < first) return;
    SpanParams& s = Span_Params;
    s.row = row;
    s.first = first;
    s.last = last;
    s.u = u;
    s.v = v;
    s.du = du;
    s.dv = dv;
    Raster_Span();
}

void Raster_Scan_Triangle(const RasterCorner* const corners[3], const i32 u[3], const i32 v[3]) {
    const RasterViewport& vp = Raster_Viewport;
    Chains ch = Raster_Find_Chains(corners);
    const i32 topY = corners[ch.top]->y;
    const i32 bottomY = corners[ch.bottom]->y;
    if (topY > vp.y1 || bottomY < vp.y0) return;
    const i32 stop = bottomY < Raster_Target.lastRow ? bottomY : Raster_Target.lastRow;
    const i32 hA = corners[ch.aEnd]->y - topY;
    const i32 hB = corners[ch.bEnd]->y - corners[ch.bStart]->y;
    // With the top at the leftmost corner, a flat first edge on chain A means the reverse winding
    // or no area.
    if ((hA == 0 || hB == 0) && Raster_Double_Sided != 1) return;
    EdgeState a = Edge_From(corners, u, v, ch.aStart, ch.aEnd);
    EdgeState b = Edge_From(corners, u, v, ch.bStart, ch.bEnd);
    for (i32 row = topY; row < stop; ++row) {
        // At most two moves: a chain has only two edges below the top.
        for (i32 moves = 0; moves < 2 && corners[ch.aEnd]->y == row; ++moves) {
            ch.aStart = ch.aEnd;
            ch.aEnd = Before(ch.aEnd);
            // Starting again from the corner drops the truncation error gathered along the
            // previous edge.
            a = Edge_From(corners, u, v, ch.aStart, ch.aEnd);
        }
        for (i32 moves = 0; moves < 2 && corners[ch.bEnd]->y == row; ++moves) {
            ch.bStart = ch.bEnd;
            ch.bEnd = After(ch.bEnd);
            b = Edge_From(corners, u, v, ch.bStart, ch.bEnd);
        }
        // Rows above the viewport are stepped but not drawn, so the edges are right when the first
        // visible row is reached.
        if (row >= vp.y0 && row <= vp.y1) Draw_Row(row, a, b);
        a.x += a.dx;
        a.u += a.du;
        a.v += a.dv;
        b.x += b.dx;
        b.u += b.du;
        b.v += b.dv;
    }
}

// A fraction limited to 0..cap, written back for the caller.
void Cap_Fraction(i32& value) {
    if (value >= 65536) value = RASTER_UV_CAP;
    if (value < 0) value = 0;
}

}  // namespace

void Raster_Draw_Triangle(const RasterCorner* a, const RasterCorner* b, const RasterCorner* c,
                          i32 u[3], i32 v[3]) {
    // The limiting comes before the corner check, so the caller's arrays change even when nothing
    // is drawn.
    for (i32 i = 0; i < 3; ++i) Cap_Fraction(u[i]);
    for (i32 i = 0; i < 3; ++i) Cap_Fraction(v[i]);
    if (!Raster_Corners_Fit(a, b, c)) return;
    const RasterCorner* const corners[3] = {a, b, c};
    const i32 L = Raster_Texture.log2Size;
    // For a 256-texel texture 65470 becomes texel 255.7, while an unlimited 65536 would give 256,
    // one past the last.
    const i32 texelU[3] = {u[0] << L, u[1] << L, u[2] << L};
    const i32 texelV[3] = {v[0] << L, v[1] << L, v[2] << L};
    Raster_Scan_Triangle(corners, texelU, texelV);
}
