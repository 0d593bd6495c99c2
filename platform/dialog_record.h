// The records behind dialogs and their controls, shared by the dialog
// layer's sources. Every field is guarded by Dialog_Lock(): the copy of a
// dialog's worker thread sets texts and positions while the dialog's own
// thread draws them.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/window_record.h"

struct DialogRecord;

struct DialogControl {
    std::unique_ptr<PlatformWindow> window;  // the control's handle
    DialogRecord* owner = nullptr;
    std::string kind;  // DIALOG_EDIT, DIALOG_STATIC, DIALOG_BUTTON or PROGRESS_CLASS
    int id = 0;
    DWORD style = 0;
    RECT rect{};  // in the dialog's client area, pixels
    std::string text;
    int low = 0;
    int high = 100;
    int position = 0;
    std::vector<std::string> items;  // a list box's
    int selected = -1;
    int top = 0;  // the first item shown
};

struct DialogRecord {
    HWND window = nullptr;
    DLGPROC proc = nullptr;
    std::string caption;
    std::string fontName;
    u16 pointSize = 8;
    std::vector<std::unique_ptr<DialogControl>> controls;
    int width = 0;  // client area, pixels
    int height = 0;
    int lineHeight = 0;  // a list box row, pixels
    int focus = -1;      // index of the edit that takes typed text
    int pressed = -1;    // index of the button held down by the mouse
    bool running = false;
    std::atomic<bool> ended{false};  // EndDialog may come from any thread
    INT_PTR result = 0;
    bool dirty = true;
    ScreenPicture picture;
    bool drawn = false;
};

std::recursive_mutex& Dialog_Lock();
// Null for a handle that is no dialog (no control) of this layer.
DialogRecord* Find_Dialog(HWND dialog);
DialogControl* Find_Control(HWND control);
DialogControl* Find_Item(DialogRecord* dialog, int id);

// Draws the dialog into its picture (lock held).
void Paint_Dialog(DialogRecord* dialog);
// The list box row at client height y, or -1.
int List_Row(const DialogRecord* dialog, const DialogControl& list, int y);
// Pixels of one dialog unit across and down, for a font of the template.
void Dialog_Base_Units(const char* fontName, u16 pointSize, int* baseX, int* baseY);
