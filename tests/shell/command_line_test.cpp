// The command line as a table: each row's arguments, what it leaves in the
// start record, the box it shows and the code page it selects.
#include "core/shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/font.h"
#include "platform/msgbox.h"

namespace {

// Runs the command-line parser over a table of argument lists and compares everything a caller
// could notice afterwards. A Row holds the input and all the expected results, written in field
// order because the table fills it by position. For each row the loop first sets code page 437 and
// empties the recorded message boxes, then builds an argv, parses it, and checks the return value,
// the global start record, the code page and the boxes. In the table a result of 0 comes with a
// box and a result of 1 with none.
struct Row {
    const char* name;
    std::vector<std::string> args;
    i32 result;
    const char* box;  // null: none
    i32 net, host, join, arena;
    const char* player;
    const char* map;
    const char* address;
    i32 codePage;  // 437: left as it was
};

// Compares the texts by content and keeps null apart from empty: null becomes "(null)" while ""
// stays "". Building a std::string straight from a null pointer would be undefined.
std::string Or_Null(const char* s) {
    return s ? s : "(null)";
}

TEST(CommandLine, Table) {
    // Failing rows still pin what was stored before the failure: with an empty player id the
    // result is 0, yet net and host are already 1. An empty map file also leaves "ann" in place.
    // In the row with ARENAHALL after the host option, net goes back to 0 while host and the map
    // "m" stay, "carl" replaces "ann", "srv" becomes the address, and the -cp949 behind it has no
    // effect, so 437 is expected.
    const Row rows[] = {
        {"nothing", {}, 1, nullptr, 0, 0, 0, 0, nullptr, nullptr, nullptr, 437},
        {"host with map",
         {"-tcpiphost", "ann", "duel.map"},
         1,
         nullptr,
         1,
         1,
         0,
         0,
         "ann",
         "duel.map",
         nullptr,
         437},
        {"host with the id only",
         {"-TCPIPHOST", "ann"},
         1,
         nullptr,
         1,
         1,
         0,
         0,
         "ann",
         nullptr,
         nullptr,
         437},
        {"host alone is ignored",
         {"-tcpiphost"},
         1,
         nullptr,
         0,
         0,
         0,
         0,
         nullptr,
         nullptr,
         nullptr,
         437},
        {"join",
         {"-tcpipjoin", "bob", "10.0.0.1"},
         1,
         nullptr,
         1,
         0,
         1,
         0,
         "bob",
         nullptr,
         "10.0.0.1",
         437},
        {"join with the id only is ignored",
         {"-tcpipjoin", "bob"},
         1,
         nullptr,
         0,
         0,
         0,
         0,
         nullptr,
         nullptr,
         nullptr,
         437},
        {"join after host is ignored",
         {"-tcpiphost", "ann", "m", "-tcpipjoin", "bob", "h"},
         1,
         nullptr,
         1,
         1,
         0,
         0,
         "ann",
         "m",
         nullptr,
         437},
        {"host after join is ignored",
         {"-tcpipjoin", "bob", "h", "-tcpiphost", "ann", "m"},
         1,
         nullptr,
         1,
         0,
         1,
         0,
         "bob",
         nullptr,
         "h",
         437},
        {"arena hall after host clears the net start",
         {"-tcpiphost", "ann", "m", "ARENAHALL", "srv", "carl", "-cp949"},
         1,
         nullptr,
         0,
         1,
         0,
         1,
         "carl",
         "m",
         "srv",
         437},
        {"arena hall short",
         {"arenahall", "x"},
         0,
         "Invalid ARENAHALL option.",
         0,
         0,
         0,
         0,
         nullptr,
         nullptr,
         nullptr,
         437},
        {"empty player id",
         {"-tcpiphost", ""},
         0,
         "Invalid Player ID",
         1,
         1,
         0,
         0,
         nullptr,
         nullptr,
         nullptr,
         437},
        {"empty map file",
         {"-tcpiphost", "ann", ""},
         0,
         "Invalid Map file",
         1,
         1,
         0,
         0,
         "ann",
         nullptr,
         nullptr,
         437},
        {"empty address",
         {"-tcpipjoin", "bob", ""},
         0,
         "Invalid IP address",
         1,
         0,
         1,
         0,
         "bob",
         nullptr,
         nullptr,
         437},
        {"code page 0 keeps the system's",
         {"-cp0"},
         1,
         nullptr,
         0,
         0,
         0,
         0,
         nullptr,
         nullptr,
         nullptr,
         437},
        {"code page 949", {"-cp949"}, 1, nullptr, 0, 0, 0, 0, nullptr, nullptr, nullptr, 949},
        {"code page upper case",
         {"-CP866"},
         1,
         nullptr,
         0,
         0,
         0,
         0,
         nullptr,
         nullptr,
         nullptr,
         866},
        {"code page out of range",
         {"-cp99999999999"},
         1,
         nullptr,
         0,
         0,
         0,
         0,
         nullptr,
         nullptr,
         nullptr,
         437},
        {"unknown words",
         {"-window", "cp949", "-c"},
         1,
         nullptr,
         0,
         0,
         0,
         0,
         nullptr,
         nullptr,
         nullptr,
         437},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The code page is global and outlasts a row. Without this line the row after "-cp949"
        // would start at 949, and its 437 could not show that the page was left alone.
        Set_Code_Page(437);
        Platform_Clear_Message_Boxes();
        // A copy, because argv needs writable characters and the rows are const. It lives until
        // the end of the loop body, so pointers into it still hold during the checks below. It
        // must not grow once argv is filled, since moving the strings could leave those pointers
        // dangling.
        std::vector<std::string> args = r.args;
        std::vector<char*> argv{const_cast<char*>("torv")};
        for (std::string& a : args) argv.push_back(a.data());
        // Ends the array with null, as main's argv does. The null is not counted in argc: the
        // "join" row has 3 arguments, so argc is 4 and the array holds 5 entries.
        argv.push_back(nullptr);
        EXPECT_EQ(Parse_Command_Line(static_cast<int>(args.size() + 1), argv.data()), r.result);
        // The loop never clears this record itself. "host alone is ignored" follows a row that
        // left "ann" in it and expects null, so the checks also require that each parse starts
        // from an empty record.
        const CmdLineStart& c = Cmd_Line_Start;
        EXPECT_EQ(c.netStart, r.net);
        EXPECT_EQ(c.hostGame, r.host);
        EXPECT_EQ(c.joinGame, r.join);
        EXPECT_EQ(c.arenaHall, r.arena);
        EXPECT_EQ(Or_Null(c.playerId), Or_Null(r.player));
        EXPECT_EQ(Or_Null(c.mapFile), Or_Null(r.map));
        EXPECT_EQ(Or_Null(c.address), Or_Null(r.address));
        EXPECT_EQ(Get_Code_Page(), r.codePage);
        auto boxes = Platform_Message_Boxes();
        if (r.box) {
            // ASSERT rather than EXPECT, because boxes[0] must exist for the next two checks. A
            // wrong count leaves the whole test, so the rows after it do not run.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, r.box);
            EXPECT_EQ(boxes[0].caption, "TORV");
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

}  // namespace
