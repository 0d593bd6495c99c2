// What a unit's drawing calls of the libraries above it: the glow of a
// charged special weapon. Empty, no glow is drawn.
#pragma once

#include "platform/types.h"

class Shape;

struct UnitDrawHooks {
    // Glows at the points of point set 2 or 3 of the posed shape, the unit
    // standing at the packed screen point and height z.
    void (*drawWeaponEffect)(i32 weaponId, Shape* shape, i32 pointSet, u32 screenXY,
                             i32 z) = nullptr;
};
extern UnitDrawHooks Unit_Draw_Hooks;

// How the local player stands to a team: its own, an ally or another.
enum class DrawRelation { OWN, ALLY, OTHER };
DrawRelation Relation_To_Local(i32 team);
// 1 when the local player only watches the battle.
i32 Local_Is_Observer();
