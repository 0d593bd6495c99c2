/*
 * Finds where a worker should stand to build, starting from the effective area of the kind and the
 * side the worker comes from. The chosen corner is kept inside the map and then, for a given
 * worker, replaced by a free spot nearby. Ground movers search with their path rectangle, other
 * workers through map placement. When the search finds nothing, the corner itself is the answer.
 */
#include "units/build/build_position.h"

#include <algorithm>
#include <cstdio>

#include "core/defs/definitions.h"
#include "core/object/k2object.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "world/map/map.h"
#include "world/path/pick_dest.h"
#include "world/place/placement.h"

namespace {

constexpr i32 AREA_CALLER = 9525;
constexpr i32 GROUND_MOVER = 2;
constexpr i32 SPOT_RANGE = 70;
constexpr i32 CELL = 64;

}  // namespace

void GetBuildPosition(i16* out, i32 id, i32 px, i32 py, i32 pz, i32 wx, i32 wy, K2Object* worker) {
    Load_Definition(static_cast<u16>(id));
    u32 ul = 0, lr = 0;
    if (!GetEffectiveArea(id, AREA_CALLER, &ul, &lr)) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText,
                      "GetEffectiveArea Error in GetBuildPosition(%d)\n", id);
        System_Error_Msg(773636);
    }
    const i32 left = Packed_X(ul), top = Packed_Y(ul);
    const i32 right = Packed_X(lr), bottom = Packed_Y(lr);
    i32 x = px, y = py;
    // With the site at (1000, 800), the worker at (1200, 600) and an area from (-64, -64) to (63,
    // 63), right and top are taken: (1063, 736).
    if (px != wx && py != wy) {
        x = px + (px < wx ? right : left);
        y = py + (py > wy ? top : bottom);
    }
    if (CurrentMap) {
        x = std::clamp(x, 0, CurrentMap->terrainColumns * CELL - 1);
        y = std::clamp(y, 0, CurrentMap->objectRows * CELL - 1);
    }
    out[0] = static_cast<i16>(x);
    out[1] = static_cast<i16>(y);
    out[2] = static_cast<i16>(pz);
    if (!worker) return;
    // The worker must not block its own search; its earlier setting is put back at the end.
    const i32 noBlock = worker->GetNoBlock();
    worker->SetNoBlock(1);
    const ObjectDef* d = worker->GetDefinition();
    if (d && d->GetMovementKind() == GROUND_MOVER) {
        u32 wul = 0, wlr = 0;
        i16 at[3];
        worker->GetPosition(at);
        // The search takes the rectangle as offsets from the worker's position, not as map
        // coordinates.
        PickDestPoint spot{};
        if (worker->GetPathRect(&wul, &wlr) &&
            PickDest_FindFreeSpot(
                Pack_XY(x, y), Pack_XY(Packed_X(wul) - at[0], Packed_Y(wul) - at[1]),
                Pack_XY(Packed_X(wlr) - at[0], Packed_Y(wlr) - at[1]), &spot, SPOT_RANGE)) {
            out[0] = spot.x;
            out[1] = spot.y;
            out[2] = spot.z;
        }
    } else {
        MapPos spot{};
        if (Map_FindPlaceNearObject(Pack_XY(x, y), static_cast<i16>(pz), worker, &spot)) {
            out[0] = Packed_X(spot.xy);
            out[1] = Packed_Y(spot.xy);
            out[2] = spot.z;
        }
    }
    worker->SetNoBlock(noBlock);
}
