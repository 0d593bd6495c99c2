// The free-spot searches: a spot near a point where a footprint fits, and
// the same for an object standing on the map.
#include "world/path/path_map.h"
#include "world/path/pick_dest_flood.h"

// Finds a spot for a footprint by flooding outward from a centre and trying five nudged points at
// each entry. The footprint is a pair of corner offsets, added to the point being tried.
// PickDest_NearObject derives them from an object and hands over to PickDest_FindFreeSpot, which
// writes out only on success.
static constexpr i32 FREE_SPOT_FATAL = 237267;

// Whether the footprint fits with its spot at p, on the map.
static i32 Fits(u32 p, u32 upperLeft, u32 lowerRight) {
    return PickDest_OnMap(p) &&
           Path_Map->IsRectFree(PickDest_Add(upperLeft, p), PickDest_Add(lowerRight, p), nullptr);
}

i32 PickDest_FindFreeSpot(u32 centre, u32 upperLeft, u32 lowerRight, PickDestPoint* out,
                          i32 range) {
    if (!out || !PickDest_HaveMap()) return 0;
    const PickDestBox box = PickDest_Box(Packed_X(centre), Packed_Y(centre), range);
    PickDest_Flags.Init(centre, range);
    u32 start = centre;
    // From an occupied centre, a first flood crosses blocked cells too and stops at the first free
    // one. The second flood then passes only through free cells.
    if (!PickDest_CellFree(centre, 0)) {
        const auto free = [](u32 s) { return PickDest_CellFree(s, 0); };
        if (!PickDest_FirstFrom(centre, box, range, FREE_SPOT_FATAL, &start, free)) return 0;
        // The first flood's marks would otherwise close those cells to the second.
        PickDest_Flags.Init(centre, range);
    }
    PickDest_Start(start);
    u32 candidate = 0;
    i32 found = 0;
    const i32 result = PickDest_Flood(
        [&](u32 s) {
            for (u32 nudge : PickDest_FreeNudges) {
                const u32 p = PickDest_Add(s, nudge);
                if (Fits(p, upperLeft, lowerRight)) {
                    candidate = p;
                    found = 1;
                    break;
                }
            }
            PickDest_PushNeighbours(s, box, PICKDEST_FREE_CELL, range, FREE_SPOT_FATAL);
            // Returning 0 lets the generation finish, so its last fitting entry wins.
            return 0;
        },
        [&] { return found; });
    if (!result) return 0;
    PickDest_WriteSpot(candidate, out);
    return 1;
}

i32 PickDest_NearObject(u32 centre, K2Object* object, PickDestPoint* out, i32 range) {
    if (!object) return 0;
    u32 upperLeft = 0;
    u32 lowerRight = 0;
    if (!PickDest_ObjectFootprint(object, &upperLeft, &lowerRight)) return 0;
    const i32 noBlock = object->GetNoBlock();
    // Raised only for the search, so that the object does not block its own spot. A return added
    // before the restore would leave it raised.
    object->SetNoBlock(1);
    const i32 result = PickDest_FindFreeSpot(centre, upperLeft, lowerRight, out, range);
    object->SetNoBlock(noBlock);
    return result;
}
