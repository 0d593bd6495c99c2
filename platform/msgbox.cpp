/*
 * Keeps a process-wide list of message boxes under one lock, so that the boxes asked for can be
 * read back later.
 */
#include "platform/msgbox.h"

#include <cstdio>
#include <mutex>

#include "platform/backend.h"

namespace {
std::mutex g_msgbox_lock;
std::vector<MessageBoxRecord> g_boxes;
}  // namespace

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    MessageBoxRecord rec{owner != nullptr, text ? text : "", caption ? caption : "", type};
    {
        // The lock ends before the backend call, since a box waiting for its button would
        // otherwise hold up other threads.
        std::lock_guard<std::mutex> hold(g_msgbox_lock);
        g_boxes.push_back(rec);
    }
    std::fprintf(stderr, "MessageBox [%s]: %s\n", rec.caption.c_str(), rec.text.c_str());
    std::fflush(stderr);
    return Platform_Backend().Message_Box(owner, rec.text.c_str(), rec.caption.c_str(), type);
}

std::vector<MessageBoxRecord> Platform_Message_Boxes() {
    std::lock_guard<std::mutex> hold(g_msgbox_lock);
    return g_boxes;
}

void Platform_Clear_Message_Boxes() {
    std::lock_guard<std::mutex> hold(g_msgbox_lock);
    g_boxes.clear();
}
