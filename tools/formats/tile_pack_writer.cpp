/*
 * Generates one motion for each tile() call, with shape names worked out from the loop counters
 * alone, and stores it in the pack as a .MOT entry.
 */
#include "tools/formats/tile_pack_writer.h"

#include <cstdio>
#include <vector>

#include "tools/formats/mot_writer.h"

namespace {

std::string Tile_Shape_Name(std::int32_t definitionId, int code, int variant) {
    char name[16];
    // The remainders keep each number to two digits: definition 203, code 5, variant 31 gives
    // "T030531".
    std::snprintf(name, sizeof name, "T%02d%02d%02d", static_cast<int>(definitionId % 100),
                  code % 100, variant % 100);
    return name;
}

}  // namespace

TilePackWriter& TilePackWriter::tile(std::int32_t definitionId, const std::string& name, int codes,
                                     int variants) {
    MotWriter mot;
    for (int c = 0; c < codes; ++c) {
        std::vector<std::string> names;
        for (int v = 0; v < variants; ++v) names.push_back(Tile_Shape_Name(definitionId, c, v));
        mot.action(names);
    }
    pak_.add(name + ".MOT", mot.str());
    return *this;
}
