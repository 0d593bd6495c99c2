// The light, fade and flicker effects as the rest of the game reaches them:
// their starters, the loader's factory, the light table's place in the save
// game and the frame, and their part of the battle's state digest.
#pragma once

#include "effects/light/light_table.h"
#include "effects/light/sfx_fade.h"
#include "effects/light/sfx_flicker.h"
#include "effects/light/sfx_light.h"

struct StateHash;

// The empty object of kind 6 SFXLight, 7 SFXFadeIn, 8 SFXFadeOut or 9
// SFXFlicker for the loader to fill; any other kind is fatal.
K2Object* MakeSFX(u16 id, i32 kind);

// Jobs 3200 to 3203, the factory, the light table's save and reset, the
// frame's point lights and the row kinds' starters.
void Install_Light_Effects();

// The light table and every live light, fade and flicker as they save.
void Hash_Light_Effects(StateHash& h);
