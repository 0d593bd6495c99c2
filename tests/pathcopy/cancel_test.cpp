// CANCEL in the middle of a copy: the dialog ends only once the copy thread
// has, every target file is its old self or a whole copy, no temporary file
// stays and no result box is shown.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "pathcopy/pathcopy.h"
#include "tests/pathcopy/pathcopy_run.h"

namespace {
using namespace pathcopy_test;

constexpr int CANCEL_FILES = 500;

std::string Numbered(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "/f%03d", i);
    return name;
}

TEST(PathCopyCancelThreads, WaitsForTheCopyThread) {
    const CopyFolders folders;
    const std::string& source = folders.source;
    const std::string& target = folders.target;
    const std::string fresh(40000, 'n');
    for (int i = 0; i < CANCEL_FILES; ++i) {
        Make_File(source + Numbered(i), fresh + std::to_string(i));
        Make_File(target + Numbered(i), "old " + std::to_string(i));
    }

    Script script;
    script.target = target;
    bool pressed = false;
    script.progressPass = [&](HWND dialog) {
        int low = 0, high = 0, position = 0;
        Platform_Dialog_Progress(dialog, IDC_PROGRESS_BAR, &low, &high, &position);
        if (!pressed && high == CANCEL_FILES - 1 && position >= 50) {
            Platform_Dialog_Press(dialog, IDC_CANCEL);
            pressed = true;
        }
    };
    const RunResult run = Run_PathCopy(source + "/" + PROGRAM_NAME, script);
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(run.boxes.empty());

    const Tree after = Read_Tree(target);
    int copied = 0;
    for (int i = 0; i < CANCEL_FILES; ++i) {
        const std::string& bytes = after.at(Numbered(i)).bytes;
        if (bytes == fresh + std::to_string(i)) {
            ++copied;
        } else {
            EXPECT_EQ(bytes, "old " + std::to_string(i));
        }
    }
    EXPECT_GE(copied, 50);
    EXPECT_LT(copied, CANCEL_FILES);
    EXPECT_TRUE(Temporary_Files(target).empty());
    // Nothing is still copying once the program would end.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Difference(after, Read_Tree(target)), "");
}
}  // namespace
