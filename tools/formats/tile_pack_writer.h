// A world's tile pack: for each tile definition a motion "<name>.MOT" whose
// action c + 1, minor v + 1 shows the tile shape of shape code c and variant
// v, named "T", the definition's last two digits, the code and the variant,
// two digits each.
#pragma once

#include <cstdint>
#include <string>

#include "tools/formats/pak_writer.h"

class TilePackWriter {
  public:
    // A definition's motion of `codes` actions with `variants` minors each,
    // under the definition's name.
    TilePackWriter& tile(std::int32_t definitionId, const std::string& name, int codes = 64,
                         int variants = 32);
    ByteWriter build() const { return pak_.build(); }
    bool save(const std::string& path) const { return pak_.save(path); }

  private:
    PakWriter pak_;
};
