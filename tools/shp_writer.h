// Writes .SHP shape files of the HINFO kind: the header with the sprite-set
// name, map colour, origin and box, then the frames' tile records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/byte_writer.h"

struct ShpFrame {
    std::uint16_t kept = 0;
    std::uint16_t tileSize = 32;
    std::vector<std::array<std::uint16_t, 2>> tiles;
    std::uint16_t singleSize = 64;
    std::uint16_t singleCount = 1;
    std::array<std::uint16_t, 2> single = {0, 0};
};

struct ShpFile {
    std::string magic = std::string("HINFO", 6);  // with its zero byte
    std::uint16_t flag = 0;
    std::string setName = "UNIT";
    std::array<std::uint8_t, 3> mapColor = {0, 0, 0};
    std::int16_t originX = 0, originY = 0;
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    std::vector<ShpFrame> frames;
    // When set, replaces the frame count written in the header.
    int frameCount = -1;

    ByteWriter build() const;
    bool save(const std::string& path) const { return build().save(path); }
};

// The start of a model shape file: the magic "shape3" and raw bytes after it.
std::string Shape3_Bytes(const std::string& magic = "shape3", const std::string& rest = "");
