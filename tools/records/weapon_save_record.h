// A weapon's saved body, as the weapon set writes it for each ordinary
// weapon: definition id, state, step interval, swing, ready tick, shot
// point, uses, five flag bytes, then the owner's instance index and the
// task's ring position (-1 for none).
#pragma once

#include <cstdint>
#include <string>

class ByteWriter;

struct WeaponSaveRecord {
    std::uint16_t id = 2001;
    std::int32_t state = 0;
    std::int32_t stepInterval = 2;
    std::uint8_t swinging = 0;
    std::uint32_t readyTick = 0;
    std::int16_t shot[3] = {};
    std::int32_t usesLeft = 2147483647;
    std::uint8_t fired = 0;
    std::uint8_t spare1 = 0;
    std::uint8_t spare2 = 0;
    std::uint8_t shotFlag = 0;
    std::uint8_t fireAtHalf = 0;
    std::int32_t owner = -1;
    std::int32_t task = -1;

    void write(ByteWriter& out) const;
    std::string str() const;
};
