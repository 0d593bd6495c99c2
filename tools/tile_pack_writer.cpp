/*
 * Names tile shapes and builds the motions that refer to them, then collects motions and other
 * files in a pak.
 */
#include "tools/tile_pack_writer.h"

#include <cstdio>

#include "tools/mot_writer.h"

std::string Tile_Shape_Name(std::int32_t definitionId, int code, int variant) {
    char name[16];
    // Definition 2105, code 3, variant 7 gives "T050307"; the remainders keep each part to two
    // digits.
    std::snprintf(name, sizeof name, "T%02d%02d%02d", static_cast<int>(definitionId % 100),
                  code % 100, variant % 100);
    return name;
}

std::string Tile_Motion(std::int32_t definitionId, int codes, int variants) {
    MotWriter mot;
    for (int c = 0; c < codes; ++c) {
        std::vector<std::string> names;
        for (int v = 0; v < variants; ++v) names.push_back(Tile_Shape_Name(definitionId, c, v));
        // Actions are added in code order, since no action number is passed.
        mot.action(names);
    }
    return mot.str();
}

TilePackWriter& TilePackWriter::tile(std::int32_t definitionId, const std::string& name, int codes,
                                     int variants) {
    pak_.add(name + ".MOT", Tile_Motion(definitionId, codes, variants));
    return *this;
}

TilePackWriter& TilePackWriter::file(const std::string& name, const std::string& bytes) {
    pak_.add(name, bytes);
    return *this;
}
