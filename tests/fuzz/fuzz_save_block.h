// For fuzz targets of saved-game parts: the input becomes one block of a
// saved game, so the part's reader meets it through the save stream.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/save/save_load_manager.h"

namespace fuzz {

inline void Save_As_Block(const std::string& path, i32 id, const std::uint8_t* data,
                          std::size_t size) {
    SaveLoadManager s;
    if (s.Open4Save(path.c_str()) != 1 || !s.BeginBlock(id)) std::abort();
    if (size && !s.SLBytes(const_cast<std::uint8_t*>(data), static_cast<u32>(size))) std::abort();
    s.EndBlock();
    s.Close();
}

}  // namespace fuzz
