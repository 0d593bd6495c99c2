// Running pathcopy in the test's process on real folders: the program file
// placed in a temporary source folder, the registry stand-in in a file of
// the test's own, the dialogs driven through the headless dialog layer.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "tests/support/temp_dir.h"

namespace pathcopy_test {

constexpr char PROGRAM_NAME[] = "pathcopy";

// What one run showed.
struct RunResult {
    std::vector<std::string> boxes;  // texts of the message boxes, in order
    std::vector<std::string> captions;
    std::string proposed;  // edit 1003's text when dialog 102 came up
    int low = -1;          // the progress bar's range and position at the end
    int high = -1;
    int position = -1;
    std::string status;  // the progress dialog's status text at the end
    bool progressShown = false;
    std::string err;  // standard error of the run
};

// How the run answers dialog 102: the target typed into the edit (or the
// proposed text kept), then OK or CANCEL; and what to do on each pass of
// dialog 101's loop.
struct Script {
    bool keepProposed = false;
    std::string target;
    bool cancelTarget = false;
    std::function<void(HWND progress)> progressPass;
};

// Runs PathCopy_Main with the program file at programPath.
RunResult Run_PathCopy(const std::string& programPath, const Script& script);

// The registry stand-in of this process: a file in its own folder.
void Use_Registry_File(const std::string& path);
void Set_Install_Value(const char* name, const std::string& text);

// A temporary folder holding the registry file, which is put in use, and
// the empty source and target folders of a copy.
struct CopyFolders {
    CopyFolders();
    TempDir temp;
    std::string source;
    std::string target;
};

// Everything under a folder, by relative path: bytes (or a link's target),
// mode bits and modification time.
struct Node {
    bool folder = false;
    bool link = false;
    std::string bytes;
    mode_t mode = 0;
    timespec mtime{};
};
using Tree = std::map<std::string, Node>;
Tree Read_Tree(const std::string& root);
// A file with bytes, a mode and a modification time of its own.
void Make_File(const std::string& path, const std::string& bytes, mode_t mode = 0644,
               long seconds = 1000000000);
// Names of the temporary files of a copy left anywhere under root.
std::vector<std::string> Temporary_Files(const std::string& root);
// The tree compared on what a copy keeps; "" when equal, else the first
// difference.
std::string Difference(const Tree& expected, const Tree& got);

}  // namespace pathcopy_test
