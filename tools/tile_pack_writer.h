// A world's tile pack: for each tile definition a motion "<name>.MOT" whose
// action c + 1, minor v + 1 shows the tile shape of shape code c and variant
// v, and the shape files the caller adds.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/pak_writer.h"

// The shape name of a tile definition's shape code and variant: "T" and the
// definition's last two digits, the code and the variant, two digits each.
std::string Tile_Shape_Name(std::int32_t definitionId, int code, int variant);

// A tile motion of `codes` actions with `variants` minors each.
std::string Tile_Motion(std::int32_t definitionId, int codes, int variants);

class TilePackWriter {
  public:
    // A definition's motion, under the definition's name.
    TilePackWriter& tile(std::int32_t definitionId, const std::string& name, int codes = 64,
                         int variants = 32);
    // Any further file, such as a shape.
    TilePackWriter& file(const std::string& name, const std::string& bytes);
    ByteWriter build() const { return pak_.build(); }
    bool save(const std::string& path) const { return pak_.save(path); }

  private:
    PakWriter pak_;
};
