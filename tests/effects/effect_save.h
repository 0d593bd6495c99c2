// What the effect families' save tests share: a battle's instance table and
// task list saved to and loaded from a file, and one save part alone in a
// block of its own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/save/game_save.h"
#include "core/save/save_load_manager.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/sav_writer.h"

namespace effect_save {

constexpr u32 PART_BLOCK = 1000;

inline std::string Save_Battle(const TempDir& dir, const char* name) {
    SaveLoadManager s;
    EXPECT_EQ(s.Open4Save(dir.file(name).c_str()), 1);
    EXPECT_EQ(GameSaveInstanceTable(&s), 1);
    EXPECT_EQ(GameSaveTaskList(&s), 1);
    s.Close();
    return dir.read(std::string(name) + ".SAV");
}

inline void Load_Battle(const TempDir& dir, const char* name) {
    SaveLoadManager s;
    ASSERT_EQ(s.Open4Load(dir.file(name).c_str()), 1);
    ASSERT_EQ(GameLoadInstanceTable(&s), 1);
    ASSERT_EQ(GameLoadTaskList(&s), 1);
}

inline std::string Save_Part(const TempDir& dir, const std::function<i32(SaveLoadManager*)>& part) {
    SaveLoadManager s;
    EXPECT_EQ(s.Open4Save(dir.file("PART").c_str()), 1);
    EXPECT_EQ(s.BeginBlock(PART_BLOCK), 1);
    EXPECT_EQ(part(&s), 1);
    EXPECT_EQ(s.EndBlock(), 1);
    s.Close();
    const std::string file = dir.read("PART.SAV");
    const SavEntry e = Sav_Read_Entry(file, PART_BLOCK);
    return file.substr(e.offset + 4, e.length - 4);
}

inline i32 Load_Part(const TempDir& dir, const std::string& block,
                     const std::function<i32(SaveLoadManager*)>& part) {
    EXPECT_TRUE(SavWriter().block(PART_BLOCK, block).save(dir.file("BACK.SAV")));
    SaveLoadManager s;
    EXPECT_EQ(s.Open4Load(dir.file("BACK").c_str()), 1);
    EXPECT_EQ(s.GotoBlock(PART_BLOCK), 1);
    return part(&s);
}

}  // namespace effect_save
