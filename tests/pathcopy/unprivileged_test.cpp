// pathcopy run by a user who may not read everything, and with a target
// that would write over the source: each run ends with "File copy error",
// names what it could not copy on standard error and copies the rest. As
// root every mode still reads and lists, so each run is made in a child
// that first drops to an unprivileged user id.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "tests/pathcopy/pathcopy_run.h"
#include "tests/support/child_process.h"

namespace {
using namespace pathcopy_test;
namespace fs = std::filesystem;

// The user and group id of nobody on Debian.
constexpr uid_t UNPRIVILEGED_ID = 65534;

struct UserFolders {
    std::string temp;
    std::string source;
    std::string target;
};

struct UnprivilegedCase {
    const char* name;
    // Makes the source's entries; the target folder to type.
    std::function<std::string(const UserFolders& f)> setup;
    // Takes rights away from the source's entries, as their owner.
    std::function<void(const UserFolders& f)> lock;
    const char* errMentions;  // the path under the source standard error names
    // The target afterwards (the source is unchanged in every case).
    std::function<void(const Tree& after)> check;
};

const UnprivilegedCase Unprivileged_Cases[] = {
    {"UnreadableFile",
     [](const UserFolders& f) {
         Make_File(f.source + "/a", "first");
         Make_File(f.source + "/secret", "hidden");
         Make_File(f.source + "/z", "last");
         return f.target;
     },
     [](const UserFolders& f) { chmod((f.source + "/secret").c_str(), 0); }, "/secret",
     [](const Tree& after) {
         EXPECT_EQ(after.at("/a").bytes, "first");
         EXPECT_EQ(after.at("/z").bytes, "last");
         EXPECT_EQ(after.count("/secret"), 0u);
     }},
    {"UnlistableSubFolder",
     [](const UserFolders& f) {
         Make_File(f.source + "/a", "first");
         fs::create_directory(f.source + "/locked");
         Make_File(f.source + "/locked/inner", "not seen");
         Make_File(f.source + "/z", "last");
         return f.target;
     },
     [](const UserFolders& f) { chmod((f.source + "/locked").c_str(), 0); }, "/locked",
     [](const Tree& after) {
         EXPECT_EQ(after.at("/a").bytes, "first");
         EXPECT_EQ(after.at("/z").bytes, "last");
         EXPECT_EQ(after.count("/locked/inner"), 0u);
     }},
    // Nothing else to copy: still a failure, not "No file to copy".
    {"OnlyAnUnlistableSubFolder",
     [](const UserFolders& f) {
         fs::create_directory(f.source + "/locked");
         Make_File(f.source + "/locked/inner", "not seen");
         return f.target;
     },
     [](const UserFolders& f) { chmod((f.source + "/locked").c_str(), 0); }, "/locked",
     [](const Tree& after) { EXPECT_EQ(after.count("/locked/inner"), 0u); }},
    // A folder of the source's own name inside it would be copied over the
    // source's own files.
    {"TargetAboveTheSource",
     [](const UserFolders& f) {
         Make_File(f.source + "/a", "outer");
         fs::create_directory(f.source + "/source");
         Make_File(f.source + "/source/a", "inner");
         return f.temp;
     },
     nullptr, "", nullptr},
    {"TargetAboveTheSourceSpeltOtherwise",
     [](const UserFolders& f) {
         Make_File(f.source + "/a", "outer");
         fs::create_directory(f.source + "/source");
         Make_File(f.source + "/source/a", "inner");
         return f.source + "/source/../..";
     },
     nullptr, "", nullptr},
};

void PrintTo(const UnprivilegedCase& c, std::ostream* out) {
    *out << c.name;
}

// Hands the tree to the unprivileged user (as root), so that it can be
// read there and its rights taken away by their owner.
void Unprivileged_Hand_Over(const std::string& root) {
    if (geteuid() != 0) return;
    lchown(root.c_str(), UNPRIVILEGED_ID, UNPRIVILEGED_ID);
    for (const auto& entry : fs::recursive_directory_iterator(root))
        lchown(entry.path().c_str(), UNPRIVILEGED_ID, UNPRIVILEGED_ID);
}

// Gives the entries whose rights the test took away the modes they were
// made with.
void Unprivileged_Unlock(const std::string& root) {
    for (auto it = fs::recursive_directory_iterator(root); it != fs::end(it); ++it) {
        struct stat info {};
        if (lstat(it->path().c_str(), &info) != 0 || (info.st_mode & 07777) != 0) continue;
        chmod(it->path().c_str(), S_ISDIR(info.st_mode) ? 0755 : 0644);
    }
}

class PathCopyUnprivileged : public testing::TestWithParam<UnprivilegedCase> {};

TEST_P(PathCopyUnprivileged, FailsWithTheReasonAndCopiesTheRest) {
    const UnprivilegedCase& c = GetParam();
    const CopyFolders folders;
    const UserFolders f{folders.temp.path(), folders.source, folders.target};
    const std::string program = f.source + "/" + PROGRAM_NAME;
    Make_File(program, "program", 0755);
    Make_File(f.target + "/old", "kept");
    const std::string typed = c.setup(f);
    const Tree sourceBefore = Read_Tree(f.source);
    Unprivileged_Hand_Over(f.temp);

    const ChildResult child = Run_In_Child([&] {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(UNPRIVILEGED_ID) != 0 ||
                               setuid(UNPRIVILEGED_ID) != 0)) {
            std::printf("cannot drop to user %u\n", UNPRIVILEGED_ID);
            std::fflush(stdout);
            std::_Exit(1);
        }
        if (c.lock) c.lock(f);
        Script script;
        script.target = typed;
        const RunResult run = Run_PathCopy(program, script);
        std::printf("%s\n%s", run.boxes.empty() ? "" : run.boxes[0].c_str(), run.err.c_str());
        std::fflush(stdout);
        std::_Exit(0);
    });
    Unprivileged_Unlock(f.temp);

    ASSERT_TRUE(child.exited && child.status == 0) << child.out << child.err;
    EXPECT_EQ(child.out.substr(0, child.out.find('\n')), "File copy error") << child.out;
    if (*c.errMentions) {
        const std::string line = "pathcopy: " + f.source + c.errMentions + ": Permission denied";
        EXPECT_NE(child.out.find(line), std::string::npos) << child.out;
    } else {
        EXPECT_NE(child.out.find("above it"), std::string::npos) << child.out;
    }
    EXPECT_EQ(Difference(sourceBefore, Read_Tree(f.source)), "");
    const Tree after = Read_Tree(f.target);
    EXPECT_EQ(after.at("/old").bytes, "kept");
    if (c.check) c.check(after);
    EXPECT_TRUE(Temporary_Files(f.temp).empty());
}

INSTANTIATE_TEST_SUITE_P(PathCopy, PathCopyUnprivileged, testing::ValuesIn(Unprivileged_Cases),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
