/*
 * Holds the definition methods that do more than read one field: build times with a speed-up
 * switch, the weapon's level list, and access to values by kind number. Units answer kinds 1 to 6
 * and weapons 7 to 11, some of them through the bullet's definition.
 */
#include "core/defs/def_classes.h"

#include "core/defs/definitions.h"

i32 FastProduction = 0;
i32 FastResearch = 0;

namespace {
// The division is unsigned: 95 becomes 9, but a negative value would turn into a large positive
// one.
i32 Tenth_When(i32 on, i32 value) {
    return on ? static_cast<i32>(static_cast<u32>(value) / 10) : value;
}
}  // namespace

i32 ResearchDef::GetBuildTime() const {
    return Tenth_When(FastResearch, At(16));
}

i32 UnitDef::GetBuildTime() const {
    return Tenth_When(FastProduction, At(141));
}

// Levels end at the first zero byte or after four, so 3, 5, 0, 7 counts as two.
i32 WeaponDef::SetRes(const void* source, i32 size) {
    if (!RowDef::SetRes(source, size)) return 0;
    levelCount = 0;
    while (levelCount < 4 && row[WEAPON_LEVELS_OFFSET + levelCount] != 0) ++levelCount;
    return 1;
}

// A position outside the counted levels gives 1, not 0.
u8 WeaponDef::GetLevelValue(i32 position) const {
    return position >= 0 && position < levelCount ? row[WEAPON_LEVELS_OFFSET + position] : 1;
}

// Kinds 7, 9 and 11 change the bullet's definition, 8 and 10 this weapon's own row. The result is
// 1 even when the kind matches nothing.
i32 WeaponDef::SetValueByKind(i32 kind, i32 value) {
    switch (kind) {
        case 7:
            Load_Definition(GetBulletId())->SetDamage(value);
            break;
        case 8:
            SetParamM(value);
            break;
        case 9:
            Load_Definition(GetBulletId())->SetBulletSpeed(value);
            break;
        case 10:
            SetParamN(value);
            break;
        case 11:
            Load_Definition(GetBulletId())->SetParamV(value);
            break;
        default:
            break;
    }
    return 1;
}

i32 WeaponDef::GetValueByKind(i32 kind) const {
    switch (kind) {
        case 7:
            return Load_Definition(GetBulletId())->GetDamage();
        case 8:
            return GetParamM();
        case 9:
            return Load_Definition(GetBulletId())->GetSpeed();
        case 10:
            return GetParamN();
        case 11:
            return Load_Definition(GetBulletId())->GetParamV();
        default:
            return 0;
    }
}

i32 UnitDef::SetValueByKind(i32 kind, i32 value) {
    switch (kind) {
        case 1:
            SetMaxHP(value);
            break;
        case 2:
            SetMaxMP(value);
            break;
        case 3:
            SetSpeed(value);
            break;
        case 4:
            SetKiCost(value);
            break;
        case 5:
            SetOreCost(value);
            break;
        case 6:
            SetFoodCost(value);
            break;
        default:
            break;
    }
    return 1;
}

// An unknown kind gives 0, just like a field that holds zero.
i32 UnitDef::GetValueByKind(i32 kind) const {
    switch (kind) {
        case 1:
            return GetMaxHP();
        case 2:
            return GetMaxMP();
        case 3:
            return GetSpeed();
        case 4:
            return GetKiCost();
        case 5:
            return GetOreCost();
        case 6:
            return GetFoodCost();
        default:
            return 0;
    }
}
