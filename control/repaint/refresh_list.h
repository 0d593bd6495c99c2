// A list of screen rectangles to repaint: fixed entries merged on insertion
// so that the list stays short, and the bounding box of all of them.
#pragma once

#include "engine/base/rect.h"

constexpr i32 MAX_REFRESH_REGION = 300;

// The box of an empty list is inverted, so that the first addition makes it
// the added rectangle.
constexpr u32 EMPTY_BOX_MIN = Pack_Point(0x7FFF, 0x7FFF);
constexpr u32 EMPTY_BOX_MAX = Pack_Point(0, 0);

struct RefreshRect {
    u32 topLeft = 0;
    u32 bottomRight = 0;
    i32 merged = 0;  // set only while an addition absorbs the entry
};

struct RefreshList {
    RefreshRect entries[MAX_REFRESH_REGION];
    i32 count = 0;
    u32 boxMin = EMPTY_BOX_MIN;
    u32 boxMax = EMPTY_BOX_MAX;

    // Count 0 and the inverted box.
    void Empty();
    // Adds the rectangle, absorbing every live entry it overlaps as it grows
    // on one walk through the list; entries passed before it grew stay. A
    // list of 299 entries or more before the addition is fatal.
    void Add(u32 topLeft, u32 bottomRight);
};

// Adds every entry of source, in order, to destination, then makes the
// destination's box the union of both boxes.
void MergeRefreshLists(RefreshList* destination, const RefreshList* source);
