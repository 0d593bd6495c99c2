/*
 * Lays out an error report: the fields become one tab-separated text line, and that line goes
 * behind two header words in a fixed-size datagram.
 */
#include <cstdio>
#include <cstring>

#include "core/defs/le_bytes.h"
#include "core/shell/fatal_error.h"
#include "online/report/error_report.h"

namespace {
const char* Report_Text_Or_Empty(const char* text) {
    return text ? text : "";
}
}  // namespace

void Format_Error_Report_Line(const ErrorReportFields& f, char (&line)[ERROR_REPORT_LINE_SIZE]) {
    // Bounded by the line itself: long texts and player lists are cut here,
    // never formatted past the buffer first.
    const int n = std::snprintf(
        line, sizeof line, "%s\t%d\t%s\t%d\t%d\t%d\t%s\t%x\t%s", Report_Text_Or_Empty(f.userId),
        f.code, Report_Text_Or_Empty(f.text), static_cast<i32>(f.frame),
        static_cast<i32>(f.malformed), BUILD_NUMBER, Report_Text_Or_Empty(f.mapName), f.mapChecksum,
        Report_Text_Or_Empty(f.players));
    // A negative result is a formatting error that leaves the line's contents unreliable, so it
    // becomes an empty line.
    if (n < 0) line[0] = '\0';
}

void Build_Error_Report(u32 firstWord, u32 secondWord, const char* line,
                        u8 (&out)[ERROR_REPORT_SIZE]) {
    // Cleared first, so the bytes behind the line are zero: a line of 20 characters fills offsets
    // 8 to 27.
    std::memset(out, 0, sizeof out);
    Poke_I32(out, static_cast<i32>(firstWord));
    Poke_I32(out + 4, static_cast<i32>(secondWord));
    if (line)
        std::memcpy(out + ERROR_REPORT_LINE_OFFSET, line,
                    strnlen(line, ERROR_REPORT_LINE_SIZE - 1));
}
