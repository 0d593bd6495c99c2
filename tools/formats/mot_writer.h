// Writes motion files (.MOT): action count, shape-name count, two carried
// words, each action's minor count, then one 8-character shape name per
// minor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/formats/byte_writer.h"

class MotWriter {
  public:
    MotWriter& words(std::int32_t word8, std::int32_t word12);
    // An action whose minors show these shapes, one frame each; no names
    // for an action without minors.
    MotWriter& action(const std::vector<std::string>& shape_names);
    // Overrides the stored name count (it is the number of names written).
    MotWriter& name_count(std::int32_t count);
    ByteWriter build() const;
    std::string str() const { return build().str(); }

  private:
    std::int32_t word8_ = 0;
    std::int32_t word12_ = 0;
    std::optional<std::int32_t> nameCount_;
    std::vector<std::vector<std::string>> actions_;
};
