// What the selection's operations share among themselves.
#pragma once

#include "core/instance/instance_table.h"
#include "platform/types.h"

class K2Object;

constexpr i32 UNSELECTABLE_ID = 1128;

// A unit or a turret structure: what joins a selection begun elsewhere.
bool Is_Mobile_Or_Turret(K2Object* object);
bool Not_Removed(K2Object* object);
// Not dormant, and not carried unless riding.
bool Is_Awake_And_Free(K2Object* object);
// The object's position lies in the battle view, edges included.
bool On_Screen(K2Object* object);
// Ids from 1560 up are selectable only in the three ranges of selectable kinds.
bool Selectable_Id(i32 id);
// Scrolls the view so that the mean position of the selection is its centre.
void Centre_On_Selection();

// Visits the instance table in index order, over as many objects as it
// holds, until visit answers false.
template <class Visit>
void For_Each_Instance(Visit visit) {
    if (!InstTbl) return;
    for (i32 i = 0, seen = 0; i < _gMaxInstances && seen < _InstCount; ++i) {
        K2Object* object = InstTbl[i];
        if (!object) continue;
        ++seen;
        if (!visit(object)) return;
    }
}
