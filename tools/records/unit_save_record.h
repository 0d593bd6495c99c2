// A unit's block in a saved game's instance block: guard bytes around the
// root object, the drawable object and the unit's own fields, which are a
// fixed part of 576 bytes (the order queue always 9 records) and a variable
// part of present flags, each followed by its owned object's block, the
// fetch task's position and the fire stage. Every field can be set, guard
// and check bytes included, to make broken records.
#pragma once

#include <cstdint>
#include <string>

#include "tools/records/cargo_save_record.h"
#include "tools/records/objchild_record.h"

class ByteWriter;

// The 32-byte order record.
struct OrderRecord {
    std::uint8_t delivery = 0;
    std::int32_t tick = 0;
    std::int32_t code = 0;
    std::uint8_t team = 0;
    std::int32_t actor = 0;
    std::int32_t param1 = 0, param2 = 0, param3 = 0;
    std::int16_t x = 0, y = 0, z = 0;

    void write(ByteWriter& w) const;
};

// A target holder: in use, a position, the target's instance index.
struct TargetRecord {
    std::uint8_t inUse = 0;
    std::int16_t x = 0, y = 0, z = 0;
    std::int32_t index = -1;
};

struct HeroItemRecord {
    std::uint16_t id = 0;
    std::uint8_t count = 0;
    std::int32_t index = 0;
};

// An owned object: its present flag and, when present, its block's bytes.
struct OwnedRecord {
    std::int32_t present = 0;
    std::string block;
};

constexpr std::size_t UNIT_FIXED_SIZE = 576;
constexpr std::size_t UNIT_QUEUE_SIZE = 9;
constexpr std::size_t UNIT_WORK_ORDERS = 8;  // the saved work-order slots

struct UnitSaveRecord {
    std::uint8_t openGuard = '"';
    ObjChildRecord base;  // the root object and the drawable object
    std::uint8_t childGuard = '#';
    std::uint8_t unitGuard = 'e';

    // The fixed part, in file order.
    std::uint8_t firstCheck = '5';
    std::int16_t hp = 0, mp = 0;
    OrderRecord order;
    std::int32_t phase = 0;
    std::uint8_t newOrder = 0, holdCount = 0;
    std::int16_t statModifier = 0;
    float speedMultiplier = 1;
    std::uint8_t statBonus = 0;
    float speedFactor = 1, maxHpFactor = 1, weaponFactor = 1;
    std::uint8_t flagA = 1, flagB = 1, commandReady = 0;
    std::uint32_t pendingEffects = 0, effects1 = 0, effects2 = 0;
    std::uint32_t effectTasks1 = 0, effectTasks2 = 0;
    std::int16_t constructionCounter = 0;
    float constructionValue = 0;
    std::uint8_t built = 0, approachCounter = 0;
    std::uint16_t panelCounter = 0;
    float chargeProgress = 0, actionProgress = 0;
    std::uint16_t shieldAbsorbed = 0;
    std::uint8_t watchFlag = 0;
    std::int16_t watchRegion = -1;
    std::uint8_t controlTeam = 255, convertTeam = 255, teamFlag = 0;
    std::uint8_t carrierFlag = 0, ridingFlag = 0;
    std::int16_t carrierIndex = -1, linkedUnit = -1;
    std::uint8_t queuedCount = 0;
    OrderRecord queue[UNIT_QUEUE_SIZE];
    // The motion state's first byte is written twice; a reader keeps the second.
    std::uint8_t motionFirst = 1, motionFlag = 0;
    std::uint8_t motionMiddle[9] = {1, 1, 1, 0, 0, 0, 0, 0, 0};  // bytes 3 to 11
    std::uint8_t motionFirstAgain = 1, motionByte12 = 0, motionByte13 = 0;
    std::uint8_t team = 255, team2 = 255;
    std::uint16_t kindCopy = 0;
    std::uint8_t markerShown = 0, assignmentCount = 0;
    std::uint16_t assignments[8] = {};
    std::int16_t builder = -1;
    std::int16_t rallyX = 32767, rallyY = 32767, rallyZ = 32767;
    std::uint8_t sharesSight = 0, noBlock = 0;
    HeroItemRecord heroItems[7];
    std::uint16_t heroCounter = 0;
    std::uint8_t heroMode = 0, heroStance = 0, maxLevel = 20, formationCounter = 0;
    std::uint8_t hitFlag = 1, cloakLevel = 255, cloakSelf = 0;
    std::uint32_t propertyFlags = 0;
    std::uint8_t detector = 0;
    std::uint16_t kills = 0, experience = 0;
    std::uint8_t level = 0, pulseValue = 125, pulseDirection = 1;
    std::int16_t pulseCounter = 0;
    std::uint8_t orderOption = 0;
    std::uint16_t upgradeBits = 0;
    float buildProgress = 0, progressRate = 0;
    std::int16_t partValue = 0;
    std::int32_t animationHold = 0;
    std::uint8_t changeFlag = 0, loadedFlag = 0;
    std::int32_t damageSource = -1;
    std::uint8_t dormant = 0;
    std::int32_t movementLink = 0;
    std::uint8_t movementFlag = 0;
    TargetRecord target1, target2;
    std::uint8_t lastCheck = '5';

    // The variable part, in file order.
    std::int32_t hasDefinition = 1;
    OwnedRecord shadow, selector;
    std::int32_t attached = -1;
    OwnedRecord mover, weapons, producer, idleTask;
    OwnedRecord cargo;
    std::int32_t cargoClass = 0;  // written only with a present cargo hold
    // WorkBuild, Research, Upgrade, Clone, Mutate, ChangeLevel, WorkRepair, SelfRepair.
    OwnedRecord workOrders[UNIT_WORK_ORDERS];
    std::int32_t fetchTask = -1;  // the fetch task's ring position
    std::uint8_t fireStage = 0;   // a structure's fire stage 0..3

    std::uint8_t closeGuard = 'X';
    // A class's own part after the unit block (a worker's, a site's).
    std::string classPart;

    // A present hold of the class with the hold's block.
    void setCargo(std::int32_t holdClass, const CargoSaveRecord& hold);
    std::string fixedPart() const;
    std::string str() const;
};
