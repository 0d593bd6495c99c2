// One unit's share of the breath pass, every 30 ticks: a ground unit on a
// raised-tile cell wears down after 60 passes there; elsewhere MP comes back
// each pass and HP every second pass, by kind, tribe and hero mode.
//
// The counter of passes is the unit record's 16-bit hero counter: the one
// saved 16-bit counter the record has, so a loaded battle breathes on in
// step with the one that was saved.
#include "core/defs/object_def.h"
#include "core/tables/game_tables.h"
#include "units/unit/hero_kinds.h"
#include "units/unit/unit.h"
#include "world/map/map.h"

namespace {

constexpr u32 BREATH_HIDDEN = 0x2;           // mask 1
constexpr u32 BREATH_HIDING_HELD = 0x40000;  // mask 2
constexpr u32 BREATH_AIRBORNE = 0x10000;     // mask 2
constexpr u16 PASSES_BEFORE_HURT = 60;
constexpr u16 PASSES_PER_HEAL = 2;
constexpr i32 HERO_RESTING_MODE = 3;
constexpr i32 REGENERATING_CLASSES = 0x34;
constexpr i32 FAST_TRIBE = 1;

// Hero modes that spend MP instead of gaining it.
bool Mode_Drains(i32 mode) {
    return mode == 1 || mode == 4 || mode == 5 || mode == 7;
}

bool Loaded_Part_Kind(i32 kind) {
    return kind == 1140 || kind == 1141;
}

}  // namespace

bool Unit::Breathe() {
    const i32 kind = ID();
    if (CurrentMap && CurrentMap->CellHasRaisedTile(x / 64, y / 32) && GetLayer() == 0) {
        ++heroCounter;
        if (heroCounter <= PASSES_BEFORE_HURT) return false;
        heroCounter = PASSES_BEFORE_HURT;
        return true;
    }
    ++heroCounter;
    if (mp >= 0) {
        const bool hero = IsHero() != 0;
        const bool hidden = (effects1 & BREATH_HIDDEN) && !(effects2 & BREATH_HIDING_HELD);
        const bool blocked =
            hidden || (effects2 & BREATH_AIRBORNE) || (hero && Mode_Drains(heroMode));
        if (!blocked) {
            if (hero && heroMode == HERO_RESTING_MODE)
                ChangeMP(IsMagicHeroKind(kind) ? 8 : 3, 1);
            else if (GetMaxMP() > 0)
                ChangeMP(GetTribeById(kind) == FAST_TRIBE ? 2 : 1, 1);
        }
        if (heroCounter >= PASSES_PER_HEAL) {
            if (hero)
                ChangeHP(IsMagicHeroKind(kind) ? 3 : 4);
            else if (definition && (definition->GetFlags() & REGENERATING_CLASSES))
                ChangeHP(GetTribeById(kind) == FAST_TRIBE ? 1 : 2);
            heroCounter = 0;
        }
    }
    if (Loaded_Part_Kind(kind) && loaded) ChangeHP(2);
    return false;
}
