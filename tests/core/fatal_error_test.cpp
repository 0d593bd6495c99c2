/*
 * Drives the fatal report in child processes and checks what each one leaves behind: the exit
 * status, the dump file in a temporary folder, the lines printed by the hooks and the message box
 * text on stderr. Each child calls Hook_Neighbours first, so the clock reads 5000 and the hooks
 * print instead of reaching the network. The parent then compares the captured output word for
 * word, down to the time of each step.
 */
#include "core/shell/fatal_error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/game_services.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

void Print_Report(i32 code, const char* text) {
    std::printf("report %d [%s] at %u\n", code, text, timeGetTime());
}
void Print_Net_Left() {
    std::printf("net left at %u\n", timeGetTime());
}
// A result of 0 stands for tables that do not match; the report then appends its DIFFERENT verdict
// instead of IDENTICAL.
i32 Tables_Differ() {
    return 0;
}

// Runs inside the child, so the driven clock and the hooks do not leak into the test process.
// compareInstTable is left alone here, and the report then says IDENTICAL.
void Hook_Neighbours() {
    Platform_Clock_Drive(5000);
    Fatal_Report_Hooks.sendErrorReport = Print_Report;
    Fatal_Report_Hooks.closeNetIfNetwork = Print_Net_Left;
}

TEST(FatalReport, MessageReportDumpsShowsWaitsAndEnds) {
    TempDir dir(true);
    // Takes the names ABORT000 to ABORT004, so the new dump must land in ABORT005 and leave the
    // old ones in place.
    for (int i = 0; i < 5; ++i) dir.write("ABORT00" + std::to_string(i) + ".TXT", "old");
    ChildResult r = Run_In_Child([] {
        Hook_Neighbours();
        std::snprintf(SystemErrorText, sizeof SystemErrorText, "Unit::Hit ERROR[%d]\n", 4);
        System_Error_Msg(2053001);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
    EXPECT_EQ(dir.read("ABORT005.TXT"),
              "System error #2053001: Unit::Hit ERROR[4]\n - IDENTICAL INSTTBL, build575\n");
    EXPECT_NE(r.out.find("report 2053001 [Unit::Hit ERROR[4]\n - IDENTICAL INSTTBL] at 5000\n"),
              std::string::npos)
        << r.out;
    // The network session is left only once a full second has passed since the report.
    EXPECT_NE(r.out.find("net left at 6000\n"), std::string::npos) << r.out;
    // The box pads the code to eight digits, 02053001, while the dump pads to five and prints
    // 2053001 in full.
    EXPECT_NE(
        r.err.find("MessageBox [TORV SYSTEM ERROR]: Error# 02053001\n\nUnit::Hit ERROR[4]\n - "
                   "IDENTICAL INSTTBL\nbuild575\n"),
        std::string::npos)
        << r.err;
}

TEST(FatalReport, CodeOnlyReport) {
    TempDir dir(true);
    ChildResult r = Run_In_Child([] {
        Hook_Neighbours();
        System_Error(777);
    });
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
    // Without a message the dump carries neither text nor a table verdict, though the hook still
    // receives the word Abort.
    EXPECT_EQ(dir.read("ABORT000.TXT"), "System error: #00777, build575\n");
    EXPECT_NE(r.out.find("report 777 [Abort] at 5000"), std::string::npos);
    EXPECT_NE(r.out.find("net left at 6000"), std::string::npos);
    EXPECT_NE(r.err.find("MessageBox [TORV SYSTEM ERROR]: Error# 00000777\n"), std::string::npos);
}

TEST(FatalReport, FullBufferAndDifferentTables) {
    TempDir dir(true);
    ChildResult r = Run_In_Child([] {
        Hook_Neighbours();
        Fatal_Report_Hooks.compareInstTable = Tables_Differ;
        // Leaves five bytes free: four characters of the verdict, " - D", and the terminator.
        std::memset(SystemErrorText, 'x', sizeof SystemErrorText - 5);
        SystemErrorText[sizeof SystemErrorText - 5] = '\0';
        System_Error_Msg(1);
    });
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
    std::string text(SYSTEM_ERROR_TEXT_SIZE - 5, 'x');
    text += " - D";  // cut to the buffer
    EXPECT_EQ(dir.read("ABORT000.TXT"), "System error #00001: " + text + ", build575\n");
}

TEST(FatalReport, EngineReportsGoThroughTheGame) {
    TempDir dir(true);
    ChildResult r = Run_In_Child([] {
        Hook_Neighbours();
        Install_Fatal_Report();
        Report_System_Error(33333, "Dbg_New_Node, index(%d) already used", 5);
    });
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
    EXPECT_EQ(
        dir.read("ABORT000.TXT"),
        "System error #33333: Dbg_New_Node, index(5) already used - IDENTICAL INSTTBL, build575\n");
}

TEST(FatalReport, NoFreeDumpNameStillShowsTheBox) {
    TempDir dir(true);
    // Uses up ABORT000 to ABORT998. ABORT999 stays free, yet the open is expected to fail, so the
    // search ends before it.
    for (int i = 0; i < 999; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "ABORT%03d.TXT", i);
        dir.write(name, "");
    }
    EXPECT_EQ(Open_Abort_Dump_File(), -1);
    ChildResult r = Run_In_Child([] {
        Hook_Neighbours();
        System_Error(5);
    });
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
    EXPECT_NE(r.err.find("Error# 00000005"), std::string::npos);
}

}  // namespace
