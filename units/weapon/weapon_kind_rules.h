// What the weapon kinds' steps share: the tests that make a kind rest, the
// turret's turn and the set-up of the bullet a kind launches.
#pragma once

#include "platform/types.h"

class K2Object;
class ObjectDef;
class Weapon;

namespace weapon_kind {

constexpr float HALF_PI = 1.57079632679489661923f;
constexpr float PI_F = 3.14159265358979323846f;

// Status bits of the owner: mask 1, mask 2.
constexpr i32 M1_SINGLE_SHOT_BLOCK = 0x10;
constexpr i32 M1_HELD = 0x800000 | 0x20;
constexpr i32 M2_HELD = 0x80 | 0x1000;
constexpr i32 M2_AIR_STRIKE = 0x2;
constexpr i32 M2_AIRBORNE = 0x10000;

// The relation mask that spares allies; fire flags of a weapon centred on
// its owner; the order a bullet flies by; the owner's reference per bullet.
constexpr i32 ONLY_ENEMIES = 1;
constexpr i32 SELF_CENTRED = 256;
constexpr i32 ORDER_MOVE = 3000;
constexpr u32 REF_BULLET = 99990004;

// Stops the weapon (state 0) with the step's result.
i32 Halt(Weapon* weapon, i32 result);
bool Flies(K2Object* o);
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
