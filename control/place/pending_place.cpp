/*
 * Supplies do-nothing versions of the placement functions and of Place_Cursor, which are also
 * defined in the working sources, so a program links one set or the other.
 */
#include "control/place/build_orders.h"
#include "control/place/place_cursor.h"

PlaceCursor Place_Cursor;

void PlaceCursor::SetOwner(i32, i32) {}
void PlaceCursor::Update() {}
i32 PlaceCursor::TestPlacement(u32) {
    return 0;
}
i32 PlaceCursor::Draw(u32, u32, u32) {
    return 1;
}
void PlaceCursor::Clear() {
    builder = -1;
    active = 0;
}
i32 PlaceCursor::SL(SaveLoadManager*) {
    return 1;
}
i32 GetBlockOutline(const u8*, u32, u32, u8*, i32, u8*, i32) {
    return 0;
}
void DrawObjectFootprint(K2Object*, u32) {}

void StartStructurePlacement(i32, i32) {}
void EndBuildRangeDisplay(i32) {}
void CancelPlacementFor(i32) {}
i32 UpdatePlacementCursor() {
    return 0;
}
// Returning 1 reports the placement as over, so a caller does not wait for a click.
i32 DoBuildStruct() {
    return 1;
}
i32 IsPlayerBuildSite(i32, i32, i32, u32, K2Object**) {
    return 0;
}
i32 IsValidBuildSite(i32, u32, K2Object**, i32, K2Object**, i32, K2Object**, i32, K2Object**) {
    return 0;
}
