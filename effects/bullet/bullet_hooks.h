// What a bullet calls of the game's light table, which comes later: a light
// entry attached to a bullet follows it and goes with it. Empty, no entry
// moves or is freed and the map's lighting is never redone.
#pragma once

#include "platform/types.h"

struct BulletHooks {
    void (*moveLight)(i32 entry, u32 xy, i32 z, i32 radius) = nullptr;
    void (*freeLight)(i32 entry) = nullptr;
    // Tells the map that its lighting changed.
    void (*lightingChanged)() = nullptr;
};
extern BulletHooks Bullet_Hooks;
