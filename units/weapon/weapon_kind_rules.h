// What the weapon kinds' steps share: the tests that make a kind rest, the
// turret's turn and the set-up of the bullet a kind launches.
#pragma once

#include "platform/types.h"
#include "units/weapon/weapon_internal.h"

class K2Object;
class ObjectDef;
class Weapon;

namespace weapon_kind {

using namespace weapon_detail;

// Stops the weapon (state 0) with the step's result.
i32 Halt(Weapon* weapon, i32 result);
// The ticks to the owner's next fire frame, else to its motion's end, else 2.
i32 Next_Fire_Interval(K2Object* owner);
// The weapon's firing effect on its owner.
void Show_Firing_Effect(i32 weaponId, K2Object* owner);

// Owner states that keep any weapon from firing, and the single-shot
// weapon's block.
bool Owner_Held(K2Object* owner, ObjectDef* weapon);
// The weapon cannot hit the target's kind (ground or air).
bool Misses_Kind(K2Object* owner, ObjectDef* weapon, K2Object* target);
// A weapon that hurts only enemies aimed at an ally.
bool Spares_Ally(K2Object* owner, ObjectDef* weapon, K2Object* target);
bool Is_Single_Shot(ObjectDef* weapon);

// In range: the state becomes 3, or 6 for a flying owner still on its way,
// which then waits the far interval; the owner's step runs on a change.
// True when the step ends here (returning 1).
bool Waits_In_Range(Weapon* weapon, K2Object* owner, i32 farInterval);

// The turn of a turret bone towards point p: the difference, normalised,
// between the bearing and the owner's heading plus the bone's angle.
float Turret_Turn(K2Object* owner, const i16* p, float turretAngle);

// A kind's bullet: owner and team, the owner's reference, the weapon id,
// the stat modifier and move order 3000 to point (z + 1) with the target's
// index, aimed at a live target unit; the shot period unless single-shot.
struct KindShot {
    K2Object* owner;
    ObjectDef* weapon;
    K2Object* target;
    const i16* point;
    i32 statModifier;
    i32 shotPeriod;
};
void Set_Up_Bullet(K2Object* bullet, const KindShot& shot);

// The point a kind shoots at: a target unit's next aim point, else the place.
void Shot_Point(K2Object* target, const i16* place, i16* out);

}  // namespace weapon_kind
