// Shared pieces of the definitions tests: a heap and a working folder per
// test with the loader's globals and hooks reset, a database writer helper,
// and the check that a call ends in a fatal report with a given code.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "core/defs/data_file.h"
#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "core/defs/skeleton.h"
#include "core/shape/shape.h"
#include "engine/memory/heap.h"
#include "engine/text/font.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/dbx_writer.h"

namespace defs_test {

class DefsEnv : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(32 << 20, 32 << 20, 20000), 0u);
        Set_Code_Page(1252);
        Data_Load_Hooks = {};
        Motion_Hooks = {};
        LoadShape_Hook = nullptr;
        Textured_Shapes = 0;
        FastProduction = FastResearch = 0;
        Clear_Definitions();
    }
    void TearDown() override {
        FreeDataFile();
        Clear_Definitions();
        Data_Load_Hooks = {};
        Motion_Hooks = {};
        LoadShape_Hook = nullptr;
        End_Mem();
    }
    void Save_Data(const DbxWriter& db) const { ASSERT_TRUE(db.save(dir.file(DATA_FILE_NAME))); }

    TempDir dir{true};
};

// Runs body in a child; it must end in the fatal report with the code and,
// when given, the text in the report's box.
inline void Expect_Fatal(const std::function<void()>& body, int code,
                         const std::string& text = "") {
    ChildResult r = Run_In_Child([&] {
        Platform_Clock_Drive(1000);
        body();
        std::printf("returned\n");
    });
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE)) << r.out << r.err;
    char box[32];
    std::snprintf(box, sizeof box, "Error# %08d", code);
    EXPECT_NE(r.err.find(box), std::string::npos) << "want " << box << " in " << r.err;
    if (!text.empty()) {
        EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
    }
}

}  // namespace defs_test
