// The minimap's part of a saved game's map block. The minimap is this
// machine's interface: every field is left out of a digest. A load reads
// into a copy and checks it against the minimap the map was rebuilt with,
// so a damaged block fails the load instead of stopping a later update.
#include "control/minimap/minimap.h"
#include "core/save/save_load_manager.h"

namespace {

struct MiniMapSaved {
    u32 corners[2] = {0, 0};
    u8 halfScale = 0;
    u32 frameUL = 0;
    u32 frameLR = 0;
    i32 frameWidth = 0;
    i32 frameHeight = 0;
    i32 offsetX = 0;
    i32 offsetY = 0;
    u8 captured = 0;
    u8 scrollPending = 0;
    u32 pendingPoint = 0;
    u32 unexploredWord = 0;
};

i32 Transfer(SaveLoadManager* s, MiniMapSaved* v) {
    return s->SLLook(&v->corners[0], 4) && s->SLLook(&v->corners[1], 4) &&
           s->SLLook(&v->halfScale, 1) && s->SLLook(&v->frameUL, 4) && s->SLLook(&v->frameLR, 4) &&
           s->SLLook(&v->frameWidth, 4) && s->SLLook(&v->frameHeight, 4) &&
           s->SLLook(&v->offsetX, 4) && s->SLLook(&v->offsetY, 4) && s->SLLook(&v->captured, 1) &&
           s->SLLook(&v->scrollPending, 1) && s->SLLook(&v->pendingPoint, 4) &&
           s->SLLook(&v->unexploredWord, 4);
}

bool Within(i32 v, i32 lo, i32 hi) {
    return v >= lo && v <= hi;
}

// The saved frame's size matches its corners, the flags are flags, and the
// scale and placement are the ones this map's minimap has (an update at
// another scale would read outside the fog).
bool Plausible(const MiniMapSaved& v, const MiniMap& m) {
    const i32 l = Packed_X(v.frameUL), t = Packed_Y(v.frameUL);
    const i32 r = Packed_X(v.frameLR), b = Packed_Y(v.frameLR);
    return v.halfScale == m.halfScale && v.corners[0] == m.corners[0] &&
           v.corners[1] == m.corners[1] && v.offsetX == m.offsetX && v.offsetY == m.offsetY &&
           v.captured <= 1 && v.scrollPending <= 1 && Within(v.frameWidth, 0, MINIMAP_BOX) &&
           Within(v.frameHeight, 0, MINIMAP_BOX) && r - l + 1 == v.frameWidth &&
           b - t + 1 == v.frameHeight;
}

// Whether the saved frame lies in the box of the screen layout now in use.
bool In_Box(const MiniMapSaved& v) {
    const i32 l = Packed_X(v.frameUL), t = Packed_Y(v.frameUL);
    const i32 r = Packed_X(v.frameLR), b = Packed_Y(v.frameLR);
    return Within(l, MiniMap_BoxLeft, MiniMap_BoxRight + 1) &&
           Within(t, MiniMap_BoxTop, MiniMap_BoxBottom + 1) &&
           Within(r, MiniMap_BoxLeft - 1, MiniMap_BoxRight) &&
           Within(b, MiniMap_BoxTop - 1, MiniMap_BoxBottom);
}

}  // namespace

i32 MiniMap::SL(SaveLoadManager* s) {
    MiniMapSaved v;
    if (!s->IsLoading()) {
        v.corners[0] = corners[0];
        v.corners[1] = corners[1];
        v.halfScale = halfScale;
        v.frameUL = Pack_XY(frameLeft, frameTop);
        v.frameLR = Pack_XY(frameRight, frameBottom);
        v.frameWidth = frameWidth;
        v.frameHeight = frameHeight;
        v.offsetX = offsetX;
        v.offsetY = offsetY;
        v.captured = captured;
        v.scrollPending = scrollPending;
        v.pendingPoint = pendingPoint;
        v.unexploredWord = MiniMap_UnexploredWord;
        return Transfer(s, &v);
    }
    if (!Transfer(s, &v)) return 0;
    if (s->IsDigest()) return 1;
    if (!Plausible(v, *this)) return 0;
    frameLeft = Packed_X(v.frameUL);
    frameTop = Packed_Y(v.frameUL);
    frameRight = Packed_X(v.frameLR);
    frameBottom = Packed_Y(v.frameLR);
    frameWidth = v.frameWidth;
    frameHeight = v.frameHeight;
    captured = v.captured;
    scrollPending = v.scrollPending;
    pendingPoint = v.pendingPoint;
    MiniMap_UnexploredWord = v.unexploredWord;
    Layout();
    // A game saved on a screen of another size placed its frame in that
    // screen's box: the frame is made again from the loaded view here.
    if (!In_Box(v)) UpdateViewFrame();
    return 1;
}
