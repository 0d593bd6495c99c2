// pathcopy on real folders, driven through its dialogs: the results it
// shows, the progress range and what lands in the target.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>

#include "pathcopy/pathcopy.h"
#include "tests/pathcopy/pathcopy_run.h"

namespace {
using namespace pathcopy_test;

// The name also becomes the end of the test's name, so it must be unique and hold nothing but
// letters, digits and underscores.
struct CopyCase {
    const char* name;
    // Runs once the program file is in the source and before the target is first read, so target
    // files made here belong to the state before the copy.
    std::function<void(const std::string& source, const std::string& target)> setup;
    const char* box;
    // One less than the number of files to copy: five files give 4 and one file gives 0. With
    // nothing to copy the top is expected to be 100.
    int high;  // the progress range's top
    bool targetMirrorsSource;
    // The status text at the end, under the target: the last file copied,
    // or "" for the target folder itself (shown before any copy).
    const char* status;
};

const CopyCase Copy_Cases[] = {
    {"OnlyTheProgram", [](const std::string&, const std::string&) {}, "No file to copy", 100, false,
     ""},
    {"ThreeFilesAndAFolderOfTwo",
     [](const std::string& s, const std::string&) {
         Make_File(s + "/a.txt", "one");
         Make_File(s + "/b.dat", std::string(200000, 'x'), 0600, 1200000000);
         Make_File(s + "/c", "", 0755);
         std::filesystem::create_directory(s + "/maps");
         Make_File(s + "/maps/first.map", "map one", 0444);
         Make_File(s + "/maps/second.map", "map two");
     },
     "5 files copied.", 4, true, "/maps/second.map"},
    {"OneFile", [](const std::string& s, const std::string&) { Make_File(s + "/only", "x"); },
     "1 file copied.", 0, true, "/only"},
    {"ReadOnlyTargetFileIsReplaced",
     [](const std::string& s, const std::string& t) {
         Make_File(s + "/readme", "new text", 0644, 1300000000);
         // Read-only and older than the source's file: the copy must end with the new bytes, mode
         // 0644 and the source's time, not those of the file it replaces.
         Make_File(t + "/readme", "old", 0444, 900000000);
     },
     "1 file copied.", 0, true, "/readme"},
    {"ProgramSkippedOnlyAtTheTop",
     [](const std::string& s, const std::string&) {
         std::filesystem::create_directory(s + "/sub");
         // The check takes just the key "/pathcopy" out of the expected tree, so "/sub/pathcopy"
         // has to arrive in the target.
         Make_File(s + "/sub/pathcopy", "not the program", 0755);
     },
     "1 file copied.", 0, true, "/sub/pathcopy"},
    {"FileWhereTheSourceHasAFolder",
     [](const std::string& s, const std::string& t) {
         std::filesystem::create_directory(s + "/data");
         Make_File(s + "/data/inside", "in");
         Make_File(s + "/zz", "after");
         // A plain file holds the name the copy needs for a folder. The source's two files,
         // data/inside and zz, give the range top of 1.
         Make_File(t + "/data", "a file in the way");
     },
     "File copy error", 1, false, ""},
};

void PrintTo(const CopyCase& c, std::ostream* out) {
    *out << c.name;
}

class CopyCases : public testing::TestWithParam<CopyCase> {};

TEST_P(CopyCases, ShowTheResultAndMirrorTheSource) {
    const CopyCase& c = GetParam();
    const CopyFolders folders;
    const std::string& source = folders.source;
    const std::string& target = folders.target;
    const std::string program = source + "/" + PROGRAM_NAME;
    Make_File(program, "the program itself", 0755);
    c.setup(source, target);
    const Tree before = Read_Tree(target);

    Script script;
    script.target = target;
    const RunResult run = Run_PathCopy(program, script);

    // Stops the test unless exactly one box came up, since the next lines index the first one.
    ASSERT_EQ(run.boxes.size(), 1u) << run.err;
    EXPECT_EQ(run.boxes[0], c.box) << run.err;
    EXPECT_EQ(run.captions[0], "Copy");
    EXPECT_EQ(run.low, 0);
    EXPECT_EQ(run.high, c.high);
    EXPECT_EQ(run.status, target + c.status);
    if (c.targetMirrorsSource) {
        Tree expected = Read_Tree(source);
        expected.erase(std::string("/") + PROGRAM_NAME);
        EXPECT_EQ(Difference(expected, Read_Tree(target)), "");
        EXPECT_EQ(run.position, run.high);
    }
    if (std::string(c.box) == "No file to copy") {
        EXPECT_EQ(Difference(before, Read_Tree(target)), "");
    }
    if (std::string(c.box) == "File copy error") {
        EXPECT_NE(run.err.find(target + "/data"), std::string::npos) << run.err;
        EXPECT_EQ(Read_Tree(target).at("/data").bytes, "a file in the way");
    }
    EXPECT_TRUE(Temporary_Files(target).empty());
}

INSTANTIATE_TEST_SUITE_P(PathCopy, CopyCases, testing::ValuesIn(Copy_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Files land in the target in the order of their names' bytes: capitals
// before small letters.
TEST(PathCopyOrder, CapitalZBeforeSmallA) {
    const CopyFolders folders;
    const std::string& source = folders.source;
    const std::string& target = folders.target;
    for (const char* name : {"alpha", "Zeta", "beta", "Alpha"})
        Make_File(source + "/" + name, name);
    // The watch must be in place before the run. IN_MOVED_TO reports names renamed into the
    // folder, so the test relies on each copy being moved to its final name. Without IN_NONBLOCK
    // the read below would hang if no such event came.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, target.c_str(), IN_MOVED_TO), 0);

    Script script;
    script.target = target;
    const RunResult run = Run_PathCopy(source + "/" + PROGRAM_NAME, script);
    ASSERT_EQ(run.boxes, std::vector<std::string>{"4 files copied."});

    std::vector<std::string> order;
    alignas(inotify_event) char events[4096];
    // One read is enough: an event is a 16-byte header plus a name padded to 16 bytes here, so
    // four take 128 bytes. The alignment is needed for the cast to inotify_event.
    const ssize_t n = read(watch, events, sizeof events);
    for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        order.push_back(event->name);
        // len counts the name's padding too, so this lands on the next header.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    close(watch);
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "Zeta", "alpha", "beta"}));
}
}  // namespace
