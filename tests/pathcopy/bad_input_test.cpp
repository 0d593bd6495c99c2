// pathcopy meeting what it cannot copy: a full target, unreadable entries,
// a source it cannot list, a target inside the source, a link loop. Each
// ends with a clear result and loses no file of the target.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "pathcopy/pathcopy.h"
#include "tests/pathcopy/pathcopy_run.h"
#include "tests/support/child_process.h"

namespace {
using namespace pathcopy_test;

// Full paths handed to the callbacks. The program lies inside the source folder, so removing the
// source removes it too.
struct Folders {
    std::string source;
    std::string target;
    std::string program;
};

// One row of the table: how to spoil the input, what the single message box must say, and what the
// target must look like afterwards. A null check marks a refused target, for which the source is
// compared instead.
struct BadCase {
    const char* name;
    // Makes the source's entries and the target's old files; the target
    // folder to type (relative to nothing: a full path).
    std::function<std::string(const Folders& f)> setup;
    const char* box;
    const char* errMentions;  // a path standard error names ("" for none)
    // The target afterwards, compared with what it held before.
    std::function<void(const Folders& f, const Tree& before, const Tree& after)> check;
};

// For cases in which nothing was copied: the target tree must equal the one read before the run.
void Target_Unchanged(const Folders&, const Tree& before, const Tree& after) {
    EXPECT_EQ(Difference(before, after), "");
}

const BadCase Bad_Cases[] = {
    {"DanglingLinkFailsAlone",
     [](const Folders& f) {
         // The names place good entries on both sides of the broken link, so a copy that gave up
         // at the failing entry would not bring both.
         Make_File(f.source + "/a", "first");
         symlink("nowhere", (f.source + "/broken").c_str());
         Make_File(f.source + "/c", "last");
         return f.target;
     },
     "File copy error", "/broken",
     [](const Folders&, const Tree&, const Tree& after) {
         EXPECT_EQ(after.at("/a").bytes, "first");
         EXPECT_EQ(after.at("/c").bytes, "last");
         EXPECT_EQ(after.count("/broken"), 0u);
     }},
    {"PipeIsNoFile",
     [](const Folders& f) {
         // Opening a pipe for reading blocks until a writer appears. The copy has to recognise it
         // by its type, or the run would hang.
         mkfifo((f.source + "/pipe").c_str(), 0644);
         Make_File(f.source + "/z", "file");
         return f.target;
     },
     "File copy error", "/pipe",
     [](const Folders&, const Tree&, const Tree& after) {
         EXPECT_EQ(after.at("/z").bytes, "file");
         EXPECT_EQ(after.count("/pipe"), 0u);
     }},
    {"SourceFolderMissing",
     [](const Folders& f) {
         std::filesystem::remove_all(f.source);
         return f.target;
     },
     "No file to copy", "", Target_Unchanged},
    {"SourceIsNoFolder",
     [](const Folders& f) {
         std::filesystem::remove_all(f.source);
         // The source path still exists but now names a plain file, so an existence test alone
         // would not catch this case.
         Make_File(f.source, "a file, not a folder");
         return f.target;
     },
     "No file to copy", "", Target_Unchanged},
    {"TargetIsTheSource",
     [](const Folders& f) {
         Make_File(f.source + "/a", "first");
         return f.source;
     },
     "File copy error", "", nullptr},
    {"TargetIsTheSourceSpeltOtherwise",
     [](const Folders& f) {
         Make_File(f.source + "/a", "first");
         // The folder sub must exist for the path to resolve. The typed text differs from the
         // source path, yet "/sub/../" leads back to it, so comparing strings is not enough.
         std::filesystem::create_directory(f.source + "/sub");
         return f.source + "/sub/../";
     },
     "File copy error", "", nullptr},
    {"TargetInsideTheSource",
     [](const Folders& f) {
         Make_File(f.source + "/a", "first");
         std::filesystem::create_directory(f.source + "/sub");
         return f.source + "/sub";
     },
     "File copy error", "", nullptr},
    {"TargetNotYetMadeInsideTheSource",
     [](const Folders& f) {
         Make_File(f.source + "/a", "first");
         // Neither new nor deeper exists when the program runs, so there is no folder at the typed
         // path to look up.
         return f.source + "/new/deeper";
     },
     "File copy error", "", nullptr},
    {"TargetLinkedIntoTheSource",
     [](const Folders& f) {
         Make_File(f.source + "/a", "first");
         std::filesystem::create_directory(f.source + "/sub");
         // The target is replaced by a link into the source, which also drops the old file made by
         // the test. It is made again in sub because the common check reads "/old" through the
         // target path.
         std::filesystem::remove_all(f.target);
         symlink((f.source + "/sub").c_str(), f.target.c_str());
         Make_File(f.source + "/sub/old", "kept");
         return f.target;
     },
     "File copy error", "", nullptr},
    {"LinkLoopEnds",
     [](const Folders& f) {
         Make_File(f.source + "/file", "data");
         std::filesystem::create_directory(f.source + "/sub");
         // Both links lead back up: sub/up to the source and self to its own folder. Following
         // either would descend without end.
         symlink("..", (f.source + "/sub/up").c_str());
         symlink(".", (f.source + "/self").c_str());
         return f.target;
     },
     "3 files copied.", "",
     [](const Folders&, const Tree&, const Tree& after) {
         EXPECT_EQ(after.at("/file").bytes, "data");
         // The link must arrive as a link. For a link, bytes holds the text it points to, so "."
         // and ".." must come through unchanged.
         ASSERT_TRUE(after.at("/self").link);
         EXPECT_EQ(after.at("/self").bytes, ".");
         EXPECT_EQ(after.at("/sub/up").bytes, "..");
     }},
};

// GoogleTest finds this by name when it prints a parameter; without it a failure would show the
// struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.name;
}

class BadInput : public testing::TestWithParam<BadCase> {};

// Builds the common files, lets the case spoil them, runs the copy and then checks the box, the
// error text and both trees. The old file must survive in every case.
TEST_P(BadInput, ClearResultAndNothingLost) {
    const BadCase& c = GetParam();
    const CopyFolders folders;
    const Folders f{folders.source, folders.target, folders.source + "/" + PROGRAM_NAME};
    // The program and the old file are made before setup runs, so a case may remove or replace
    // them.
    Make_File(f.program, "program", 0755);
    Make_File(f.target + "/old", "kept");
    const std::string typed = c.setup(f);
    // Both trees are read after setup, so the case's own changes do not count as differences.
    const Tree sourceBefore = Read_Tree(f.source);
    const Tree before = Read_Tree(f.target);

    Script script;
    script.target = typed;
    const RunResult run = Run_PathCopy(f.program, script);

    ASSERT_EQ(run.boxes.size(), 1u) << run.err;
    EXPECT_EQ(run.boxes[0], c.box) << run.err;
    // An empty string skips this check; otherwise the text is appended to the source path, as in
    // source + "/broken".
    if (*c.errMentions) {
        EXPECT_NE(run.err.find(f.source + c.errMentions), std::string::npos) << run.err;
    }
    const Tree after = Read_Tree(f.target);
    EXPECT_EQ(after.at("/old").bytes, "kept");
    // The search starts at the common temporary folder, not just at the target, so a leftover
    // elsewhere under it is found as well.
    EXPECT_TRUE(Temporary_Files(folders.temp.path()).empty());
    if (c.check) {
        c.check(f, before, after);
    } else {
        // A refused target leaves the source exactly as it was.
        EXPECT_EQ(Difference(sourceBefore, Read_Tree(f.source)), "");
    }
}

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(PathCopy, BadInput, testing::ValuesIn(Bad_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A target that fills up: a process file-size limit stands in for a full
// disk. The file that does not fit keeps its old contents; the files that
// fit are copied whole.
TEST(PathCopyFullTarget, OldFileStaysAndNoTemporaryFile) {
    TempDir temp;
    const std::string source = temp.file("source");
    const std::string target = temp.file("target");
    std::filesystem::create_directories(source);
    std::filesystem::create_directories(target);
    Make_File(source + "/a-small", "small new");
    // 300000 bytes exceed the limit of 100000 set below, while the two small files fit. The large
    // one lies between them by name, so the copy has to go on after the failure.
    Make_File(source + "/b-large", std::string(300000, 'n'));
    Make_File(source + "/c-small", "other new");
    // The old files are read-only, so the small ones must be replaced in spite of their mode, and
    // the large one must keep that mode as well as its contents.
    for (const char* name : {"a-small", "b-large", "c-small"})
        Make_File(target + "/" + name, std::string("old ") + name, 0444);
    const Tree before = Read_Tree(target);

    // The limit and the ignored signal apply to a whole process, and a lowered hard limit cannot
    // be raised again without privilege. A child process keeps both away from the other tests.
    const ChildResult child = Run_In_Child([&] {
        Use_Registry_File(temp.file("registry"));
        // By default this signal ends the process at the first write past the limit. When it is
        // ignored, the write fails with an error that the copy can handle.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        Script script;
        script.target = target;
        const RunResult run = Run_PathCopy(source + "/" + PROGRAM_NAME, script);
        // The child reports through its output: the box text on the first line, then the error
        // text. The parent splits it at the first newline.
        std::printf("%s\n%s", run.boxes.empty() ? "" : run.boxes[0].c_str(), run.err.c_str());
        // _Exit does not flush stdio buffers, so without this call the report could be lost.
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(child.exited) << child.err;
    EXPECT_EQ(child.out.substr(0, child.out.find('\n')), "File copy error") << child.out;
    EXPECT_NE(child.out.find(target + "/b-large"), std::string::npos) << child.out;
    const Tree after = Read_Tree(target);
    EXPECT_EQ(after.at("/a-small").bytes, "small new");
    EXPECT_EQ(after.at("/c-small").bytes, "other new");
    // The failed file must be the old one in full, not a cut-off new one.
    EXPECT_EQ(after.at("/b-large").bytes, before.at("/b-large").bytes);
    EXPECT_EQ(after.at("/b-large").mode, before.at("/b-large").mode);
    EXPECT_TRUE(Temporary_Files(target).empty());
}
}  // namespace
