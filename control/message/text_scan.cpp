/*
 * Searches and trims a text in place, stepping over two-byte characters of the current code page
 * as units, so that a trail byte equal to the sought character neither matches nor gets cut off.
 */
#include "control/message/balloon.h"
#include "engine/text/font.h"
#include "platform/codepage.h"

namespace {
bool Lead_Byte(char c) {
    return IsDBCSLeadByteEx(static_cast<UINT>(Get_Code_Page()), static_cast<u8>(c)) != 0;
}
}  // namespace

char* Text_FindChar(char* text, char c) {
    for (char* p = text; *p; ++p) {
        if (Lead_Byte(*p) && p[1]) {
            ++p;
            continue;
        }
        if (*p == c) return p;
    }
    return nullptr;
}

void Text_TrimTrailing(char* text, char c) {
    char* end = text;  // one past the last byte kept
    for (char* p = text; *p; ++p) {
        if (Lead_Byte(*p) && p[1]) {
            ++p;
            end = p + 1;
            continue;
        }
        // Inner matches survive because a later different character moves the end past them.
        if (*p != c) end = p + 1;
    }
    *end = 0;
}
