/*
 * Runs the copy program inside the test's process and gathers what it showed, and builds and
 * compares the folders it works on. A run hooks a driver into the dialog layer, which answers the
 * target dialog from the script and remembers the progress dialog, whose final state is read once
 * the program's main function has returned. Folders are read into maps keyed by relative path, and
 * those snapshots are what the comparison and the search for temporary files work on. The module
 * file name, the dialog driver and the registry's environment variable belong to the whole
 * process, so runs must not overlap.
 */
#include "tests/pathcopy/pathcopy_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "pathcopy/pathcopy.h"
#include "platform/module.h"
#include "platform/msgbox.h"
#include "platform/registry.h"

namespace pathcopy_test {

RunResult Run_PathCopy(const std::string& programPath, const Script& script) {
    RunResult result;
    Platform_Set_Module_File_Name(programPath);
    Platform_Clear_Message_Boxes();
    std::set<HWND> answered;
    HWND progress = nullptr;
    Platform_Set_Dialog_Driver([&](HWND dialog) {
        if (Platform_Dialog_Caption(dialog) == "Target Path") {
            // The driver can be called again for the same dialog. Answering once keeps the
            // proposed text from being overwritten by the text typed below, and the button from
            // being pressed twice.
            if (!answered.insert(dialog).second) return;
            result.proposed = Platform_Dialog_Item_Text(dialog, IDC_TARGET_EDIT);
            if (!script.keepProposed)
                SetDlgItemTextA(dialog, IDC_TARGET_EDIT, script.target.c_str());
            Platform_Dialog_Press(dialog, script.cancelTarget ? IDC_CANCEL : IDC_OK);
            return;
        }
        progress = dialog;
        result.progressShown = true;
        // An empty std::function would throw when called, so a script may leave this unset.
        if (script.progressPass) script.progressPass(dialog);
    });
    testing::internal::CaptureStderr();
    PathCopy_Main();
    result.err = testing::internal::GetCapturedStderr();
    // The driver holds references to this function's locals and must be gone before they are.
    Platform_Set_Dialog_Driver(nullptr);
    Platform_Set_Module_File_Name("");
    // Stays null when no progress dialog came up, as after CANCEL; the range and position then
    // keep their -1.
    if (progress) {
        Platform_Dialog_Progress(progress, IDC_PROGRESS_BAR, &result.low, &result.high,
                                 &result.position);
        result.status = Platform_Dialog_Item_Text(progress, IDC_STATUS);
    }
    for (const MessageBoxRecord& box : Platform_Message_Boxes()) {
        result.boxes.push_back(box.text);
        result.captions.push_back(box.caption);
    }
    return result;
}

void Use_Registry_File(const std::string& path) {
    setenv("TORV_REGISTRY", path.c_str(), 1);
    // A file left from before would bring its values along; failure because there is none is
    // ignored.
    std::remove(path.c_str());
}

// Both paths come from temp, which must therefore stay declared before them in the struct.
CopyFolders::CopyFolders() : source(temp.file("source")), target(temp.file("target")) {
    Use_Registry_File(temp.file("registry"));
    std::filesystem::create_directories(source);
    std::filesystem::create_directories(target);
}

void Set_Install_Value(const char* name, const std::string& text) {
    HKEY key = nullptr;
    // A failed ASSERT returns from this function alone; the calling test carries on without the
    // value.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, INSTALL_KEY_PATH, 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size includes the terminator: "/x/y/torv" is stored as 10 bytes.
    RegSetValueExA(key, name, 0, REG_EXPAND_SZ, reinterpret_cast<const u8*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
}

namespace {
// Adds the entries below root + relative to the tree, with keys such as "/maps" and then
// "/maps/first.map". A folder that can't be opened keeps its own entry, made by the caller, but
// adds nothing below it. The names are collected first so that the folder is closed before the
// recursion.
void Read_Into(const std::string& root, const std::string& relative, Tree* tree) {
    DIR* dir = opendir((root + relative).c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.push_back(e->d_name);
    closedir(dir);
    for (const std::string& name : names) {
        const std::string rel = relative + "/" + name;
        const std::string full = root + rel;
        struct stat info {};
        // lstat describes a link itself, so links are recorded and not followed, and a link to a
        // parent folder can't cause endless recursion.
        if (lstat(full.c_str(), &info) != 0) continue;
        Node node;
        node.mode = info.st_mode & 07777;
        node.mtime = info.st_mtim;
        if (S_ISDIR(info.st_mode)) {
            node.folder = true;
            (*tree)[rel] = node;
            Read_Into(root, rel, tree);
            continue;
        }
        if (S_ISLNK(info.st_mode)) {
            node.link = true;
            char target[4096];
            const ssize_t n = readlink(full.c_str(), target, sizeof target);
            node.bytes.assign(target, n > 0 ? static_cast<std::size_t>(n) : 0);
        } else if (S_ISREG(info.st_mode)) {
            std::ifstream in(full, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            node.bytes = s.str();
        }
        (*tree)[rel] = node;
    }
}
}  // namespace

Tree Read_Tree(const std::string& root) {
    Tree tree;
    Read_Into(root, "", &tree);
    return tree;
}

void Make_File(const std::string& path, const std::string& bytes, mode_t mode, long seconds) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    // The mode comes after the bytes, because 0444 could block the writing, and chmod isn't
    // narrowed by the umask. The time comes last, since writing would change it; its odd
    // nanoseconds expose a copy that keeps whole seconds only.
    chmod(path.c_str(), mode);
    const timespec times[2] = {{seconds, 0}, {seconds, 123456789}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

std::vector<std::string> Temporary_Files(const std::string& root) {
    std::vector<std::string> found;
    // The slash ties the match to the start of a name: "/sub/.pathcopy-1" is found,
    // "/a.pathcopy-1" is not.
    for (const auto& [path, node] : Read_Tree(root))
        if (path.find("/.pathcopy-") != std::string::npos) found.push_back(path);
    return found;
}

// Folders are compared by presence and kind alone, links by their target too, and plain files also
// by mode and time to the nanosecond. The second loop is needed for entries that exist only in
// got.
std::string Difference(const Tree& expected, const Tree& got) {
    for (const auto& [path, want] : expected) {
        auto it = got.find(path);
        if (it == got.end()) return path + " is missing";
        const Node& have = it->second;
        if (want.folder != have.folder || want.link != have.link) return path + " changed kind";
        if (want.folder) continue;
        if (want.bytes != have.bytes) return path + " differs in its bytes";
        if (want.link) continue;
        if (want.mode != have.mode) return path + " differs in its mode";
        if (want.mtime.tv_sec != have.mtime.tv_sec || want.mtime.tv_nsec != have.mtime.tv_nsec)
            return path + " differs in its time";
    }
    for (const auto& [path, node] : got)
        if (!expected.count(path)) return path + " should not be there";
    return "";
}

}  // namespace pathcopy_test
