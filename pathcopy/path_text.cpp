/*
 * Cuts paths in place and reads registry texts; a failed read leaves an empty text, which the cut
 * accepts.
 */
#include <cstring>

#include "pathcopy/pathcopy.h"
#include "platform/registry.h"

void CutLastPathPart(char* text) {
    // Searches from the end: "C:\a\b" becomes "C:\a", "C:\b" and "C:b" become "C:", and a text
    // with no separator stays whole.
    for (std::size_t i = std::strlen(text); i-- > 0;) {
        if (text[i] == '\\' || text[i] == '/') {
            text[i] = 0;
            return;
        }
        if (text[i] == ':') {
            if (text[i + 1] != 0) text[i + 1] = 0;
            return;
        }
    }
}

i32 ReadRegString(const char* keyPath, const char* valueName, char* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    buffer[0] = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    DWORD type = 0;
    DWORD got = size;
    const LONG result =
        RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<u8*>(buffer), &got);
    RegCloseKey(key);
    const bool text = type == REG_SZ || type == REG_EXPAND_SZ;
    // A stored text may lack its terminator: it needs a byte of room then.
    const bool ended = got > 0 && got <= size && buffer[got - 1] == 0;
    if (result != ERROR_SUCCESS || !text || (!ended && got >= size)) {
        buffer[0] = 0;
        return 0;
    }
    // got is below size here: four unterminated bytes fit a buffer of five, but are refused with
    // four.
    if (!ended) buffer[got] = 0;
    return 1;
}
