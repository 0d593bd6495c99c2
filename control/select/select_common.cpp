/*
 * Answers the yes-or-no questions that the selection code asks of an object before taking it, and
 * scrolls the view to the selection's mean position.
 */
#include "control/select/select_internal.h"
#include "control/select/unit_control.h"
#include "core/object/k2object.h"
#include "world/map/map.h"

bool Is_Mobile_Or_Turret(K2Object* object) {
    return !object->IsStructure() || object->IsTurretKind();
}

bool Not_Removed(K2Object* object) {
    return object->GetLifeState() != 1;
}

bool Is_Awake_And_Free(K2Object* object) {
    return !object->IsDormant() && (!object->IsLoaded() || object->IsRiding());
}

bool On_Screen(K2Object* object) {
    const Map* m = CurrentMap;
    if (!m) return false;
    i16 p[3];
    object->GetPosition(p);
    return p[0] >= m->viewLeft && p[0] <= m->viewRight && p[1] >= m->viewTop &&
           p[1] <= m->viewBottom;
}

bool Selectable_Id(i32 id) {
    // Refused are 1560, 1573 to 1700, 1712 to 1800 and everything above 1811. UNSELECTABLE_ID
    // (1128) passes here, so callers test it separately.
    return id < 1560 || (id >= 1561 && id <= 1572) || (id >= 1701 && id <= 1711) ||
           (id >= 1801 && id <= 1811);
}

void Centre_On_Selection() {
    i32 sumX = 0;
    i32 sumY = 0;
    i32 n = 0;
    for (K2Object* object : Unit_Control.selected) {
        if (!object) continue;
        i16 p[3];
        object->GetPosition(p);
        sumX += p[0];
        sumY += p[1];
        ++n;
    }
    // With nothing selected the view stays put, which also avoids dividing by zero.
    if (n > 0) Map_CenterViewOn(Pack_XY(sumX / n, sumY / n));
}
