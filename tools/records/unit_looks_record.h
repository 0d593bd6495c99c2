// The saved fields of a selection marker and of a unit shadow, as they stand
// in a saved game: the root object's fields, then the class's own. Every
// field can be set to make broken records.
#pragma once

#include <cstdint>
#include <string>

struct SelectorRecord {
    std::uint16_t id = 0;
    std::int16_t x = 0, y = 0, z = 0;
    std::uint8_t state = 0;
    std::uint8_t rootCheck = 232;
    std::int16_t frame = 0, frameCount = 0, frameStep = 0;
    std::uint32_t drawTile = 0, drawTile2 = 0;
    std::uint8_t inMap = 0;
    std::uint32_t drawUL = 0, drawLR = 0;
    std::int32_t lifeState = 0;
    std::int32_t ownerIndex = -1;

    std::string str() const;
};

struct ShadowRecord {
    // Owner kinds: none, a tile of the tile table, another object.
    static constexpr std::int32_t OWNER_NONE = 0, OWNER_TILE = 1, OWNER_OBJECT = 2;

    std::uint16_t id = 0;
    std::int16_t x = 0, y = 0, z = 0;
    std::uint8_t state = 0;
    std::uint8_t rootCheck = 232;
    std::uint8_t check = 99;
    std::int16_t action = 1;
    float heading = 0, pitch = 0, roll = 0;
    float scaleX = 1, scaleY = 1;
    std::int16_t frame = 0, frameCount = 0, frameStep = 0;
    std::uint32_t drawTile = 0, drawTile2 = 0;
    std::uint8_t inMap = 0;
    std::uint32_t drawUL = 0, drawLR = 0;
    std::uint8_t keptB = 0, keptC = 0;
    std::int16_t keptA = 0;
    std::int32_t shadowFlag = 0;
    std::int32_t lifeState = 0;
    std::int32_t ownerKind = OWNER_NONE;
    // Written only for an owner kind other than none.
    std::int32_t ownerIndex = 0;

    std::string str() const;
};
