// Hero kinds, the display scale of each kind and the hero-mode gates.
#pragma once

#include "platform/types.h"

class K2Object;

constexpr i32 HERO_KIND_COUNT = 22;
extern const u16 HeroKinds[HERO_KIND_COUNT];

i32 IsHeroKind(i32 id);
i32 IsMagicHeroKind(i32 id);
// Sets both scales; returns whether the id is a hero kind.
i32 GetUnitScaleById(i32 id, float* scaleX, float* scaleY);
i32 IsHeroModeAvailable(i32 mode, K2Object* unit);

// The hero kinds that carry special items, by their index 1..12: the index
// of a definition (NO_HERO_KIND for none) and the definition of an index
// (0 for none).
i32 Hero_Kind_Table_Index(i32 id);
i32 GetHeroIdByKindIndex(i32 index);
