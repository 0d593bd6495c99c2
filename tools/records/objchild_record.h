// The saved fields of a drawable game object, as they stand in a saved
// game's instance block: the root object's fields, then the drawable's
// between its two check bytes. Every field can be set to make broken records.
#pragma once

#include <cstdint>
#include <string>

struct ObjChildRecord {
    // The root object.
    std::uint16_t id = 0;
    std::int16_t x = 0, y = 0, z = 0;
    std::uint8_t state = 0;
    std::uint8_t rootCheck = 232;
    // The drawable object.
    std::uint8_t firstCheck = 127;
    float heading = 0, pitch = 0, roll = 0;
    std::uint8_t mark = 0;
    float scaleX = 1, scaleY = 1;
    std::int16_t frame = 0, frameCount = 0, frameStep = 1;
    std::int16_t keyFrame = 0, textureFrame = 0, keyId = 0;
    std::uint8_t keyRow = 1, keyIndex = 1;
    std::int16_t textureId = 0;
    std::uint8_t textureRow = 1, textureIndex = 1;
    std::uint8_t drawModeA = 0, drawModeB = 0, flagC = 0;
    std::int8_t boneCount = 0;
    float bones[3] = {0, 0, 0};
    std::uint32_t drawTile = 0xFFFFFFFF, drawTile2 = 0xFFFFFFFF, drawUL = 0, drawLR = 0;
    std::int16_t instanceIndex = -1;
    std::uint8_t inMap = 0;
    std::int32_t refCount = 1, extraWord = 1, lifeState = 0;
    std::uint8_t renderOption4 = 0, renderOption1 = 0, renderOption2 = 0, renderOption3 = 0;
    std::uint8_t colorScaleOn = 0, renderOption5 = 0;
    float light[3] = {255, 255, 255};
    std::uint8_t tint[3] = {255, 255, 255};
    float colorScaleFactor = 1;
    float colorScale[3] = {1, 1, 1};
    std::uint8_t highlight = 0;
    std::int32_t hasKey = 0, hasTexture = 0;
    std::uint8_t lastCheck = 103;

    std::string str() const { return rootStr() + childStr(); }
    // The root object's 10 bytes and the drawable's block on their own: the
    // unit's block puts a guard byte between them.
    std::string rootStr() const;
    std::string childStr() const;
};
