// The map browser on a board with an information list: the header data of
// the marked map, no second read for a second click, folder entries, the
// start action with and without a marked map, the fatal paths that do not
// fit; and the name test and the formatter of numbered message texts.
#include <cstring>
#include <filesystem>

#include "control/text/text_tables.h"
#include "core/shell/fatal_error.h"
#include "netgame/connect/message_format.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "tests/screens/custom_game_fixture.h"
#include "tests/support/child_process.h"
#include "tools/formats/byte_writer.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"

using namespace customtest;

namespace {

using Texts = std::vector<std::string>;

// The message texts the information list formats, in id order.
const TextRow INFO_TEXTS[] = {
    {TEXT_WORLD_OTHER, "Other world"}, {TEXT_MAP_PLAYERS, "Players %d"},
    {TEXT_MAP_SIZE, "Size %d x %d"},   {TEXT_WORLD_2, "World two"},
    {TEXT_WORLD_1, "World one"},       {TEXT_WORLD_4, "World four"},
};

// Packs the values as consecutive 32-bit integers, which is how the tests write the header of a
// map file.
std::string Words(std::initializer_list<i32> words) {
    ByteWriter w;
    for (i32 v : words) w.i32(v);
    return w.str();
}

// Runs the browser on a small board of its own with a known set of message texts. The message
// table is global, so SetUp saves it and TearDown restores it. Opening the board fills the map
// list and may already mark a map, so many checks need no click first.
class MapBrowser : public CustomGameTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the changes made here lie inside
        // its lifetime.
        CustomGameTest::SetUp();
        // The whole table is saved, although only its first rows are overwritten below.
        std::copy(std::begin(errorMsgList), std::end(errorMsgList), std::begin(savedTexts));
        savedCount = ErrorMsgCount;
        std::copy(std::begin(INFO_TEXTS), std::end(INFO_TEXTS), errorMsgList);
        // The count must match the rows just copied, so that the old rows behind them are not
        // taken as part of the table.
        ErrorMsgCount = static_cast<i32>(std::size(INFO_TEXTS));
        // Creates Maps as well as SUB. SUB stays empty, which the test of a start without a marked
        // map relies on.
        std::filesystem::create_directories("Maps/SUB");
        std::strcpy(Net_Setup.mapFolder, ".\\Maps");
    }
    void TearDown() override {
        std::copy(std::begin(savedTexts), std::end(savedTexts), std::begin(errorMsgList));
        ErrorMsgCount = savedCount;
        CustomGameTest::TearDown();
    }
    // A board of the host screens' kind: the map list, an information list,
    // the two typed fields and the start button.
    Control* Open_Board() {
        ControlDesc gameName =
            Plain_Desc(ID_CONNECT_GAME_NAME, CT_CONTROL, PT_TEXT, 104, 330, 100, 14);
        gameName.loaded = &MenuFont;
        gameName.colours = Connect_Line_Colours;
        gameName.label = "My game";
        // Copies the font, colours and size of the first field; only id, position and text differ.
        ControlDesc second = gameName;
        second.id = ID_CONNECT_SECOND_TEXT;
        second.y = 350;
        second.label = "secret";
        ControlDesc start = Plain_Desc(ID_CONNECT_HOST, CT_PUSH_BUTTON, PT_NONE, 300, 324, 26, 26);
        start.callback = MapBrowser_OnSelect;
        // The descriptors refer to each other by pointer, so children, panel and root are members
        // of the fixture and not locals of this function.
        children[0] = Plain_Desc(ID_CONNECT_LIST, CT_CONTAINER, PT_NONE, 104, 100, 250, 96);
        children[1] = Plain_Desc(ID_CONNECT_INFO, CT_CONTAINER, PT_NONE, 104, 200, 250, 120);
        children[2] = gameName;
        children[3] = second;
        children[4] = start;
        panel = Plain_Desc(ID_CONNECT_PANEL, CT_CONTAINER, PT_COLOR, 0, 0, 367, 375);
        panel.colours = Connect_Line_Colours;
        // Must equal the number of children filled in above.
        panel.childCount = 5;
        panel.children = children;
        root = Plain_Desc(0, CT_CONTAINER, PT_NONE, 0, 0, 800, 600);
        root.childCount = 1;
        root.children = &panel;
        return Init_Menu_Board(&root, MapBrowser_FillList, nullptr);
    }
    // Collects the texts of the information list from top to bottom by following the sibling
    // links.
    static Texts Info() {
        Texts lines;
        for (Control* c = FindCtrl(Main_Board(), ID_CONNECT_INFO)->FirstChild(); c; c = c->next)
            lines.push_back(MapBrowser_LineText(c));
        return lines;
    }
    // Adds a line with the browser's own select callback, so a test can click a folder entry or a
    // map name that has no counterpart on disk.
    static Control* Add_Entry(const char* text) {
        return List_AddTextLine(List(), text, 0, 0, MenuFont, Connect_Line_Colours, nullptr,
                                MapBrowser_OnSelect, CT_RADIO_BUTTON);
    }

    TextRow savedTexts[ERROR_MSG_ROWS];
    i32 savedCount = 0;
    ControlDesc children[5], panel, root;
};

// The expected texts show how the header is read: the width is doubled and the player count is one
// less than stored. For the first case 40, 30, 4, 1 gives size 80 x 30, 3 players and world one.
// Without the magic word the size starts at the first word, so 50, 60, 2, 2 gives 100 x 60, 1
// player and world two.
TEST_F(MapBrowser, TheMarkedMapsHeaderFillsTheInformationList) {
    const std::string path = ".\\Maps\\M.MAP";
    struct Case {
        const char* what;
        std::string bytes;
        Texts info;
    } cases[] = {
        {"with the magic word: size after the version",
         Words({123456789, 7, 40, 30, 4, 1}),
         {path, "Size 80 x 30", "Players 3", "World one"}},
        {"without it: the first two words",
         Words({50, 60, 2, 2}),
         {path, "Size 100 x 60", "Players 1", "World two"}},
        {"world 4",
         Words({123456789, 3, 10, 12, 9, 4}),
         {path, "Size 20 x 12", "Players 8", "World four"}},
        {"world 3", Words({16, 16, 1, 3}), {path, "Size 32 x 16", "Players 0", "Other world"}},
        {"too short for its header: the path only", Words({123456789, 7, 40}), {path}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("Maps/M.MAP", c.bytes);
        ASSERT_NE(Open_Board(), nullptr);
        EXPECT_EQ(Marked(), "M.MAP");
        EXPECT_EQ(Info(), c.info);
        EXPECT_STREQ(Setup_Buffers.mapPath, path.c_str());
        // Marking a map stores its name without the extension; the start button later stores it
        // with the extension.
        EXPECT_STREQ(Setup_Buffers.mapName, "M");
        Close_Panel(Main_Board());
        // This pointer outlives the board it belongs to, so it is cleared before the next board is
        // built.
        Setup_Buffers.lastLine = nullptr;
    }
}

TEST_F(MapBrowser, ASecondClickOnTheMarkedLineReadsNothingAgain) {
    dir.write("Maps/A.MAP", Words({10, 10, 3, 1}));
    dir.write("Maps/B.MAP", Words({20, 20, 5, 2}));
    ASSERT_NE(Open_Board(), nullptr);
    const Texts a = {".\\Maps\\A.MAP", "Size 20 x 10", "Players 2", "World one"};
    EXPECT_EQ(Info(), a);
    // The file changes while its line is marked. The next click must still show the old values,
    // and only the way over B and back to A brings the new ones: 30 becomes 60, and 7 becomes 6
    // players.
    dir.write("Maps/A.MAP", Words({30, 30, 7, 4}));
    Click(Line("A.MAP"));
    EXPECT_EQ(Info(), a);
    Click(Line("B.MAP"));
    EXPECT_EQ(Info(), (Texts{".\\Maps\\B.MAP", "Size 40 x 20", "Players 4", "World two"}));
    Click(Line("A.MAP"));
    EXPECT_EQ(Info(), (Texts{".\\Maps\\A.MAP", "Size 60 x 30", "Players 6", "World four"}));
}

// Going up cuts the last folder, and a bracketed name is appended without its brackets. The root
// entry changes nothing and leaves the board open. A folder without a separator, such as Maps,
// cannot go further up and stays as it is, yet the board closes.
TEST_F(MapBrowser, FolderEntriesMoveTheMapFolderAndCloseTheBoard) {
    struct Case {
        const char* entry;
        const char* before;
        const char* after;
        bool closes;
    } cases[] = {
        {"[Directory Up]", ".\\Maps\\SUB", ".\\Maps", true},
        {"[Root of Map]", ".\\Maps\\SUB", ".\\Maps\\SUB", false},
        {"[OLD]", ".\\Maps\\SUB", ".\\Maps\\SUB\\OLD", true},
        {"[Directory Up]", "Maps", "Maps", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::strcpy(Net_Setup.mapFolder, c.before);
        ASSERT_NE(Open_Board(), nullptr);
        Control* entry = Add_Entry(c.entry);
        Click(entry);
        EXPECT_STREQ(Net_Setup.mapFolder, c.after);
        EXPECT_EQ(Board_Closed(), c.closes);
        if (c.closes) {
            EXPECT_EQ(Main_Board()->result, entry->id);
            EXPECT_STREQ(Setup_Buffers.mapPath, "");
            EXPECT_EQ(Setup_Buffers.lastLine, nullptr);
        }
        Close_Panel(Main_Board());
        Setup_Buffers.lastLine = nullptr;
    }
}

TEST_F(MapBrowser, StartTakesTheMarkedMapAndTheTypedTexts) {
    dir.write("Maps/A.MAP", Words({10, 10, 3, 1}));
    ASSERT_NE(Open_Board(), nullptr);
    // No line is clicked before this: opening the board has already marked A.MAP.
    Click(FindCtrl(Main_Board(), ID_CONNECT_HOST));
    ASSERT_TRUE(Board_Closed());
    EXPECT_EQ(Main_Board()->result, ID_CONNECT_HOST);
    EXPECT_STREQ(Setup_Buffers.mapPath, ".\\Maps\\A.MAP");
    EXPECT_STREQ(Setup_Buffers.mapName, "A.MAP");
    EXPECT_STREQ(Setup_Buffers.gameName, "My game");
    EXPECT_STREQ(Setup_Buffers.secondText, "secret");
    Close_Panel(Main_Board());

    // A marked folder entry keeps the board open.
    Setup_Buffers.lastLine = nullptr;
    ASSERT_NE(Open_Board(), nullptr);
    Add_Entry(ENTRY_ROOT_OF_MAP);
    Click(Line(ENTRY_ROOT_OF_MAP));
    // Makes sure that the click marked the entry; otherwise the start button would be tested with
    // the map still marked.
    ASSERT_EQ(Marked(), ENTRY_ROOT_OF_MAP);
    Click(FindCtrl(Main_Board(), ID_CONNECT_HOST));
    EXPECT_FALSE(Board_Closed());
    Close_Panel(Main_Board());

    // Nothing marked: no map.
    std::strcpy(Net_Setup.mapFolder, ".\\Maps\\SUB");
    ASSERT_NE(Open_Board(), nullptr);
    EXPECT_EQ(Marked(), "");
    // Unlike a marked folder entry, an empty selection does close the board, with an empty map
    // path.
    Click(FindCtrl(Main_Board(), ID_CONNECT_HOST));
    ASSERT_TRUE(Board_Closed());
    EXPECT_STREQ(Setup_Buffers.mapPath, "");
}

TEST_F(MapBrowser, APathTheListsCouldNotHoldIsFatal) {
    // The folder, the separator and the name take 257 characters: fatal as
    // a path; one more and folder and name alone pass the limit.
    struct Case {
        // The name has 12 characters. With 244 the folder and name make 256 and pass the first
        // check, but the separator makes 257; with 245 they reach 257 without it.
        i32 folderLength;
        i32 code;
    } cases[] = {{244, 4332145}, {245, 698869}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_NE(Open_Board(), nullptr);
        // The line is added while the folder is still short; only the child process makes it long.
        Control* line = Add_Entry("ABCDEFGH.MAP");
        // The fatal stop ends the process, so it runs in a child and the loop can go on to the
        // next case.
        const ChildResult r = Run_In_Child([&] {
            Platform_Clock_Drive(5000);
            System_Error_Msg_Hook = System_Error_Msg;
            std::memset(Net_Setup.mapFolder, 'f', c.folderLength);
            Net_Setup.mapFolder[c.folderLength] = 0;
            MapBrowser_ShowSelection(line);
        });
        EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
        const std::string dump = dir.read("ABORT000.TXT");
        EXPECT_NE(dump.find("#" + std::to_string(c.code)), std::string::npos) << dump;
        // Removed so that the second case cannot read the dump of the first.
        std::filesystem::remove("ABORT000.TXT");
        Close_Panel(Main_Board());
    }
}

// The name needs at least one character before the extension, so .map alone is refused, as are an
// empty name and null.
TEST(MapFileName, NamesLongerThanTheExtensionEndingInMapInAnyCase) {
    const struct {
        const char* name;
        bool map;
    } cases[] = {{".map", false},   {"x.Map", true},      {"A.MAP", true}, {"MAP", false},
                 {"a.MAPS", false}, {"a.map.txt", false}, {"", false},     {nullptr, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Is_Map_File_Name(c.name), c.map) << (c.name ? c.name : "null");
}

// Only %d and %i take a number, and %% gives one percent sign. Other sequences are copied as they
// stand and use up nothing, so in the second case 64 goes to the %d. When the numbers run out, 0
// is written. The size includes the terminator: with 6, cut 64 is shortened to cut 6.
TEST(MessageFormat, NumbersGoWhereTheTextSaysAndNothingElseIsRead) {
    const i64 numbers[] = {64, -1};
    const struct {
        const char* format;
        i32 count;
        i32 size;
        const char* out;
    } cases[] = {
        {"Size %d x %d", 2, 64, "Size 64 x -1"},
        {"%s %n %d", 2, 64, "%s %n 64"},
        {"100%% of %i", 1, 64, "100% of 64"},
        {"%d %d %d", 2, 64, "64 -1 0"},
        {"ends in %", 0, 64, "ends in %"},
        {"cut %d", 1, 6, "cut 6"},
        {nullptr, 0, 8, ""},
    };
    for (const auto& c : cases) {
        // Left uninitialised, so the formatter has to terminate the text itself, for a null format
        // too. No size in the table may exceed 64.
        char out[64];
        Format_Message_Numbers(out, c.size, c.format, numbers, c.count);
        EXPECT_STREQ(out, c.out) << (c.format ? c.format : "null");
    }
}

}  // namespace
