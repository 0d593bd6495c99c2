/*
 * Collects rectangles to repaint, folding those a new one overlaps into it, and keeps a bounding
 * box that only grows until Empty(). Merging two lists goes through the same Add(), so the
 * source's entries are folded too.
 */
#include "control/repaint/refresh_list.h"

#include "engine/base/game_services.h"

namespace {
constexpr i32 REFRESH_LIST_FULL = 38371;
}  // namespace

void RefreshList::Empty() {
    count = 0;
    boxMin = EMPTY_BOX_MIN;
    boxMax = EMPTY_BOX_MAX;
}

void RefreshList::Add(u32 topLeft, u32 bottomRight) {
    for (i32 i = 0; i < count; ++i) {
        RefreshRect& e = entries[i];
        if (e.merged || !Rect_Overlap(e.topLeft, e.bottomRight, topLeft, bottomRight)) continue;
        e.merged = 1;
        // The incoming rectangle itself grows: (5,5)-(22,8) absorbs (0,0)-(10,10), becomes
        // (0,0)-(22,10), and so also reaches a later entry (20,0)-(30,10).
        Rect_Union(e.topLeft, e.bottomRight, topLeft, bottomRight, &topLeft, &bottomRight);
    }
    // Absorbed entries still count here: they leave only after the append.
    if (count >= MAX_REFRESH_REGION - 1)
        Report_System_Error(REFRESH_LIST_FULL, "Increase MAX_REFRESH_REGION(%d), regionCount(%d)\n",
                            MAX_REFRESH_REGION, count);
    entries[count++] = RefreshRect{topLeft, bottomRight, 0};
    Rect_Union(boxMin, boxMax, topLeft, bottomRight, &boxMin, &boxMax);
    // Survivors slide down in order; kept never passes i, so no entry is overwritten before it is
    // read.
    i32 kept = 0;
    for (i32 i = 0; i < count; ++i)
        if (!entries[i].merged) entries[kept++] = entries[i];
    count = kept;
}

void MergeRefreshLists(RefreshList* destination, const RefreshList* source) {
    for (i32 i = 0; i < source->count; ++i)
        destination->Add(source->entries[i].topLeft, source->entries[i].bottomRight);
    Rect_Union(destination->boxMin, destination->boxMax, source->boxMin, source->boxMax,
               &destination->boxMin, &destination->boxMax);
}
