/*
 * Lets the player pick a folder and hands the choice out as a heap item that callers see only as a
 * pointer. SHBrowseForFolderA first runs the caller's callback against a temporary window, whose
 * Browser_Proc stores the wanted start folder in g_selection. It then asks the installed chooser
 * or the built-in dialog for a path and wraps the answer in an ItemIdList. SHGetPathFromIDListA
 * reads that path back, and the item must be freed through the allocator from SHGetMalloc, which
 * also keeps g_alive in step.
 */
#include "platform/shell_browse.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/dialog.h"
#include "platform/window_record.h"

struct ItemIdList {
    std::string path;
};

namespace {
constexpr int IDC_FOLDER = 100;
constexpr int IDOK_COMMAND = 1;
constexpr int IDCANCEL_COMMAND = 2;

FolderChooser g_chooser;
std::atomic<int> g_alive{0};

// The browser's window while it is being set up: it takes the selection the
// caller's callback asks for.
std::string g_selection;

LRESULT Browser_Proc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    // A nonzero wParam says that lParam is a path string; with zero it stands for an item list,
    // which must not be read as text.
    if (message == BFFM_SETSELECTIONA && wParam && lParam)
        g_selection = reinterpret_cast<const char*>(lParam);
    return 0;
}

constexpr int IDC_FOLDERS = 101;
constexpr char PARENT_ENTRY[] = "..";

const DialogItem Browse_Items[] = {
    {DIALOG_EDIT, "", WS_BORDER | ES_AUTOHSCROLL, 7, 7, 226, 14, IDC_FOLDER},
    {DIALOG_LISTBOX, "", WS_BORDER, 7, 25, 226, 96, IDC_FOLDERS},
    {DIALOG_BUTTON, "OK", BS_DEFPUSHBUTTON, 122, 127, 50, 14, IDOK_COMMAND},
    {DIALOG_BUTTON, "Cancel", BS_PUSHBUTTON, 183, 127, 50, 14, IDCANCEL_COMMAND},
};

// Lives on Browse_Dialog's stack and is filled by Browse_Proc; folder carries the start path in
// and the answer out.
struct BrowseState {
    std::string folder;  // the edit's text at the end
    std::string shown;   // the folder whose sub-folders the list shows
    bool chosen = false;
};

// "/games//" becomes "/games", while a lone "/" is kept because the loop stops at one character.
std::string Without_Trailing_Slash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Expects no trailing slash: "/games/saves" gives "/games", "/games" gives "/", and a name without
// a slash is its own parent.
std::string Parent_Of(const std::string& folder) {
    const std::size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos) return folder;
    return slash == 0 ? "/" : folder.substr(0, slash);
}

std::string Child_Of(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The list: ".." above anything but the root, then the sub-folders in name
// order (hidden ones left out).
void Show_Folder(HWND dialog, BrowseState* state, const std::string& folder) {
    state->shown = Without_Trailing_Slash(folder);
    HWND list = GetDlgItem(dialog, IDC_FOLDERS);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    if (state->shown.empty()) return;
    if (state->shown != "/")
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(PARENT_ENTRY));
    std::vector<std::string> names;
    // A folder that cannot be opened gets no sub-folders, but below the root it still shows "..",
    // so the player can leave it.
    if (DIR* dir = opendir(state->shown.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            struct stat info {};
            // The dot test drops "." and ".." along with the hidden names. stat needs the full
            // path, since a bare name would be looked up in the working directory, and it follows
            // links, so a link to a folder is listed too.
            if (name[0] != '.' && stat(Child_Of(state->shown, name).c_str(), &info) == 0 &&
                S_ISDIR(info.st_mode))
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

std::string Window_Text(HWND window) {
    // The extra byte takes the terminator that GetWindowTextA writes; the resize then cuts the
    // string to the count it returned.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A click on a list entry goes into that folder (or up for "..").
void Enter_Selected(HWND dialog, BrowseState* state) {
    HWND list = GetDlgItem(dialog, IDC_FOLDERS);
    const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (index == LB_ERR || length == LB_ERR) return;
    std::string name(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(name.data()));
    name.resize(static_cast<std::size_t>(length));
    // The name ".." can only be the parent entry here, because Show_Folder lists no sub-folder
    // that starts with a dot.
    const std::string folder =
        name == PARENT_ENTRY ? Parent_Of(state->shown) : Child_Of(state->shown, name);
    SetDlgItemTextA(dialog, IDC_FOLDER, folder.c_str());
    Show_Folder(dialog, state, folder);
}

INT_PTR Browse_Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only WM_INITDIALOG brings the pointer, so it is kept for the later messages; being static,
    // it serves one open dialog at a time.
    static BrowseState* state = nullptr;
    if (message == WM_INITDIALOG) {
        state = reinterpret_cast<BrowseState*>(lParam);
        SetDlgItemTextA(dialog, IDC_FOLDER, state->folder.c_str());
        Show_Folder(dialog, state, state->folder);
        return 1;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_FOLDERS) {
        if (HIWORD(wParam) == LBN_SELCHANGE) Enter_Selected(dialog, state);
        return 1;
    }
    const bool ok = message == WM_COMMAND && LOWORD(wParam) == IDOK_COMMAND;
    const bool cancel =
        (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL_COMMAND) || message == WM_CLOSE;
    if (!ok && !cancel) return 0;
    // The edit decides, not the list: a typed path is returned, although typing does not refresh
    // the list.
    if (ok) state->folder = Window_Text(GetDlgItem(dialog, IDC_FOLDER));
    state->chosen = ok;
    EndDialog(dialog, ok);
    return 1;
}

// The built-in browser: the folder's path to edit over the list of its
// sub-folders.
std::string Browse_Dialog(HWND owner, const std::string& start, const std::string& title) {
    const DialogTemplate t{DS_CENTER,
                           title.c_str(),
                           240,
                           148,
                           "MS Sans Serif",
                           8,
                           Browse_Items,
                           static_cast<int>(std::size(Browse_Items))};
    BrowseState state{start, "", false};
    DialogBoxIndirectParamA(nullptr, &t, owner, Browse_Proc, reinterpret_cast<LPARAM>(&state));
    return state.chosen ? state.folder : std::string();
}

bool Is_Folder(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

class ShellAllocator : public IMalloc {
  public:
    void Free(void* block) override {
        if (!block) return;
        // The block must be an item made by SHBrowseForFolderA, since nothing can check the type
        // behind a void pointer.
        delete static_cast<ItemIdList*>(block);
        --g_alive;
    }
    ULONG Release() override { return 1; }
};
ShellAllocator g_allocator;
}  // namespace

LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* info) {
    if (!info) return nullptr;
    PlatformWindow browser;
    browser.proc = Browser_Proc;
    browser.title = info->lpszTitle ? info->lpszTitle : "";
    // Drops the start folder of an earlier call, in case this callback sets none.
    g_selection.clear();
    if (info->lpfn) info->lpfn(&browser, BFFM_INITIALIZED, 0, info->lParam);
    browser.alive = false;
    const std::string start = g_selection;
    const std::string chosen = g_chooser ? g_chooser(start, browser.title)
                                         : Browse_Dialog(info->hwndOwner, start, browser.title);
    // With the flag a cancel ends here too, as an empty path is no folder; without it a non-empty
    // path is accepted whether or not it exists.
    if ((info->ulFlags & BIF_RETURNONLYFSDIRS) && !Is_Folder(chosen)) return nullptr;
    if (chosen.empty()) return nullptr;
    if (info->pszDisplayName) {
        const std::size_t slash = chosen.find_last_of('/');
        const std::string name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
        // Leaves a byte for the terminator: a name of 300 bytes is cut to 259.
        const std::size_t n = std::min<std::size_t>(name.size(), BROWSE_DISPLAY_NAME_SIZE - 1);
        std::memcpy(info->pszDisplayName, name.data(), n);
        info->pszDisplayName[n] = 0;
    }
    ++g_alive;
    return new ItemIdList{chosen};
}

BOOL SHGetPathFromIDListA(LPITEMIDLIST item, char* path, DWORD size) {
    // The terminator needs its own byte, so a path of 259 bytes fits a size of 260 and one of 260
    // does not. A failure leaves an empty string wherever there is a buffer to hold it.
    if (!item || !path || size == 0 || item->path.size() >= size) {
        if (path && size) path[0] = 0;
        return 0;
    }
    std::memcpy(path, item->path.c_str(), item->path.size() + 1);
    return 1;
}

HRESULT SHGetMalloc(IMalloc** allocator) {
    if (!allocator) return -1;
    *allocator = &g_allocator;
    return 0;
}

void Platform_Set_Folder_Chooser(FolderChooser chooser) {
    g_chooser = std::move(chooser);
}

int Platform_Item_Lists_Alive() {
    return g_alive;
}
