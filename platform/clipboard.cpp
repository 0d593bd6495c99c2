/*
 * Lets one reader at a time open the clipboard, read its text and close it. GetClipboardText takes
 * UTF-8 from the backend and keeps the converted bytes in a shared buffer. The base backend
 * answers with the headless text, guarded by the same mutex.
 */
#include "platform/clipboard.h"

#include <mutex>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/codepage.h"

namespace {

std::mutex Clipboard_Lock;
bool Clipboard_Open = false;
std::vector<char> Clipboard_Text;
bool Headless_Has_Text = false;
std::string Headless_Text;

}  // namespace

BOOL OpenClipboard(HWND) {
    std::lock_guard<std::mutex> hold(Clipboard_Lock);
    if (Clipboard_Open) return 0;
    Clipboard_Open = true;
    return 1;
}

BOOL CloseClipboard() {
    std::lock_guard<std::mutex> hold(Clipboard_Lock);
    if (!Clipboard_Open) return 0;
    Clipboard_Open = false;
    // Ends the life of the pointer GetClipboardText returned.
    Clipboard_Text.clear();
    return 1;
}

const char* GetClipboardText(UINT codePage) {
    std::string utf8;
    {
        // The lock is dropped before the backend call: Platform_Headless_Clipboard takes this same
        // non-recursive mutex and would deadlock.
        std::lock_guard<std::mutex> hold(Clipboard_Lock);
        if (!Clipboard_Open) return nullptr;
    }
    if (!Platform_Backend().Clipboard_Utf8(&utf8)) return nullptr;
    // A code page character never takes more bytes than its UTF-8 form.
    std::lock_guard<std::mutex> hold(Clipboard_Lock);
    Clipboard_Text.assign(utf8.size() + 1, 0);
    Utf8_To_Codepage(codePage, utf8.c_str(), Clipboard_Text.data(), Clipboard_Text.size());
    return Clipboard_Text.data();
}

bool PlatformBackend::Clipboard_Utf8(std::string* text) {
    return Platform_Headless_Clipboard(text);
}

void Platform_Headless_Set_Clipboard(const char* utf8) {
    std::lock_guard<std::mutex> hold(Clipboard_Lock);
    // The flag tells an empty text from no text.
    Headless_Has_Text = utf8 != nullptr;
    Headless_Text = utf8 ? utf8 : "";
}

bool Platform_Headless_Clipboard(std::string* utf8) {
    std::lock_guard<std::mutex> hold(Clipboard_Lock);
    if (!Headless_Has_Text) return false;
    *utf8 = Headless_Text;
    return true;
}
