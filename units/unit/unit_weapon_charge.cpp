// The charges of a hero's weapon in hand: hiding, speed, the maximum hit
// points and the range, put on when the weapon comes into slot 0 and taken
// off when it leaves. Hit points are never raised by a charge, only cut to
// the new maximum.
#include <algorithm>

#include "units/unit/hero_kinds.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_place_hooks.h"

namespace {

constexpr i32 CHARGE_RANGE = 0x20;
constexpr i32 CHARGE_SLOW = 0x400;
constexpr u32 EFFECT1_HIDDEN = 0x2;
constexpr u32 EFFECT2_HIDDEN_CHARGE = 0x40000;

enum class Field { Speed, MaxHP, Range };

// One charge that scales a multiplier: the factor on and the factor off.
struct ScaleCharge {
    i32 flag;
    Field field;
    float on;
    float off;
};

constexpr ScaleCharge SCALE_CHARGES[] = {
    {CHARGE_FAST, Field::Speed, 3.0f, 0.33333334f},  {CHARGE_SLOW, Field::Speed, 0.5f, 2.0f},
    {0x800, Field::MaxHP, 0.7f, 1.4285715f},         {0x2000, Field::MaxHP, 4.0f, 0.25f},
    {0x4000, Field::MaxHP, 3.0f, 0.33333334f},       {0x20000, Field::MaxHP, 6.0f, 0.16666667f},
    {CHARGE_RANGE, Field::Range, 3.0f, 0.33333334f},
};

}  // namespace

i32 Unit::ApplyWeaponCharge(i32 flags) {
    if (!IsHero()) return 1;
    if (flags & CHARGE_HIDDEN) {
        SetEffect(0, static_cast<i32>(EFFECT2_HIDDEN_CHARGE));
        if (TestEffectLock(EFFECT1_HIDDEN, 0))
            SetEffect(static_cast<i32>(EFFECT1_HIDDEN), 0);
        else if (Unit_Place_Hooks.startCloak)
            Unit_Place_Hooks.startCloak(this, 1, 0);
    }
    for (const ScaleCharge& c : SCALE_CHARGES) {
        if (!(flags & c.flag)) continue;
        if (c.field == Field::Speed) speedFactor *= c.on;
        if (c.field == Field::Range) weaponFactor *= c.on;
        if (c.field == Field::MaxHP) {
            maxHPFactor *= c.on;
            hp = static_cast<i16>(std::min<i32>(hp, GetMaxHP()));
        }
    }
    return 1;
}

// Also for a unit that was a hero when it was made: a changed hero still
// carries its charges.
i32 Unit::RemoveWeaponCharge(i32 flags) {
    if (!IsHero() && !IsHeroKind(GetKindCopy())) return 1;
    if (flags & CHARGE_HIDDEN) ClearEffect(0, static_cast<i32>(EFFECT2_HIDDEN_CHARGE));
    for (const ScaleCharge& c : SCALE_CHARGES) {
        if (!(flags & c.flag)) continue;
        if (c.field == Field::Speed) speedFactor *= c.off;
        if (c.field == Field::Range) weaponFactor *= c.off;
        if (c.field == Field::MaxHP) maxHPFactor *= c.off;
    }
    hp = static_cast<i16>(std::min<i32>(hp, GetMaxHP()));
    return 1;
}
