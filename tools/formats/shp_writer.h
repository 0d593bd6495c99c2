// Writes .SHP shape files of the HINFO kind: the header with the sprite-set
// name, map colour, origin and box, then the frames' tile records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/byte_writer.h"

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

// Writes .SHP files of the SHAPE3X kind: the model, key and motion names,
// the box, the node section (its size counts the bytes after it), the frame
// point lists, the bone section, the three frame lists and, for version 1
// with a frame map, the map at the end.
struct Shape3xPointList {
    std::uint32_t frame = 0;
    std::vector<std::uint32_t> entries;
};

struct Shape3xFile {
    std::string magic = "SHAPE3X";  // written in 9 bytes with zeros after it
    std::uint8_t version = 1;
    std::uint32_t reportedFrames = 1;
    std::string model = "MODEL";
    std::string key = "MODEL";
    std::string motion;  // version 1 only; empty = the model's own
    std::uint32_t frames = 1;
    std::int32_t left = 0, bottom = 0, right = 0, top = 0;
    std::vector<std::string> nodes;
    // When set, replaces the node section size written.
    std::int64_t nodeSectionSize = -1;
    // Lists for frames at or above the frame count are left out unless kept.
    std::vector<Shape3xPointList> pointLists;
    bool keepAllPointLists = false;
    std::string hiddenFrame;
    float originHeight = 0;
    bool withHooks = true;  // false writes a negative hook count and no names
    std::vector<std::string> hooks;
    std::array<std::vector<std::string>, 3> frameLists;
    std::vector<std::uint8_t> frameMap;  // version 1: written when not empty

    ByteWriter build() const;
    bool save(const std::string& path) const { return build().save(path); }
};
