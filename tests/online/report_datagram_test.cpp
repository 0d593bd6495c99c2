// The error report's line and datagram as pure values: nine tab-separated
// fields cut to 299 characters however long the texts are, and a 508-byte
// datagram written field by field, little-endian, zero past the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "online/report/error_report.h"

namespace {

// The return converts the buffer up to its first zero, so the formatter has to terminate the line
// even when it cuts it.
std::string Report_Line_Of(const ErrorReportFields& f) {
    char line[ERROR_REPORT_LINE_SIZE];
    Format_Error_Report_Line(f, line);
    return line;
}

// The limit applies to the joined line, not to single fields, so a long text pushes every later
// field out. "ALICE", "42" and their tabs take 9 characters, which leaves 290 of the 400 in the
// text.
TEST(ErrorReportLine, NineFieldsCutTo299Characters) {
    const std::string text400(400, 't');
    const std::string text1000(1000, 'x');
    std::string nineNames;
    // An entry is a space, a digit, a colon and 20 letters: 23 characters, so nine of them make
    // 207.
    for (int i = 0; i < 9; ++i) nineNames += " " + std::to_string(i) + ":" + std::string(20, 'N');
    struct Case {
        const char* name;
        ErrorReportFields fields;
        std::string expected;
    };
    // The expected lines also fix the number formats: the frame and the count after it print as
    // signed, so 0x80000000 becomes -2147483648, and the checksum prints as lowercase hexadecimal
    // without prefix or padding, so 0 is a single "0". Empty and null texts keep their tabs, which
    // holds the other fields in place.
    const Case cases[] = {
        {"every field",
         {"ALICE", 625241, "Machine::FrameCount, oldFrameCount = 3, frameCount = 4\n", 1234, 2,
          "Map\\NET4.MAP", 0x2F1E3D5Du, " 0:ALICE 1:BOB(L)"},
         "ALICE\t625241\tMachine::FrameCount, oldFrameCount = 3, frameCount = 4\n\t1234\t2\t575\t"
         "Map\\NET4.MAP\t2f1e3d5d\t 0:ALICE 1:BOB(L)"},
        {"no map, no login, no players",
         {"", 777, "Abort", 0, 0, "", 0, ""},
         "\t777\tAbort\t0\t0\t575\t\t0\t"},
        {"null texts count as empty",
         {nullptr, 1, nullptr, 5, 0, nullptr, 0, nullptr},
         "\t1\t\t5\t0\t575\t\t0\t"},
        {"negative code, frame past 2^31",
         {"BOB", -3, "t", 0x80000000u, 0xFFFFFFFFu, "M", 0xABCDEF01u, ""},
         "BOB\t-3\tt\t-2147483648\t-1\t575\tM\tabcdef01\t"},
        {"a 400-character text",
         {"ALICE", 42, text400.c_str(), 0, 0, "", 0, ""},
         ("ALICE\t42\t" + text400).substr(0, 299)},
        {"a 1000-character text and nine 20-character names",
         {"ALICE", 42, text1000.c_str(), 9, 9, "NET4.MAP", 1, nineNames.c_str()},
         ("ALICE\t42\t" + text1000).substr(0, 299)},
        {"a long player list is cut inside the list",
         {"ALICE", 42, "short", 9, 9, "NET4.MAP", 1, nineNames.c_str()},
         ("ALICE\t42\tshort\t9\t9\t575\tNET4.MAP\t1\t" + nineNames).substr(0, 299)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = Report_Line_Of(c.fields);
        EXPECT_EQ(line, c.expected);
        EXPECT_LE(line.size(), 299u);
    }
}

// The line starts at byte 8, after the two words, and at its longest ends before byte 307 (8 +
// 299), so at least 201 zero bytes close the datagram.
TEST(ErrorReportDatagram, HeaderWordsLineAndZeroTail) {
    struct Case {
        const char* name;
        u32 first;
        u32 second;
        std::string line;
        std::string placed;  // what bytes 8.. hold up to the first zero
    };
    const Case cases[] = {
        {"ordinary", 0x04030201u, 0xA1B2C3D4u, "ALICE\t1\tAbort", "ALICE\t1\tAbort"},
        {"empty line, header words 0", 0, 0, "", ""},
        {"a line of 299 characters", 7, 8, std::string(299, 'L'), std::string(299, 'L')},
        // A caller's buffer longer than the line's room is cut, not copied
        // over the zero tail.
        {"a longer text is cut at 299", 7, 8, std::string(600, 'L'), std::string(299, 'L')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u8 d[ERROR_REPORT_SIZE];
        // A filler other than zero makes each byte the builder fails to write show up in the
        // checks below.
        std::fill(std::begin(d), std::end(d), 0xEE);
        Build_Error_Report(c.first, c.second, c.line.c_str(), d);
        // Low byte first: 0x04030201 puts 1 in d[0] and 4 in d[3], and 0xA1B2C3D4 puts 0xD4 in
        // d[4].
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(d[i], static_cast<u8>(c.first >> (8 * i))) << i;
            EXPECT_EQ(d[4 + i], static_cast<u8>(c.second >> (8 * i))) << i;
        }
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(d + 8)), c.placed);
        // The check begins at the line's terminator: the 13 characters of the ordinary case fill
        // bytes 8 to 20, so zeros are due from byte 21.
        for (std::size_t i = 8 + c.placed.size(); i < sizeof d; ++i)
            ASSERT_EQ(d[i], 0) << "byte " << i;
    }
}

}  // namespace
