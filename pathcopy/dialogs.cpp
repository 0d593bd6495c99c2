/*
 * Runs the utility as two modal dialogs in a row. The first takes the program's own folder as the
 * source and a target path from the player; the second starts CopyThread on g_job and shows its
 * progress. They pass data through the global folder strings, where an empty target means
 * cancelled and makes the second dialog close itself. Its cancel and close both go through
 * Stop_Copy, which joins the thread before ending the dialog, so the window handles in g_job last
 * as long as the thread uses them.
 */
#include <climits>
#include <iterator>
#include <thread>
#include <vector>

#include "pathcopy/pathcopy.h"
#include "platform/module.h"
#include "platform/shell_browse.h"

namespace {

constexpr char DIALOG_FONT[] = "MS Sans Serif";
constexpr u16 DIALOG_POINTS = 8;

const DialogItem Target_Path_Items[] = {
    {DIALOG_EDIT, "", WS_BORDER | ES_AUTOHSCROLL, 5, 10, 167, 14, IDC_TARGET_EDIT},
    {DIALOG_BUTTON, "BROWSE", BS_PUSHBUTTON, 176, 10, 40, 14, IDC_BROWSE},
    {DIALOG_BUTTON, "OK", BS_DEFPUSHBUTTON, 49, 32, 59, 19, IDC_OK},
    {DIALOG_BUTTON, "CANCEL", BS_PUSHBUTTON, 115, 32, 59, 19, IDC_CANCEL},
};

const DialogItem Progress_Items[] = {
    {DIALOG_STATIC, "Static", 0, 10, 10, 205, 7, IDC_STATUS},
    {PROGRESS_CLASS, "", WS_BORDER, 15, 30, 195, 15, IDC_PROGRESS_BAR},
    {DIALOG_BUTTON, "CANCEL", BS_PUSHBUTTON, 78, 53, 69, 18, IDC_CANCEL},
};

// The thread holds a pointer to this job, so it must outlive the dialog procedure's call that
// starts it.
CopyJob g_job;
// Must be joined before it is assigned again or destroyed; a std::thread that is still joinable
// then ends the program.
std::thread g_copyThread;

std::string Item_Text(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    // One more than the length, for the terminator; an empty control gives an empty string.
    std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(item)) + 1, 0);
    GetWindowTextA(item, text.data(), static_cast<int>(text.size()));
    return text.data();
}

std::string Cut(std::string path) {
    CutLastPathPart(path.data());
    // The cut writes a terminator inside the string without changing its size. Building a new
    // string from c_str() drops the rest: "/g/copy" becomes "/g".
    return path.c_str();
}

std::string Module_File_Name() {
    std::vector<char> path(PATH_MAX);
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A length equal to the buffer's size means the name was cut. The empty result then empties
    // the source folder too, and the progress dialog closes without copying.
    return n > 0 && n < path.size() ? std::string(path.data(), n) : std::string();
}

// The installed game's folder, or the first fallback folder there is.
std::string Proposed_Target() {
    std::vector<char> value(PATH_MAX);
    ReadRegString(INSTALL_KEY_PATH, INSTALL_VALUE, value.data(), static_cast<DWORD>(value.size()));
    // The value's last part is cut off to leave a folder. A failed read left an empty text, which
    // the cut does not change, so the test below covers both cases.
    CutLastPathPart(value.data());
    if (value[0]) return value.data();
    for (const char* fallback : {FALLBACK_FOLDER, FALLBACK_DEMO_FOLDER}) {
        DWORD attributes = 0;
        if (GetPathAttributes(fallback, &attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return fallback;
    }
    // With no folder found the edit field starts empty.
    return std::string();
}

int Select_Start_Folder(HWND browser, UINT message, LPARAM, LPARAM data) {
    // The 1 says that data is a path text and not an item list.
    if (message == BFFM_INITIALIZED) SendMessageA(browser, BFFM_SETSELECTIONA, 1, data);
    return 0;
}

void Browse(HWND dialog) {
    // The browser's callback gets a pointer into this string, so it must live until
    // SHBrowseForFolderA returns.
    const std::string start = Item_Text(dialog, IDC_TARGET_EDIT);
    char name[BROWSE_DISPLAY_NAME_SIZE] = {};
    BROWSEINFOA info{dialog,
                     nullptr,
                     name,
                     BROWSE_TITLE,
                     BIF_RETURNONLYFSDIRS,
                     Select_Start_Folder,
                     reinterpret_cast<LPARAM>(start.c_str()),
                     0};
    LPITEMIDLIST item = SHBrowseForFolderA(&info);
    // The player cancelled: the edit field keeps its text.
    if (!item) return;
    std::vector<char> path(PATH_MAX);
    // An item without a file system path leaves the edit field as it was.
    if (SHGetPathFromIDListA(item, path.data(), static_cast<DWORD>(path.size())))
        SetDlgItemTextA(dialog, IDC_TARGET_EDIT, path.data());
    IMalloc* allocator = nullptr;
    // The item list belongs to the caller and must be freed with the shell's allocator, which is
    // itself released afterwards.
    if (SHGetMalloc(&allocator) == 0) {
        allocator->Free(item);
        allocator->Release();
    }
}

// A cancel or a close: the copy stops before its next entry and the dialog
// ends once the thread has (the file being copied is finished or its
// temporary file removed).
void Stop_Copy(HWND dialog) {
    // Set before g_running is cleared: a thread that stops because of g_running then also finds
    // g_cancelled set and shows no result box.
    g_cancelled = true;
    g_running = 0;
    // Not joinable when the dialog closed without starting a copy; join would throw then.
    if (g_copyThread.joinable()) g_copyThread.join();
    EndDialog(dialog, 0);
}

}  // namespace

const DialogTemplate& TargetPath_Template() {
    // Static, so the returned reference stays valid while the dialog is shown; the item table it
    // points to is static as well.
    static const DialogTemplate t{DS_CENTER,
                                  "Target Path",
                                  222,
                                  58,
                                  DIALOG_FONT,
                                  DIALOG_POINTS,
                                  Target_Path_Items,
                                  static_cast<int>(std::size(Target_Path_Items))};
    return t;
}

const DialogTemplate& Progress_Template() {
    static const DialogTemplate t{DS_CENTER,
                                  "",
                                  227,
                                  79,
                                  DIALOG_FONT,
                                  DIALOG_POINTS,
                                  Progress_Items,
                                  static_cast<int>(std::size(Progress_Items))};
    return t;
}

INT_PTR TargetPath_DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            g_programPath = Module_File_Name();
            // Derived from g_programPath, so that the paths built during the walk can match it and
            // the program's file is left out.
            g_sourceFolder = Cut(g_programPath);
            SetDlgItemTextA(dialog, IDC_TARGET_EDIT, Proposed_Target().c_str());
            return 1;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_BROWSE:
                    Browse(dialog);
                    break;
                case IDC_OK:
                    // Read before the dialog ends, while the edit control still exists.
                    g_targetFolder = Item_Text(dialog, IDC_TARGET_EDIT);
                    EndDialog(dialog, 0);
                    break;
                case IDC_CANCEL:
                    // An empty target is the sign of a cancel that the progress dialog tests for.
                    g_targetFolder.clear();
                    EndDialog(dialog, 0);
                    break;
                default:
                    break;
            }
            return 1;
        case WM_CLOSE:
            g_targetFolder.clear();
            EndDialog(dialog, 0);
            return 1;
        default:
            return 0;
    }
}

INT_PTR Progress_DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            // No thread was started here, so the posted close finds nothing to join and just ends
            // the dialog.
            if (g_targetFolder.empty() || g_sourceFolder.empty()) {
                PostMessageA(dialog, WM_CLOSE, 0, 0);
                return 1;
            }
            // Clears the failure count and handles of an earlier run; no copy thread is running at
            // this point.
            g_job = CopyJob{};
            g_job.dialog = dialog;
            g_job.status = GetDlgItem(dialog, IDC_STATUS);
            SetWindowTextA(g_job.status, g_targetFolder.c_str());
            g_job.progress = GetDlgItem(dialog, IDC_PROGRESS_BAR);
            // A provisional range, replaced by CopyThread once it has counted the files.
            SendMessageA(g_job.progress, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
            g_job.progressMin = 0;
            g_job.progressMax = 100;
            g_job.source = g_sourceFolder;
            g_job.target = g_targetFolder;
            // Set before the thread starts, so that a cancel that comes
            // first is not undone by it.
            g_running = 1;
            g_cancelled = false;
            // Every field the thread reads is filled by now; afterwards the job is the thread's to
            // change.
            g_copyThread = std::thread(CopyThread, &g_job);
            return 1;
        case WM_COMMAND:
            if (LOWORD(wParam) != IDC_CANCEL) return 0;
            Stop_Copy(dialog);
            return 1;
        case WM_CLOSE:
            // Also the copy thread's own close, once it has shown the result.
            Stop_Copy(dialog);
            return 1;
        default:
            return 0;
    }
}

int PathCopy_Main() {
    DialogBoxIndirectParamA(nullptr, &TargetPath_Template(), nullptr, TargetPath_DialogProc, 0);
    // Opened even after a cancel in the first dialog, since it closes itself when the target is
    // empty.
    DialogBoxIndirectParamA(nullptr, &Progress_Template(), nullptr, Progress_DialogProc, 0);
    return 0;
}
