#include "platform/msgbox.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_lock;
std::vector<MessageBoxRecord> g_boxes;
}  // namespace

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    MessageBoxRecord rec{owner != nullptr, text ? text : "", caption ? caption : "", type};
    {
        std::lock_guard<std::mutex> hold(g_lock);
        g_boxes.push_back(rec);
    }
    std::fprintf(stderr, "MessageBox [%s]: %s\n", rec.caption.c_str(), rec.text.c_str());
    std::fflush(stderr);
    return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
}

std::vector<MessageBoxRecord> Platform_Message_Boxes() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_boxes;
}

void Platform_Clear_Message_Boxes() {
    std::lock_guard<std::mutex> hold(g_lock);
    g_boxes.clear();
}
