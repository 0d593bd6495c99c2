// The glowing band along the blade of a charged special hero weapon, drawn
// over the weapon's model where a hero carries it or where it lies.
#pragma once

#include "platform/types.h"

class Shape;

// The blade points of the six special weapons (packed x|y in the weapon's
// model space and a height) and the band's width, the base size x 2 x
// scale. 1 for those weapons; 0 for any other id, which gets the origin
// twice and the base size.
i32 GetSpecialWeaponGlowPoints(i32 weaponId, u32* firstXY, i32* firstZ, u32* secondXY, i32* secondZ,
                               i32* width, float scale);

// The band between both blade points projected through the posed shape's
// point node `point` (the hold nodes of a carrier's model lead to the held
// weapon), at the packed screen point and depth z, textured with the glow
// image. Nothing for other weapons, or while the software driver draws.
void DrawWeaponEffect(i32 weaponId, Shape* shape, i32 point, u32 screenXY, i32 z);

// The band's half-width at a game tick: a triangle wave of period width / 2
// over tick / 3, from -width / 8 up to width / 8.
float Weapon_Glow_Half_Width(i32 width, u32 tick);
