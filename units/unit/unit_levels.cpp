// Kills, experience and hero levels, and the maximum HP and MP of a unit.
#include <algorithm>

#include "core/defs/object_def.h"
#include "core/shell/game_players.h"
#include "core/tables/sfx_tables.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"

namespace {

constexpr i32 KIND_GROWING = 1114;  // grows in size and HP with its victims
constexpr i32 KIND_COUNTS_ONLY = 1117;
constexpr i32 KIND_CHARGER = 1106;    // collects a charge from its kills
constexpr i32 KIND_COPY_BASE = 1052;  // answers from its base definition
constexpr i32 CHARGE_BULLET = 3106;
constexpr i32 CHARGE_RUNNING = 0x20000000;
constexpr double GROWTH_PER_POINT = 0.0005;
// Growth reaches this at 4000 points. It is tested before a kill's gain is added, so the last kill
// that enlarges the unit may pass it.
constexpr double GROWTH_LIMIT = 3.0;
constexpr double LEVEL_STEP = 0.1;
constexpr i32 MAX_VITAL = 32767;

// Counters of the record saturate: a long game must not wrap them to 0.
u16 Add_Saturated(u16 value, i32 amount) {
    return static_cast<u16>(std::clamp(static_cast<i32>(value) + amount, 0, 0xFFFF));
}

i32 Cost_Sum(K2Object* victim) {
    ObjectDef* d = victim ? victim->GetDefinition() : nullptr;
    return d ? d->GetKiCost() + d->GetOreCost() + d->GetFoodCost() : 0;
}

double Growth(i32 experience) {
    return experience * GROWTH_PER_POINT + 1.0;
}

// Level n needs 250 x n x (n + 1) experience points.
i32 Level_Threshold(i32 n) {
    return 250 * n * (n + 1);
}

// The level the experience reaches, scanning up from the current one;
// levels never go down.
i32 Level_For(i32 level, i32 maxLevel, i32 experience) {
    // One gain can cross several levels: from level 1 with 3200 points and a maximum of 10, only j
    // = 2 matches (3000 <= 3200 < 5000), which gives level 3.
    i32 reached = level;
    for (i32 j = level; j < maxLevel; ++j)
        if (Level_Threshold(j + 1) <= experience && experience < Level_Threshold(j + 2))
            reached = j + 1;
    return reached;
}

// Each level adds a tenth of the base and the fraction is dropped: 400 at level 5 gives 600.
i32 Scaled_By_Level(i32 maximum, i32 level) {
    return static_cast<i32>(maximum * (level * LEVEL_STEP + 1.0));
}

// The level-up sound and effect of the hero's family.
void Show_Level_Up(K2Object* hero) {
    const i32 kind = hero->ID();
    i32 sound = 406, effect = 6;
    if (kind >= 1027 && kind <= 1045) {
        sound = 404;
        effect = 4;
    } else if (kind >= 1003 && kind <= 1018) {
        sound = 405;
        effect = 5;
    }
    const UnitPlaceHooks& h = Unit_Place_Hooks;
    if (h.createSFX) h.createSFX(GetSFXDefByCode(effect), hero);
    if (h.playUnitSound) h.playUnitSound(sound, hero);
}

}  // namespace

// Counts the kill, then turns the victim's summed cost into experience for the growing kind and
// for heroes. Kind 1117 leaves after the count and the team record, without experience or a panel
// event.
void Unit::AddKill(K2Object* victim, i32 amount) {
    kills = Add_Saturated(kills, 1);
    if (Unit_Hooks.recordKill) Unit_Hooks.recordKill(this, victim);
    const i32 kind = ID();
    if (kind == KIND_COUNTS_ONLY) return;

    const i32 gain = Cost_Sum(victim);
    if (kind == KIND_GROWING) {
        const double before = Growth(experience);
        experience = Add_Saturated(experience, gain);
        if (before < GROWTH_LIMIT) {
            // The ratio is applied to the present scale, so it must cover only this kill's growth:
            // going from 1000 to 1200 points gives 1.6 / 1.5, about 1.067.
            const double ratio = Growth(experience) / before;
            SetScale(static_cast<float>(GetScaleX() * ratio),
                     static_cast<float>(GetScaleY() * ratio));
        }
        // The experience is already raised here, so GetMaxHP returns the enlarged maximum.
        ChangeHP(GetMaxHP());
    }

    bool levelChanged = false;
    if (IsHero()) {
        experience = Add_Saturated(experience, gain);
        if (!IsStructure() && level < maxLevel) {
            const i32 reached = Level_For(level, maxLevel, experience);
            levelChanged = reached != level;
            level = static_cast<u8>(reached);
        }
        // Only the level landed on counts, so a jump from 2 to 4 refills nothing and shows no
        // effect.
        if (levelChanged && (level == 3 || level == 6 || level == 9)) {
            // The values are stored in 16 bits, so the clamp before the cast keeps a large maximum
            // from wrapping negative.
            hp = static_cast<i16>(std::clamp(GetMaxHP(), 0, MAX_VITAL));
            mp = static_cast<i16>(std::clamp(GetMaxMP(), 0, MAX_VITAL));
            Show_Level_Up(this);
        }
    }

    bool counterGrew = false;
    if (kind == KIND_CHARGER && !TestEffect(CHARGE_RUNNING, 0)) {
        K2Object* weapon = GetCurrentWeapon();
        ObjectDef* d = weapon ? weapon->GetDefinition() : nullptr;
        if (d && d->GetBulletId() == CHARGE_BULLET) {
            panelCounter = Add_Saturated(panelCounter, amount);
            counterGrew = true;
        }
    }

    if (markerShown && Unit_Hooks.panelEvent)
        Unit_Hooks.panelEvent(levelChanged || counterGrew ? PANEL_UNIT_CHANGED : PANEL_UNIT_KILLS);
}

// The first matching case wins: copied kind 1052, growing kind, level, then plain. The level case
// leaves out the team bonus. For the growing kind, a base of 200 with 1000 points gives 100 + 200
// plus the bonus.
i32 Unit::GetMaxHP() {
    if (!definition) return 1;
    const i32 bonus =
        team < MAX_TEAMS && Unit_Hooks.hitPointUpgrade ? Unit_Hooks.hitPointUpgrade(team, ID()) : 0;
    const i32 base = definition->GetMaxHP();
    i32 result;
    if (kindCopy == KIND_COPY_BASE && baseDefinition)
        result = baseDefinition->GetMaxHP() + bonus;
    else if (ID() == KIND_GROWING)
        result = static_cast<i32>(base * experience * GROWTH_PER_POINT) + base + bonus;
    else if (level != 0)
        result = Scaled_By_Level(base, level);
    else
        result = base + bonus;
    // A factor of 0 leaves the result as it is; any other is applied last, so it also scales a
    // bonus already added.
    if (maxHPFactor != 0.0f) result = static_cast<i32>(static_cast<float>(result) * maxHPFactor);
    return result;
}

i32 Unit::GetMaxMP() {
    if (!definition) return 1;
    const i32 bonus =
        team < MAX_TEAMS && Unit_Hooks.manaUpgrade ? Unit_Hooks.manaUpgrade(team, ID()) : 0;
    // The level is tested before the copied kind, the reverse of GetMaxHP, so a unit with a level
    // scales its own definition's MP and gets no bonus.
    if (level != 0) return Scaled_By_Level(definition->GetMaxMP(), level);
    if (kindCopy == KIND_COPY_BASE && baseDefinition) return baseDefinition->GetMaxMP() + bonus;
    return definition->GetMaxMP() + bonus;
}
