// The battle view's drawing lists: the objects to draw in depth order (each
// listed once through its drawing mark), the ground tiles, and the
// structures whose footprints go under the placement cursor.
#pragma once

#include <vector>

#include "platform/types.h"

class K2Object;

constexpr i32 DRAW_SORT_MAX = 4095;
constexpr i32 DRAW_FOOTPRINT_MAX = 100;
constexpr i32 DRAW_SORT_FULL_CODE = 23461423;

// The object's place in the drawing order before its height counts: larger
// layers are drawn later at the same height.
i32 GetDrawLayer(K2Object* object);
// The layer plus trunc((y + z) x 1.7173).
i32 Draw_Depth_Key(K2Object* object);
// Ascending by depth key, then by x: true when a is drawn before b.
bool CompareDrawOrder(K2Object* a, K2Object* b);

struct DrawLists {
    K2Object* sort[DRAW_SORT_MAX];
    i32 sortCount;
    // Ground tiles: a view of dense cells may hold any number of them, so
    // the list grows with the view (its room is kept between drawings).
    std::vector<K2Object*> tiles;
    K2Object* footprints[DRAW_FOOTPRINT_MAX];
    i32 footprintCount;
};
extern DrawLists Draw_Lists;

void Draw_Lists_Clear();
// Lists an object not yet listed and sets its mark; a list already full is
// fatal.
void Draw_List_Add(K2Object* object);
void Draw_List_Sort();
// A structure joins the footprint list while it has room.
void Draw_Footprint_Add(K2Object* object);
