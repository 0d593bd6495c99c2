/*
 * Reads the two header words from the registry, falling back to 0 for whatever cannot be read.
 */
#include "core/defs/le_bytes.h"
#include "core/shell/startup.h"
#include "online/report/error_report.h"
#include "platform/registry.h"

namespace {
u32 Report_Header_Word(HKEY key, const char* name) {
    u8 bytes[4] = {};
    DWORD type = 0, size = sizeof bytes;
    const LONG r = RegQueryValueExA(key, name, nullptr, &type, bytes, &size);
    // size goes in as the buffer's room and comes back as the stored length, so a shorter value is
    // refused too.
    if (r != ERROR_SUCCESS || type != REG_DWORD || size != sizeof bytes) return 0;
    return Peek_U32(bytes);
}
}  // namespace

void Error_Report_Header_Words(u32* first, u32* second) {
    *first = *second = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, INSTALL_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    *first = Report_Header_Word(key, REPORT_HEADER_FIRST_VALUE);
    *second = Report_Header_Word(key, REPORT_HEADER_SECOND_VALUE);
    RegCloseKey(key);
}
