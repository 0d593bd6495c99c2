// A bullet's block in a saved game's instance block: the root and drawable
// objects, the bullet's fields, its owner's instance index, its mover's
// block (raw bytes, present for bullets that fly) and the check value.
// Every field can be set, the check included, to make broken records.
#pragma once

#include <cstdint>
#include <string>

#include "tools/records/objchild_record.h"
#include "tools/records/unit_save_record.h"

struct BulletSaveRecord {
    ObjChildRecord base;
    std::int32_t sourceWeaponId = 0;
    std::int32_t action = 0;
    std::int32_t orderState = 0;
    std::uint8_t spare = 0;
    OrderRecord order;
    std::int16_t statModifier = 0;
    float statMultiplier = 1.0f;
    std::int32_t team = 0;
    std::int32_t light = -1;
    std::uint8_t aimedAtObject = 0;
    std::uint8_t flags = 0;
    std::int32_t groundDamage = 0;
    std::int32_t airDamage = 0;
    std::int32_t noMovement = 0;
    std::uint32_t chargeFlags = 0;
    std::int32_t owner = -1;
    std::string moverBlock;
    std::int32_t check = 588588;

    std::string str() const;
};
