// The error report of a TCP/IP network game: one 508-byte UDP datagram per
// fatal error or network anomaly, sent through the game's own datagram
// socket to the report endpoint, unasked and unanswered. It carries one
// tab-separated line naming the player, the event, the game's progress, the
// build, the map and the players.
#pragma once

#include "platform/types.h"

constexpr i32 ERROR_REPORT_SIZE = 508;
constexpr i32 ERROR_REPORT_LINE_OFFSET = 8;
// The line's room: 299 characters and the terminator; the rest stays zero.
constexpr i32 ERROR_REPORT_LINE_SIZE = 300;
constexpr i32 ERROR_REPORT_MAP_NAME_CHARS = 255;

// The installation settings holding the two header words (32-bit values
// under the installation key) that mark a datagram as an error report for
// the report service; 0 while missing.
constexpr const char REPORT_HEADER_FIRST_VALUE[] = "ReportHeaderFirst";
constexpr const char REPORT_HEADER_SECOND_VALUE[] = "ReportHeaderSecond";

// What one report line says.
struct ErrorReportFields {
    const char* userId;
    i32 code;
    const char* text;
    u32 frame;
    u32 malformed;
    const char* mapName;
    u32 mapChecksum;
    const char* players;
};

// The nine fields, tab-separated, into line: at most 299 characters
// whatever the texts' lengths; a null text counts as empty.
void Format_Error_Report_Line(const ErrorReportFields& f, char (&line)[ERROR_REPORT_LINE_SIZE]);

// The datagram: the two header words little-endian, the line at offset 8
// (cut to 299 characters), zero to the end.
void Build_Error_Report(u32 firstWord, u32 secondWord, const char* line,
                        u8 (&out)[ERROR_REPORT_SIZE]);

// The header words from the installation settings (0 when missing or not
// a 32-bit value).
void Error_Report_Header_Words(u32* first, u32* second);

// Builds and sends one report when the game runs over TCP/IP with its
// datagram socket open and an endpoint is known; otherwise nothing. Any
// thread; nothing is shown, logged or returned.
void SendErrorReport(i32 code, const char* text);

// Points the fatal report's and the network machines' report channels at
// SendErrorReport.
void Install_Error_Report();
