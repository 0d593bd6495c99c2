// What an area impact calls of the code above the map: the teams' purse,
// the death effects and sounds, and the killed unit's motion. Empty, no
// team is paid, nothing is shown or heard and no unit has a falling body.
#pragma once

#include "platform/types.h"

class K2Object;
struct SFXDef;

struct ImpactHooks {
    void (*addResources)(i32 team, i32 ki, i32 ore, i32 food) = nullptr;
    // 1 when the unit's motion has a shape at (action, minor, frame).
    i32 (*motionHasShape)(K2Object* unit, i32 action, i32 minor, i32 frame) = nullptr;
    // The dead unit's falling body, started at its position with the action
    // (1 or 4).
    void (*startFallingBody)(K2Object* unit, i32 action) = nullptr;
    void (*createSFXAt)(const SFXDef* effect, i32 x, i32 y, i32 z) = nullptr;
    // The same, its first row waiting the first delay when it is below 100.
    void (*createSFXAtTimed)(const SFXDef* effect, u32 xy, i32 z, i32 firstDelay) = nullptr;
    // The unit's death sound at its position.
    void (*playDeathSound)(K2Object* unit) = nullptr;
};
extern ImpactHooks Impact_Hooks;
