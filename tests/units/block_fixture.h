// One object's saved block alone in a saved-game file of the test's folder,
// and a block loaded back into an object: for the tests of what an object
// (a unit, a look, a production queue) saves.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/save/save_load_manager.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/sav_writer.h"

namespace unit_test {

// The bytes the object saves in its block, without the block's header.
template <class Saved>
std::string Saved_Block(const TempDir& dir, Saved& o, u32 block) {
    SaveLoadManager s;
    EXPECT_EQ(s.Open4Save(dir.file("OBJ").c_str()), 1);
    EXPECT_EQ(s.BeginBlock(block), 1);
    EXPECT_EQ(o.SL(&s), 1);
    EXPECT_EQ(s.EndBlock(), 1);
    s.Close();
    const std::string file = dir.read("OBJ.SAV");
    const SavEntry e = Sav_Read_Entry(file, block);
    return file.substr(e.offset + 4, e.length - 4);
}

// What the object's load answers for those bytes as its block.
template <class Saved>
i32 Load_Saved_Block(const TempDir& dir, Saved& o, u32 block, const std::string& bytes) {
    EXPECT_TRUE(SavWriter().block(block, bytes).save(dir.file("LOAD.SAV")));
    SaveLoadManager s;
    EXPECT_EQ(s.Open4Load(dir.file("LOAD").c_str()), 1);
    EXPECT_EQ(s.GotoBlock(block), 1);
    return o.SL(&s);
}

}  // namespace unit_test
