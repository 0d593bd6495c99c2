// What placing and moving a unit calls of the code above the units: the
// teams' purse and lists, the fog, effects, sounds and hiding. Empty, every
// team can pay and has no building centre, every point is in sight, nothing
// is shown or heard and nothing hides. The local selection is reached
// through the unit hooks.
#pragma once

#include "platform/types.h"

class K2Object;
class Unit;
struct SFXDef;

struct UnitPlaceHooks {
    // Teams, by team index.
    i32 (*hasResources)(i32 team, i32 ki, i32 ore, i32 food) = nullptr;
    void (*spendResources)(i32 team, i32 ki, i32 ore, i32 food) = nullptr;
    void (*addBuiltStats)(i32 team, K2Object* structure) = nullptr;
    // The team's live building-range centre nearest to the point, or null.
    K2Object* (*findNearestBuildCenter)(i32 team, u32 xy, i32 z) = nullptr;
    void (*addConstruction)(i32 team, K2Object* structure) = nullptr;
    void (*removeConstruction)(i32 team, K2Object* structure) = nullptr;

    // Fog: stamps a unit's sight at a point into the local fog; wakes the
    // dormant units in a unit's sight alike on every machine; whether a
    // point is in sight.
    void (*fogMarkSight)(u32 xy, i32 radiusIndex) = nullptr;
    void (*wakeInSight)(K2Object* unit, u32 xy, i32 radiusIndex) = nullptr;
    i32 (*fogIsVisible)(u32 xy) = nullptr;

    // Effects and sounds on a unit.
    void (*createSFX)(const SFXDef* effect, K2Object* owner) = nullptr;
    void (*createSFXTimed)(const SFXDef* effect, K2Object* owner, i32 delay) = nullptr;
    // An effect at a map point (packed x, y) and height, owned by no unit.
    void (*createSFXAt)(const SFXDef* effect, u32 xy, i32 z) = nullptr;
    // A finished structure's overlay picture: 0 when the image cannot be
    // made (one that cannot start is dropped by the effect code).
    i32 (*startStructOverlay)(K2Object* structure, i32 image) = nullptr;
    void (*playUnitSound)(i32 sound, K2Object* unit) = nullptr;

    // Hiding: duration in ticks and the hide's own flag; 1 started, 0 refused.
    i32 (*startCloak)(Unit* unit, i32 duration, i32 flag) = nullptr;
};
extern UnitPlaceHooks Unit_Place_Hooks;

// Points the order code's motion refresh and the game reset's construction
// list hook at the unit's own operations.
void Install_Unit_Place_Hooks();
