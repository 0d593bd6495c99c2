// The mission script's view and marker calls.
#include "ai/trigger/mission_script.h"
#include "core/object/k2object.h"
#include "effects/marker/marker_fximg.h"
#include "world/map/map.h"

i32 ViewCenterOnPoint(i32 x, i32 y) {
    Map_CenterViewOn(Pack_XY(x, y));
    return 1;
}

i32 MarkerCreateInRect(u32 corner1, u32 corner2, i32 shown) {
    // The marker code's own result is passed on, whereas ViewCenterOnPoint returns 1 whatever
    // happens. Both corners go through unchanged, with no middle taken.
    return Marker_CreateAt(corner1, corner2, shown);
}

i32 MarkerRemoveInRect(u32 corner1, u32 corner2) {
    return Marker_RemoveAt(corner1, corner2);
}
