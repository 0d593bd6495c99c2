// The shell's folder browser: the player picks a folder; the answer is an
// item list that names it, freed through the shell allocator. The browser
// is a dialog of this layer: the folder's path in an edit field over a list
// of its sub-folders, where a click goes into one (".." up); tests put a
// chooser of their own in its place.
#pragma once

#include <functional>
#include <string>

#include "platform/message.h"

struct ItemIdList;
using LPITEMIDLIST = ItemIdList*;
using HRESULT = i32;
using ULONG = u32;
using BFFCALLBACK = int (*)(HWND browser, UINT message, LPARAM lParam, LPARAM data);

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SETSELECTIONA = WM_USER + 102;
// The display name buffer of BROWSEINFOA holds this many bytes.
constexpr DWORD BROWSE_DISPLAY_NAME_SIZE = 260;

struct BROWSEINFOA {
    HWND hwndOwner;
    LPITEMIDLIST pidlRoot;
    char* pszDisplayName;
    const char* lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};

// Null when the player cancelled or chose no existing folder.
LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* info);
// Copies the item's path (at most size - 1 bytes and a terminator); false
// when it does not fit.
BOOL SHGetPathFromIDListA(LPITEMIDLIST item, char* path, DWORD size);

struct IMalloc {
    virtual void Free(void* block) = 0;
    virtual ULONG Release() = 0;

  protected:
    ~IMalloc() = default;
};
HRESULT SHGetMalloc(IMalloc** allocator);

// Tests: a chooser that gets the start folder and the title and returns the
// chosen path (empty for a cancel); an empty function restores the browser.
using FolderChooser =
    std::function<std::string(const std::string& start, const std::string& title)>;
void Platform_Set_Folder_Chooser(FolderChooser chooser);
// Item lists made and not yet freed (tests).
int Platform_Item_Lists_Alive();
