// The list of installed TrueType faces that the game offers to the player.
#include <cstdio>
#include <cstring>

#include "engine/text/font_shared.h"

namespace {

FaceList Face_List;

// The Korean name of the symbol script, in code page 949.
constexpr char SYMBOL_SCRIPT[] = "\xB1\xE2\xC8\xA3";

// Compares two code-page names ignoring the case of single-byte letters and
// stepping over double-byte characters whole.
bool Same_Face_Name(const char* a, const char* b) {
    const auto* p = reinterpret_cast<const u8*>(a);
    const auto* q = reinterpret_cast<const u8*>(b);
    while (*p != 0 && *q != 0) {
        if (Font_Is_Lead_Byte(*p)) {
            if (p[0] != q[0] || p[1] != q[1]) return false;
            if (p[1] == 0) return true;
            p += 2;
            q += 2;
            continue;
        }
        u8 x = *p >= 'a' && *p <= 'z' ? static_cast<u8>(*p - 32) : *p;
        u8 y = *q >= 'a' && *q <= 'z' ? static_cast<u8>(*q - 32) : *q;
        if (x != y) return false;
        ++p;
        ++q;
    }
    return *p == *q;
}

int Add_Face(const ENUMLOGFONTEXA* face, const NEWTEXTMETRICEXA*, DWORD type, LPARAM) {
    if ((type & TRUETYPE_FONTTYPE) == 0 || std::strcmp(face->elfScript, SYMBOL_SCRIPT) == 0) {
        return 1;
    }
    for (i32 i = 0; i < Face_List.count; ++i) {
        if (Same_Face_Name(Face_List.names[i], face->elfFullName)) return 1;
    }
    if (Face_List.count >= FACE_LIST_LIMIT) return 1;
    std::snprintf(Face_List.names[Face_List.count], FACE_LIST_NAME_SIZE, "%s", face->elfFullName);
    ++Face_List.count;
    return 1;
}

}  // namespace

void Font_Enum_Faces() {
    Face_List.count = 0;
    HWND window = GetActiveWindow();
    HDC windowDc = GetDC(window);
    HDC dc = CreateCompatibleDC(windowDc);
    LOGFONTA request{};
    request.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(dc, &request, Add_Face, 0, 0);
    DeleteDC(dc);
    ReleaseDC(window, windowDc);
}

FaceList* Get_Font_Face_List() {
    return &Face_List;
}
