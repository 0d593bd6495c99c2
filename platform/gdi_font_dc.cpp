// Device contexts of the font layer. They are small records of their own
// (the display's surface contexts are another kind), kept in a set so that a
// stale or foreign handle is refused instead of followed.
#include <set>

#include "platform/gdi_font_internal.h"

namespace {

struct FontDC {
    PlatformFont* font = nullptr;
};

std::mutex Dc_Lock;
std::set<HDC> Live_Dcs;

thread_local DWORD Last_Error = 0;

bool Is_Live(HDC dc) {
    return dc != nullptr && Live_Dcs.count(dc) != 0;
}

FontDC* Record(HDC dc) {
    return reinterpret_cast<FontDC*>(dc);
}

}  // namespace

void Gdi_Set_Last_Error(DWORD code) {
    Last_Error = code;
}

DWORD GetLastError() {
    return Last_Error;
}

HWND GetActiveWindow() {
    return nullptr;
}

HDC GetDC(HWND) {
    return CreateCompatibleDC(nullptr);
}

int ReleaseDC(HWND, HDC dc) {
    return DeleteDC(dc);
}

HDC CreateCompatibleDC(HDC) {
    std::lock_guard<std::mutex> hold(Dc_Lock);
    HDC dc = reinterpret_cast<HDC>(new FontDC);
    Live_Dcs.insert(dc);
    return dc;
}

BOOL DeleteDC(HDC dc) {
    std::lock_guard<std::mutex> hold(Dc_Lock);
    if (!Is_Live(dc)) {
        Gdi_Set_Last_Error(ERROR_INVALID_HANDLE);
        return 0;
    }
    Live_Dcs.erase(dc);
    delete Record(dc);
    return 1;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    std::lock_guard<std::mutex> hold(Dc_Lock);
    if (!Is_Live(dc)) {
        Gdi_Set_Last_Error(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    PlatformFont* previous = Record(dc)->font;
    Record(dc)->font = static_cast<PlatformFont*>(object);
    return previous;
}

PlatformFont* Gdi_Selected_Font(HDC dc) {
    std::lock_guard<std::mutex> hold(Dc_Lock);
    if (!Is_Live(dc)) return nullptr;
    PlatformFont* font = Record(dc)->font;
    return Gdi_Font_Is_Live(font) ? font : nullptr;
}
