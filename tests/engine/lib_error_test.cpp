/*
 * Checks that a fatal library error prints a line, shows a box, writes a log file and ends the
 * process with FATAL_EXIT_CODE. Abort_With_Lib runs in child processes because it would end the
 * test program too.
 */
#include "engine/base/lib_error.h"

#include <gtest/gtest.h>

#include "platform/process.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

TEST(LibraryErrorReport, LogsShowsAndEnds) {
    TempDir dir(true);
    ChildResult first = Run_In_Child([] { Abort_With_Lib(2000006); });
    EXPECT_TRUE(first.exited);
    EXPECT_EQ(first.status, static_cast<int>(FATAL_EXIT_CODE));
    EXPECT_EQ(first.out, "Abort_With_Lib(), Lib System error: #2000006\n");
    // The box pads the code to eight digits, 02000006, while stdout and the log print it plain.
    EXPECT_NE(first.err.find("MessageBox [TORV LIBRARY ERROR]: Library Error# 02000006\n"),
              std::string::npos);
    EXPECT_EQ(dir.read("ORLA0000.TXT"), "Lib System error: #2000006\n");

    ChildResult second = Run_In_Child([] { Abort_With_Lib(50501); });
    EXPECT_EQ(second.status, static_cast<int>(FATAL_EXIT_CODE));
    EXPECT_EQ(dir.read("ORLA0001.TXT"), "Lib System error: #50501\n");
    EXPECT_NE(second.err.find("Library Error# 00050501"), std::string::npos);
}

TEST(LibraryErrorReport, NoFreeLogNameStillShowsTheBox) {
    TempDir dir(true);
    // Names 0000 to 9998 are taken here, and that already leaves Create_Error_Log no number: 9999
    // is not used.
    for (int n = 0; n < 9999; ++n) {
        char name[24];
        std::snprintf(name, sizeof name, "ORLA%04d.TXT", n);
        dir.write(name, "");
    }
    EXPECT_EQ(Create_Error_Log(), -1);
    ChildResult r = Run_In_Child([] { Abort_With_Lib(2000003); });
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
    EXPECT_NE(r.err.find("Library Error# 02000003"), std::string::npos);
}
