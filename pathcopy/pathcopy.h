// The folder copy utility: asks for a target folder, then copies the folder
// tree it was started from (less its own program file) into it on a worker
// thread, with a progress dialog and a result box.
#pragma once

#include <atomic>
#include <string>

#include "platform/dialog.h"
#include "platform/types.h"

// Dialog templates and their controls.
constexpr int IDD_PROGRESS = 101;
constexpr int IDD_TARGET_PATH = 102;
constexpr int IDC_PROGRESS_BAR = 1000;
constexpr int IDC_CANCEL = 1002;
constexpr int IDC_TARGET_EDIT = 1003;
constexpr int IDC_BROWSE = 1004;
constexpr int IDC_OK = 1005;
constexpr int IDC_STATUS = 1009;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

constexpr const char INSTALL_KEY_PATH[] = "SOFTWARE\\Halvern Interactive\\Kestrava 2";
constexpr const char INSTALL_VALUE[] = "EXECUTE";
constexpr const char FALLBACK_FOLDER[] = "C:\\Program Files\\Kestrava Ashfall2";
constexpr const char FALLBACK_DEMO_FOLDER[] = "C:\\Program Files\\Kestrava Ashfall2 데모";
constexpr const char BROWSE_TITLE[] = "CopyPat";
constexpr const char RESULT_CAPTION[] = "Copy";
constexpr const char TEXT_NO_FILE[] = "No file to copy";
constexpr const char TEXT_COPY_ERROR[] = "File copy error";
constexpr const char TEXT_ONE_FILE[] = "1 file copied.";
constexpr const char TEXT_FILES[] = "%d files copied.";

// What the copy thread works with, filled before it starts.
struct CopyJob {
    HWND dialog = nullptr;
    HWND status = nullptr;    // control 1009
    HWND progress = nullptr;  // control 1000
    u16 progressMin = 0;
    u16 progressMax = 0;
    std::string source;
    std::string target;
    // Files that could not be copied; each was reported on standard error.
    i32 failures = 0;
};

// The running program's file, the folder it lies in and the folder the
// player confirmed (empty when cancelled).
extern std::string g_programPath;
extern std::string g_sourceFolder;
extern std::string g_targetFolder;
// Set while the copy may go on; the copy thread reads it before each entry.
extern std::atomic<i32> g_running;
// Set when the player cancelled the progress dialog: no result box then.
extern std::atomic<bool> g_cancelled;

// Shows both dialogs; 0.
int PathCopy_Main();

INT_PTR TargetPath_DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR Progress_DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
const DialogTemplate& TargetPath_Template();
const DialogTemplate& Progress_Template();

// The copy thread's body: counts, copies, shows the result and closes the
// progress dialog; 0.
u32 CopyThread(CopyJob* job);
// Copies the tree under `from` into `to`: the number of files copied (with
// no job, the number that would be copied; a sub-folder that cannot be
// listed counts as one), or -1 when a folder could not be made.
i32 CopyTree(const std::string& from, const std::string& to, CopyJob* job);
// 1 when source was copied to destination; the old destination stays when
// the copy fails.
i32 CopyOneFile(const std::string& source, const std::string& destination);
// 1 when the path is, or now is, a folder.
i32 MakeFolder(const std::string& path);
// 1 and the path's attributes when it exists (a link is not followed).
i32 GetPathAttributes(const std::string& path, DWORD* attributes);
// Whether target is source, lies inside it or above it, after resolving
// links and "." and ".." (a target that does not exist yet is resolved as
// far as it does): copying would then write over the source's own files.
bool Target_Overlaps_Source(const std::string& source, const std::string& target);

// Cuts the last part of a path in place: at the last "\" or "/", or after
// a drive's ":" when nothing follows a separator.
void CutLastPathPart(char* text);
// Reads a text value of HKEY_LOCAL_MACHINE into buffer (always terminated);
// 1 on success.
i32 ReadRegString(const char* keyPath, const char* valueName, char* buffer, DWORD size);
