// For fuzz targets of saved-game parts: the input becomes one block of a
// saved game, so the part's reader meets it through the save stream.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/save/save_load_manager.h"
#include "tools/sav_writer.h"

namespace fuzz {

inline void Save_As_Block(const std::string& path, i32 id, const std::uint8_t* data,
                          std::size_t size) {
    SaveLoadManager s;
    if (s.Open4Save(path.c_str()) != 1 || !s.BeginBlock(id)) std::abort();
    if (size && !s.SLBytes(const_cast<std::uint8_t*>(data), static_cast<u32>(size))) std::abort();
    s.EndBlock();
    s.Close();
}

// Writes the input as block id of NAME.SAV and opens s on it at that block.
inline void Open_As_Block(SaveLoadManager* s, const std::string& name, i32 id,
                          const std::uint8_t* data, std::size_t size) {
    const std::string block(reinterpret_cast<const char*>(data), size);
    if (!SavWriter().block(id, block).save(name + ".SAV")) std::abort();
    if (s->Open4Load(name.c_str()) != 1 || !s->GotoBlock(id)) std::abort();
}

}  // namespace fuzz
