// For fuzz targets of saved-game parts: the input becomes one block of a
// saved game, so the part's reader meets it through the save stream.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "engine/memory/heap.h"
#include "tools/formats/sav_writer.h"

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

// The heap, the instance table and the scheduler with its start task, as a
// loaded battle has them; aborts when one cannot be made.
inline void Start_Battle_Tables() {
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    Start_Inst_Table();
    if (!Scheduler_Init(4000)) std::abort();
    AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
}

}  // namespace fuzz
