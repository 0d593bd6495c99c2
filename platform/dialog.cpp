/*
 * Runs modal dialogs on top of window messages: DialogBoxIndirectParamA builds a record from the
 * template, then dispatches messages until EndDialog marks the record as ended, and returns its
 * result. Controls have windows of their own, whose procedure answers text, list and progress
 * messages from the record. Mouse and keys arrive at the dialog's window and come back to the
 * dialog procedure as posted WM_COMMAND messages. Dialog_Lock guards the records and is released
 * before the dialog procedure runs. The Platform_ functions let a driver or a test read and
 * operate a dialog through the same records.
 */
#include "platform/dialog.h"

#include <algorithm>
#include <cstring>

#include "platform/backend.h"
#include "platform/dialog_record.h"

namespace {
constexpr char DIALOG_CLASS[] = "#32770";
constexpr int IDOK_COMMAND = 1;
constexpr int IDCANCEL_COMMAND = 2;

// Records live as long as the process, so that a handle kept after the
// dialog ended still names a (dead) record.
std::vector<std::unique_ptr<DialogRecord>> g_dialogs;
std::vector<DialogRecord*> g_open;  // running dialogs, innermost last
// Called by the dialog loop: once before the first message, then each time the queue has been
// emptied.
DialogDriver g_driver;

// Outer dialogs stay in g_open while an inner one runs, but their input is dropped.
bool Is_Innermost(DialogRecord* dialog) {
    return !g_open.empty() && g_open.back() == dialog;
}

// Right and bottom are exclusive, so a point on the shared edge of two controls belongs to one of
// them only.
bool Point_Inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Posted and not sent, so the dialog procedure runs later from the message loop and not inside the
// caller, which holds Dialog_Lock.
void Post_Command(DialogRecord* dialog, int id, HWND control) {
    PostMessageA(dialog->window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
}

// The flag asks for a repaint, and the wake-up ends the loop's wait so that the repaint comes
// soon.
void Wake_Dialog(DialogRecord* dialog) {
    dialog->dirty = true;
    Platform_Backend().Wake();
}

LRESULT Text_Message(std::string* text, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT) {
        const char* value = reinterpret_cast<const char*>(lParam);
        *text = value ? value : "";
        return 1;
    }
    if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text->size());
    // WM_GETTEXT
    char* out = reinterpret_cast<char*>(lParam);
    if (!out || wParam == 0) return 0;
    // The size counts the closing zero: "Cancel" into a buffer of 4 copies 3 characters, "Can",
    // and returns 3.
    const std::size_t n = std::min<std::size_t>(text->size(), wParam - 1);
    std::memcpy(out, text->data(), n);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT Progress_Message(DialogControl* c, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT before = c->position;
    if (message == PBM_SETRANGE) {
        // Setting a range returns the old one, packed with the low end in the low word.
        const LRESULT range = MAKELPARAM(static_cast<WORD>(c->low), static_cast<WORD>(c->high));
        c->low = LOWORD(static_cast<std::uintptr_t>(lParam));
        c->high = HIWORD(static_cast<std::uintptr_t>(lParam));
        // std::clamp needs an upper bound not below the lower one; std::max provides that for a
        // reversed range, which then holds the position at low.
        c->position = std::clamp(c->position, c->low, std::max(c->low, c->high));
        return range;
    }
    if (message == PBM_SETPOS)
        c->position = std::clamp(static_cast<int>(wParam), c->low, std::max(c->low, c->high));
    // Setting a position returns the previous one. PBM_GETPOS changes nothing and ends here too,
    // so for it this is the current position.
    return before;
}

// The 4 is the margin of 2 pixels above and below that List_Row uses too. A height of 100 with
// lines of 16 gives 96 / 16 = 6 rows. The result is at least 1, even before a line height is
// known.
int Visible_Rows(const DialogRecord* d, const DialogControl& c) {
    return d->lineHeight > 0 ? std::max(1, (c.rect.bottom - c.rect.top - 4) / d->lineHeight) : 1;
}

void Scroll_List(DialogControl* c, int top) {
    // The last useful top row leaves the page full: 20 items on 6 rows give 14. If the items all
    // fit, the value isn't positive and the list stays at 0.
    const int last = static_cast<int>(c->items.size()) - Visible_Rows(c->owner, *c);
    c->top = std::clamp(top, 0, std::max(0, last));
}

// Scrolls just far enough to show the item: with 6 rows and top 0, selecting index 9 moves top to
// 9 - 6 + 1 = 4. A negative index clears the selection and leaves the scroll position.
void Select_Item(DialogControl* c, int index) {
    c->selected = index;
    if (index < 0) return;
    if (index < c->top) Scroll_List(c, index);
    if (index >= c->top + Visible_Rows(c->owner, *c))
        Scroll_List(c, index - Visible_Rows(c->owner, *c) + 1);
}

LRESULT List_Message(DialogControl* c, UINT message, WPARAM wParam, LPARAM lParam) {
    const int count = static_cast<int>(c->items.size());
    const int index = static_cast<int>(wParam);
    switch (message) {
        case LB_ADDSTRING: {
            const char* text = reinterpret_cast<const char*>(lParam);
            c->items.push_back(text ? text : "");
            // count was read before the item was added, so it is the index of the new one.
            return count;
        }
        case LB_RESETCONTENT:
            c->items.clear();
            c->selected = -1;
            c->top = 0;
            return 0;
        case LB_SETCURSEL:
            // An index outside the list, such as -1, removes the selection and makes the answer
            // LB_ERR.
            Select_Item(c, index >= 0 && index < count ? index : -1);
            return c->selected >= 0 ? c->selected : LB_ERR;
        case LB_GETCURSEL:
            return c->selected >= 0 ? c->selected : LB_ERR;
        case LB_GETCOUNT:
            return count;
        case LB_GETTEXTLEN:
            return index >= 0 && index < count ? static_cast<LRESULT>(c->items[index].size())
                                               : LB_ERR;
        case LB_GETTEXT: {
            // The caller's buffer holds the item: LB_GETTEXTLEN tells its size.
            char* out = reinterpret_cast<char*>(lParam);
            if (index < 0 || index >= count || !out) return LB_ERR;
            // The closing zero is copied too, so the buffer needs one byte more than LB_GETTEXTLEN
            // reports.
            std::memcpy(out, c->items[index].c_str(), c->items[index].size() + 1);
            return static_cast<LRESULT>(c->items[index].size());
        }
        default:
            return 0;
    }
}

// One procedure serves controls of each kind. List and progress messages are therefore checked
// against the kind, so that a button isn't handled as a list.
LRESULT Control_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
    DialogControl* c = Find_Control(window);
    if (!c) return 0;
    LRESULT result = 0;
    switch (message) {
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            result = Text_Message(&c->text, message, wParam, lParam);
            break;
        case PBM_SETRANGE:
        case PBM_SETPOS:
        case PBM_GETPOS:
            if (c->kind == PROGRESS_CLASS) result = Progress_Message(c, message, wParam, lParam);
            break;
        case LB_ADDSTRING:
        case LB_RESETCONTENT:
        case LB_SETCURSEL:
            if (c->kind == DIALOG_LISTBOX) result = List_Message(c, message, wParam, lParam);
            break;
        case LB_GETCURSEL:
        case LB_GETTEXT:
        case LB_GETTEXTLEN:
        case LB_GETCOUNT:
            // These queries change nothing and return at once, past the repaint request at the
            // end.
            return c->kind == DIALOG_LISTBOX ? List_Message(c, message, wParam, lParam) : LB_ERR;
        default:
            return 0;
    }
    if (message != WM_GETTEXT && message != WM_GETTEXTLENGTH && message != PBM_GETPOS)
        Wake_Dialog(c->owner);
    return result;
}

// Mouse and keys of the dialog's own window (sdl2): focus, buttons, typing.
// True when the message was input and is handled.
bool Dialog_Input(DialogRecord* d, UINT message, WPARAM wParam, LPARAM lParam) {
    // The coordinates are signed words: 0xFFFF means -1, a point just outside the window, and not
    // 65535.
    const int x = static_cast<i16>(LOWORD(static_cast<std::uintptr_t>(lParam)));
    const int y = static_cast<i16>(HIWORD(static_cast<std::uintptr_t>(lParam)));
    switch (message) {
        case WM_LBUTTONDOWN:
            for (std::size_t i = 0; i < d->controls.size(); ++i) {
                DialogControl& c = *d->controls[i];
                if (!Point_Inside(c.rect, x, y)) continue;
                if (c.kind == DIALOG_EDIT) d->focus = static_cast<int>(i);
                // Only remembered here; the command follows when the button is released over the
                // same control.
                if (c.kind == DIALOG_BUTTON) d->pressed = static_cast<int>(i);
                const int row = c.kind == DIALOG_LISTBOX ? List_Row(d, c, y) : -1;
                if (row >= 0) {
                    // The row was hit and is therefore visible, so there is no need for the
                    // scrolling in Select_Item. A click below the last item gives -1 and leaves
                    // the selection.
                    c.selected = row;
                    PostMessageA(d->window, WM_COMMAND,
                                 MAKEWPARAM(static_cast<WORD>(c.id), LBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(c.window.get()));
                }
            }
            break;
        case WM_MOUSEWHEEL: {
            // Three rows a notch, as the system scrolls.
            const int notches = static_cast<i16>(HIWORD(wParam)) / WHEEL_DELTA;
            for (const auto& c : d->controls)
                if (c->kind == DIALOG_LISTBOX) Scroll_List(c.get(), c->top - 3 * notches);
            break;
        }
        case WM_LBUTTONUP:
            if (d->pressed >= 0) {
                DialogControl& c = *d->controls[static_cast<std::size_t>(d->pressed)];
                // Letting go outside the button cancels the click; the pressed state is cleared in
                // both cases.
                if (Point_Inside(c.rect, x, y)) Post_Command(d, c.id, c.window.get());
                d->pressed = -1;
            }
            break;
        case WM_CHAR: {
            if (wParam == CHAR_RETURN) {
                // Return presses the default button; if several have that style the last one wins,
                // and if none has it the command is that of OK.
                int id = IDOK_COMMAND;
                for (const auto& c : d->controls)
                    if (c->kind == DIALOG_BUTTON && (c->style & BS_DEFPUSHBUTTON)) id = c->id;
                Post_Command(d, id, nullptr);
                break;
            }
            if (wParam == CHAR_ESCAPE) {
                Post_Command(d, IDCANCEL_COMMAND, nullptr);
                break;
            }
            // Without an edit box there is no focus, and typed characters are dropped.
            if (d->focus < 0) break;
            std::string& text = d->controls[static_cast<std::size_t>(d->focus)]->text;
            if (wParam == CHAR_BACKSPACE) {
                if (!text.empty()) text.pop_back();
            } else if (wParam >= 0x20 && wParam < 0x100) {
                // Text grows at its end only, one byte for each character; control codes below
                // 0x20 never get this far.
                text += static_cast<char>(wParam);
            }
            break;
        }
        default:
            return false;
    }
    Wake_Dialog(d);
    return true;
}

LRESULT Dialog_Window_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DLGPROC proc = nullptr;
    {
        std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
        DialogRecord* d = Find_Dialog(window);
        // A message that arrives while CreateWindowExA is still at work ends here as well, because
        // record->window is set only after it returns.
        if (!d) return 0;
        if (message == WM_SETTEXT || message == WM_GETTEXT || message == WM_GETTEXTLENGTH) {
            const LRESULT result = Text_Message(&d->caption, message, wParam, lParam);
            // The window's own title is kept equal to the caption after each text message.
            window->title = d->caption;
            return result;
        }
        // Only the innermost dialog takes input, as a modal one does.
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_CHAR ||
            message == WM_MOUSEWHEEL) {
            if (Is_Innermost(d)) Dialog_Input(d, message, wParam, lParam);
            return 0;
        }
        proc = d->proc;
    }
    // Called without the lock, because the procedure may open another dialog or run long, and
    // other threads must reach the records meanwhile.
    return proc(window, message, wParam, lParam);
}

void Register_Dialog_Class() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Dialog_Window_Proc;
        wc.lpszClassName = DIALOG_CLASS;
        RegisterClassA(&wc);
    });
}

// Builds the record and its controls, stores it in g_dialogs, which owns it from then on, and
// creates the window. Returns null if the window can't be created.
DialogRecord* Make_Dialog(const DialogTemplate& t, HWND owner, DLGPROC proc) {
    int baseX = 0, baseY = 0;
    Dialog_Base_Units(t.fontName, t.pointSize, &baseX, &baseY);
    auto d = std::make_unique<DialogRecord>();
    d->proc = proc;
    d->caption = t.caption ? t.caption : "";
    d->fontName = t.fontName ? t.fontName : "";
    d->pointSize = t.pointSize;
    d->lineHeight = baseY;
    // Template units are a quarter of the base width and an eighth of the base height: with a base
    // of 6 by 13, 200 by 100 units become 300 by 162 pixels.
    d->width = t.cx * baseX / 4;
    d->height = t.cy * baseY / 8;
    // width and height describe the client area; the window must be larger by its caption.
    RECT outer{0, 0, d->width, d->height};
    AdjustWindowRect(&outer, WS_CAPTION, 0);
    const int w = outer.right - outer.left;
    const int h = outer.bottom - outer.top;
    int x = 0, y = 0;
    if (t.style & DS_CENTER) {
        x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    }
    for (int i = 0; i < t.itemCount; ++i) {
        const DialogItem& item = t.items[i];
        auto c = std::make_unique<DialogControl>();
        c->window = std::make_unique<PlatformWindow>();
        c->window->proc = Control_Proc;
        c->window->className = item.className;
        c->owner = d.get();
        c->kind = item.className;
        c->id = item.id;
        c->style = item.style;
        // The right edge is scaled from x + cx and not from cx alone, so neighbours still meet
        // after rounding. With a base width of 6, x 5 and cx 5 run from 7 to 15, and a control at
        // x 10 begins at 15.
        c->rect = RECT{item.x * baseX / 4, item.y * baseY / 8, (item.x + item.cx) * baseX / 4,
                       (item.y + item.cy) * baseY / 8};
        c->text = item.text ? item.text : "";
        // The first edit box in the template takes the focus.
        if (c->kind == DIALOG_EDIT && d->focus < 0) d->focus = i;
        d->controls.push_back(std::move(c));
    }
    // The record lives on the heap, so this pointer stays good after the move and when g_dialogs
    // grows.
    DialogRecord* record = d.get();
    {
        std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
        g_dialogs.push_back(std::move(d));
    }
    HWND window = CreateWindowExA(0, DIALOG_CLASS, record->caption.c_str(), WS_CAPTION, x, y, w, h,
                                  owner, nullptr, nullptr, nullptr);
    // The record stays in the list with a null window; Find_Dialog can't return it, since it
    // refuses a null handle.
    if (!window) return nullptr;
    window->takesInput = true;
    std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
    record->window = window;
    return record;
}

// Does nothing on the headless backend, where Platform_Dialog_Picture paints on request. Elsewhere
// the picture is copied under the lock and shown after it, so that the backend doesn't hold up
// other threads.
void Show_If_Drawn(DialogRecord* d) {
    if (std::string(Platform_Backend().Name()) == "headless") return;
    ScreenPicture picture;
    {
        std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
        if (!d->dirty) return;
        Paint_Dialog(d);
        picture = d->picture;
    }
    Platform_Backend().Show_Picture(d->window, picture);
}

}  // namespace

// Turns a height in the window into an item index, or -1 in the margins and below the last item.
// With lines of 16 and top 3, a point 20 pixels into the rows gives 20 / 16 + 3 = 4.
int List_Row(const DialogRecord* dialog, const DialogControl& list, int y) {
    const int inside = list.rect.top + 2;
    if (dialog->lineHeight <= 0 || y < inside || y >= list.rect.bottom - 2) return -1;
    const int row = (y - inside) / dialog->lineHeight + list.top;
    return row < static_cast<int>(list.items.size()) ? row : -1;
}

// Recursive, so that a thread which holds it can still send a message to a control, whose
// procedure takes it again.
std::recursive_mutex& Dialog_Lock() {
    static std::recursive_mutex lock;
    return lock;
}

// The caller must hold Dialog_Lock. Ended dialogs are found as well, since their records stay.
DialogRecord* Find_Dialog(HWND dialog) {
    for (const auto& d : g_dialogs)
        if (d->window == dialog && dialog) return d.get();
    return nullptr;
}

DialogControl* Find_Control(HWND control) {
    for (const auto& d : g_dialogs)
        for (const auto& c : d->controls)
            if (c->window.get() == control && control) return c.get();
    return nullptr;
}

DialogControl* Find_Item(DialogRecord* dialog, int id) {
    if (!dialog) return nullptr;
    for (const auto& c : dialog->controls)
        if (c->id == id) return c.get();
    return nullptr;
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE, const DialogTemplate* dialogTemplate, HWND owner,
                                DLGPROC proc, LPARAM initParam) {
    if (!dialogTemplate || !proc) return -1;
    Register_Dialog_Class();
    DialogRecord* d = Make_Dialog(*dialogTemplate, owner, proc);
    if (!d) return -1;
    {
        std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
        d->running = true;
        g_open.push_back(d);
    }
    HWND focus =
        d->focus >= 0 ? d->controls[static_cast<std::size_t>(d->focus)]->window.get() : nullptr;
    // Sent before the window is shown, so the controls are filled when it appears. If the
    // procedure ends the dialog here, the loop below dispatches nothing and leaves at its first
    // check.
    proc(d->window, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), initParam);
    ShowWindow(d->window, SW_SHOW);
    if (g_driver) g_driver(d->window);
    PlatformBackend& backend = Platform_Backend();
    for (;;) {
        MSG msg;
        // The null window takes messages for the thread's other windows too, so these keep working
        // while the dialog is open. The flag is tested before each message, so none is taken once
        // the dialog has ended.
        while (!d->ended && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The quit belongs to the loop outside the dialog.
                PostQuitMessage(static_cast<int>(msg.wParam));
                EndDialog(d->window, 0);
                break;
            }
            DispatchMessageA(&msg);
        }
        if (d->ended) break;
        // The queue is empty now, so the driver sees the effect of what it posted in the last
        // round. It may end the dialog itself, hence the second check.
        if (g_driver) g_driver(d->window);
        if (d->ended) break;
        Show_If_Drawn(d);
        // The wait is bounded, so the driver gets its turn even without events; Wake cuts it
        // short.
        backend.Wait_Events(10);
    }
    {
        std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
        d->running = false;
        // Looked up and not simply popped, so that the right entry goes whatever its place in the
        // list.
        g_open.erase(std::find(g_open.begin(), g_open.end(), d));
    }
    DestroyWindow(d->window);
    // The control windows belong to the record and not to the window system, so they are marked
    // dead by hand.
    for (const auto& c : d->controls) c->window->alive = false;
    return d->result;
}

// Only sets the result and the flag; the loop in DialogBoxIndirectParamA notices it, destroys the
// window and returns the result.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
    DialogRecord* d = Find_Dialog(dialog);
    if (!d) return 0;
    d->ended = true;
    d->result = result;
    Platform_Backend().Wake();
    return 1;
}

HWND GetDlgItem(HWND dialog, int id) {
    std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
    DialogControl* c = Find_Item(Find_Dialog(dialog), id);
    return c ? c->window.get() : nullptr;
}

int GetDlgCtrlID(HWND control) {
    std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
    DialogControl* c = Find_Control(control);
    return c ? c->id : 0;
}

BOOL SetWindowTextA(HWND window, const char* text) {
    // Dialogs and controls both answer WM_SETTEXT with 1, while an unknown handle of theirs gives
    // 0.
    return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? 1 : 0;
}

int GetWindowTextA(HWND window, char* text, int size) {
    if (!text || size <= 0) return 0;
    // Cleared first, so the caller has a valid string even when nobody answers the message.
    text[0] = 0;
    return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(size),
                                         reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthA(HWND window) {
    return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemTextA(HWND dialog, int id, const char* text) {
    return SetWindowTextA(GetDlgItem(dialog, id), text);
}

UINT GetDlgItemTextA(HWND dialog, int id, char* text, int size) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // A missing control reads as empty text, and the buffer isn't left with old contents.
        if (text && size > 0) text[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(control, text, size));
}

void Platform_Set_Dialog_Driver(DialogDriver driver) {
    g_driver = std::move(driver);
}

std::string Platform_Dialog_Caption(HWND dialog) {
    std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
    DialogRecord* d = Find_Dialog(dialog);
    return d ? d->caption : std::string();
}

bool Platform_Dialog_Running(HWND dialog) {
    std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
    DialogRecord* d = Find_Dialog(dialog);
    // False as soon as EndDialog has been called, even if the loop hasn't closed the window yet.
    return d && d->running && !d->ended;
}

void Platform_Dialog_Press(HWND dialog, int id) {
    std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
    DialogRecord* d = Find_Dialog(dialog);
    // Posts the same command as a mouse click, and nothing if the dialog or the item doesn't
    // exist.
    if (DialogControl* c = Find_Item(d, id)) Post_Command(d, id, c->window.get());
}

std::string Platform_Dialog_Item_Text(HWND dialog, int id) {
    std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
    DialogControl* c = Find_Item(Find_Dialog(dialog), id);
    return c ? c->text : std::string();
}

bool Platform_Dialog_Progress(HWND dialog, int id, int* low, int* high, int* position) {
    std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
    DialogControl* c = Find_Item(Find_Dialog(dialog), id);
    // On failure the three outputs are left as they were.
    if (!c || c->kind != PROGRESS_CLASS) return false;
    *low = c->low;
    *high = c->high;
    *position = c->position;
    return true;
}

std::vector<std::string> Platform_Dialog_List(HWND dialog, int id) {
    std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
    DialogControl* c = Find_Item(Find_Dialog(dialog), id);
    return c && c->kind == DIALOG_LISTBOX ? c->items : std::vector<std::string>();
}

void Platform_Dialog_Select(HWND dialog, int id, int index) {
    std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
    DialogRecord* d = Find_Dialog(dialog);
    DialogControl* c = Find_Item(d, id);
    if (!c || c->kind != DIALOG_LISTBOX || index < 0 || index >= static_cast<int>(c->items.size()))
        return;
    Select_Item(c, index);
    // LB_SETCURSEL alone sends no notice; this posts the one a mouse click would, so the dialog
    // procedure reacts to the choice.
    PostMessageA(d->window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(c->window.get()));
    Wake_Dialog(d);
}

bool Platform_Dialog_Picture(HWND dialog, ScreenPicture* picture) {
    std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
    DialogRecord* d = Find_Dialog(dialog);
    if (!d) return false;
    // Paints only if something changed or nothing was painted yet; otherwise the stored picture is
    // still right.
    if (d->dirty || !d->drawn) Paint_Dialog(d);
    *picture = d->picture;
    return true;
}
