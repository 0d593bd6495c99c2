// The map's message table and the per-team lists, read through writer maps.
#include <string>
#include <vector>

#include "tests/world/map_file_fixture.h"

namespace {

using mapfile::MapFile;
using mapfile::Message;

// The tests build a MapFile in memory, write it out and load it through the map reader, then
// inspect what the load left in the globals Map_Msg_Table and Team_Id_List. Output is caught by
// hooks: shown message lines collect in Shown, and counts handed to teams collect in Handed. Both
// vectors outlive a test, so each SetUp clears the one it uses, and each TearDown resets its hooks
// before the base class cleans up.
std::vector<std::string> Shown;

void Record_Line(const char* line, i32 colour) {
    EXPECT_EQ(colour, 255);
    Shown.emplace_back(line);
}

class MapTexts : public map_test::MapEnv {
  protected:
    void SetUp() override {
        MapEnv::SetUp();
        Shown.clear();
        Map_Message_Hooks.showMessageText = Record_Line;
    }
    void TearDown() override {
        Map_Message_Hooks = {};
        MapEnv::TearDown();
    }
    // A failed ASSERT here leaves only this helper, not the calling test, so a caller that follows
    // Map_Msg_Table needs its own null check.
    void Load_Messages(std::vector<Message> messages, Message title = {}) {
        MapFile m;
        m.title = title;
        m.triggers.messages = std::move(messages);
        ASSERT_EQ(Check(m), 1);
    }
};

TEST_F(MapTexts, MessagesAreCutIntoLines) {
    const std::string sixty(60, 'a');
    const std::string long600(600, 'x');
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // In the third case the blank at index 60 is the cut point and moves to the start of the next
    // line. The 120 c's have no break and stay whole. Of the 600 x's, 256 + 239 = 495 are shown
    // and the last 105 are dropped.
    const std::vector<Case> cases = {
        {"ab\r\ncd", {"ab", "cd"}},
        {"ab\ncd", {"ab", "cd"}},
        {sixty + " " + std::string(10, 'b'), {sixty, " " + std::string(10, 'b')}},
        {std::string(50, 'a') + " b", {std::string(50, 'a') + " b"}},  // a blank at 50 stays
        {std::string(120, 'c'), {std::string(120, 'c')}},
        // Cut at 495 characters; a line without a break at 256.
        {long600, {std::string(256, 'x'), std::string(239, 'x')}},
        {"\r\n", {"", ""}},
    };
    std::vector<Message> messages;
    for (std::size_t i = 0; i < cases.size(); ++i)
        messages.push_back({static_cast<std::int32_t>(i + 10), "", "", cases[i].text});
    Load_Messages(messages);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Shown.clear();
        EXPECT_EQ(Show_Map_Message(static_cast<i32>(i + 10)), 1);
        EXPECT_EQ(Shown, cases[i].lines) << i;
    }
}

TEST_F(MapTexts, RecordsAreFoundInFileOrderAfterTheTitle) {
    Load_Messages({{4, "", "", "first"}, {4, "", "", "second"}, {5, "one", "", "third"}},
                  {77, "x", "the briefing", "the title"});
    ASSERT_NE(Map_Msg_Table, nullptr);
    // The count covers the title record alone, although the three trigger records can also be
    // found by id.
    EXPECT_EQ(Map_Msg_Table->count, 1);
    EXPECT_STREQ(Map_Msg_Table->first->text2, "the briefing");
    EXPECT_STREQ(MsgTable_FindById(Map_Msg_Table, 77)->text3, "the title");
    EXPECT_EQ(Show_Map_Message(4), 1);
    EXPECT_EQ(Shown, std::vector<std::string>{"first"});
    EXPECT_STREQ(MsgTable_FindById(Map_Msg_Table, 5)->text1, "one");
    Shown.clear();
    // The result is 1 here as well, so only the empty Shown tells a missing record from a shown
    // one.
    EXPECT_EQ(Show_Map_Message(6), 1);  // no such record: nothing shown
    EXPECT_TRUE(Shown.empty());
}

TEST_F(MapTexts, AnEmptyTitleLeavesAnEmptyTable) {
    Load_Messages({{1, "", "", "x"}});
    ASSERT_NE(Map_Msg_Table, nullptr);
    EXPECT_EQ(Map_Msg_Table->count, 0);
    // The header's id -1 makes no record; the trigger records still append.
    EXPECT_NE(MsgTable_FindById(Map_Msg_Table, 1), nullptr);
    EXPECT_EQ(MsgTable_FindById(Map_Msg_Table, -1), nullptr);
    EXPECT_EQ(MsgTable_Free(), 1);
    EXPECT_EQ(Map_Msg_Table, nullptr);
    // With the table freed and its pointer null, showing a message still returns 1 instead of
    // failing.
    EXPECT_EQ(Show_Map_Message(1), 1);
}

TEST_F(MapTexts, AMessageWithoutItsTextStopsTheGame) {
    Load_Messages({{3, "a", "b", ""}});
    // The record exists and its first two texts are filled; an empty third text alone is fatal,
    // unlike an unknown id.
    defs_test::Expect_Fatal([] { Show_Map_Message(3); }, 759999);
}

TEST_F(MapTexts, TitleTextsWithoutTheirZeroStillEnd) {
    // A title whose third text is stored without its zero, put in place of
    // the 4-byte record the writer makes.
    ByteWriter title;
    // The record is 9, two zero lengths, the length 3 and three bytes, 19 in all, so what follows
    // the title moves down by 15 bytes.
    title.i32(9).i32(0).i32(0).i32(3).bytes("abc", 3);
    std::string bytes = mapfile::Str(MapFile{});
    // Offset 24 is where the writer puts the title record; it must follow any change to the header
    // fields before it.
    bytes.replace(24, 4, title.str());
    dir.write("T.MAP", bytes);
    ASSERT_EQ(Check_Map_File("T.MAP"), 1);
    EXPECT_STREQ(Map_Msg_Table->first->text3, "abc");
    EXPECT_EQ(Map_Msg_Table->first->length3, 3);
}

TEST_F(MapTexts, TheBriefingAndWorldAreReadFromTheHeaderAlone) {
    MapFile m;
    m.title = {3, "", "brief", "Title"};
    m.world = 2;
    m.rawTerrain = "";  // nothing past the header is read
    Save(m, "B.MAP");
    EXPECT_EQ(Load_Map_Messages("B.MAP"), 1);
    ASSERT_NE(Map_Msg_Table, nullptr);
    EXPECT_STREQ(Map_Msg_Table->first->text2, "brief");
    EXPECT_EQ(Map_ReadWorldType("B.MAP"), 2);
    m.magic = false;
    m.version = 0;
    // A world other than the first file's 2 proves that the value below comes from OLD.MAP.
    m.world = 4;
    Save(m, "OLD.MAP");
    EXPECT_EQ(Load_Map_Messages("OLD.MAP"), 1);  // no record before version 2
    // OLD.MAP loads with success but brings no title, so this is still the table read from B.MAP.
    EXPECT_STREQ(Map_Msg_Table->first->text3, "Title");
    EXPECT_EQ(Map_ReadWorldType("OLD.MAP"), 4);
    EXPECT_EQ(Load_Map_Messages("NONE.MAP"), 0);
    m.magic = true;
    m.version = MAP_MAX_VERSION + 1;
    Save(m, "NEWER.MAP");
    EXPECT_EQ(Load_Map_Messages("NEWER.MAP"), 0);
    EXPECT_STREQ(Map_Msg_Table->first->text3, "Title");  // the last table stays
    dir.write("SHORT.MAP", std::string(20, '\0'));
    // Reading the world type stops the game for a short or missing file, with a code for each,
    // whereas Load_Map_Messages returns 0 for the missing one.
    defs_test::Expect_Fatal([] { Map_ReadWorldType("SHORT.MAP"); }, 7776503);
    defs_test::Expect_Fatal([] { Map_ReadWorldType("NONE.MAP"); }, 7776502);
}

// The per-team lists.

std::vector<std::array<i32, 3>> Handed;

class TeamLists : public map_test::MapEnv {
  protected:
    void SetUp() override {
        MapEnv::SetUp();
        Handed.clear();
        // Teams are 0 to 8, and all but team 4 have a team object. The hooks are captureless
        // lambdas, which is why Handed lives at namespace scope.
        Team_Id_Hooks.teamCount = [] { return 9; };
        Team_Id_Hooks.hasTeam = [](i32 team) { return team != 4 ? 1 : 0; };
        Team_Id_Hooks.addTechCount = [](i32 team, i32 id, i32 n) {
            Handed.push_back({team, id, n});
        };
    }
    void TearDown() override {
        Team_Id_Hooks = {};
        MapEnv::TearDown();
    }
};

TEST_F(TeamLists, SectionsSetRemoveAndOverrideKindsPerTeam) {
    MapFile m;
    // Index 0 is the list for all teams, which Find reads as team -1; index n + 1 belongs to team
    // n.
    auto& a = m.triggers.pairsA.teams;
    auto& b = m.triggers.pairsB.teams;
    a[0] = {{1003, 1}, {20005, 3}, {1004, 1}};
    a[1] = {{1003, 3}, {1005, 0}};  // team 0; kind 0 of an absent id changes nothing
    b[1] = {{1003, 1}};             // the second section overrides
    b[0] = {{1004, 0}};             // and removes
    m.triggers.quadsA.teams[2] = {{1006, 2, 7, 8}};
    m.triggers.quadsB.teams[2] = {{1006, 3, 9, 10}};
    ASSERT_EQ(Check(m), 1);

    EXPECT_EQ(Team_Id_List.Find(-1, 1003), 1);
    EXPECT_EQ(Team_Id_List.Find(-1, 1004), 0);
    EXPECT_EQ(Team_Id_List.Find(0, 1003), 1);
    EXPECT_EQ(Team_Id_List.Find(0, 1005), 0);
    EXPECT_EQ(Team_Id_List.Find(3, 1003), 0);   // no fall-back to all teams here
    EXPECT_EQ(Team_Id_List.Find(8, 20005), 3);  // team 8 reads the all-teams list
    EXPECT_EQ(Team_Id_List.Find(1, 1006), 3);
    // Head takes the list index, not the team, so Head(2) is the list that Find(1, ...) searched.
    // The second quad section overwrote 2, 7, 8 with 3, 9, 10 in the same node, hence no next one.
    const TeamIdNode* node = Team_Id_List.Head(2);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->value1, 9);
    EXPECT_EQ(node->value2, 10);
    EXPECT_EQ(node->next, nullptr);
    // Ids keep the order they first appeared in.
    EXPECT_EQ(Team_Id_List.Head(0)->id, 1003);
    EXPECT_EQ(Team_Id_List.Head(0)->next->id, 20005);
    EXPECT_EQ(Team_Id_List.Head(0)->next->next, nullptr);
}

TEST_F(TeamLists, ValuesMakeTheirNodeFirst) {
    Team_Id_List.SetValue(2, 5000, 1, 4);
    Team_Id_List.SetValue(2, 200000, 2, 6);
    EXPECT_EQ(Team_Id_List.Find(2, 5000), 1);
    // Neither call sets this field, so 100 is what a new node starts with; the next node likewise
    // shows 0 as the start of value1.
    EXPECT_EQ(Team_Id_List.Head(3)->value2, 100);
    EXPECT_EQ(Team_Id_List.Head(3)->next->value1, 0);
    EXPECT_EQ(Team_Id_List.Head(3)->next->value2, 6);
    defs_test::Expect_Fatal([] { Team_Id_List.SetKind(0, 1003, 4); }, 2053301);
}

TEST_F(TeamLists, ResearchPresetsGoToTheirOwnTeamsAndTeam8TakesTheAllTeamsList) {
    MapFile m;
    auto& a = m.triggers.pairsA.teams;
    a[0] = {{20001, 3}, {20002, 1}, {1003, 3}};
    a[1] = {{20010, 3}, {21999, 3}, {22000, 3}};
    a[5] = {{20011, 3}};  // team 4 has no team object
    ASSERT_EQ(Check(m), 1);
    Team_Id_List.ApplyToTeams();
    // Only ids of kind 3 in the research range are handed over, each with count 1. So 20002 (kind
    // 1), 1003 and 22000 (outside the range) drop out, as does 20011, whose team is absent.
    const std::vector<std::array<i32, 3>> want = {{0, 20010, 1}, {0, 21999, 1}, {8, 20001, 1}};
    EXPECT_EQ(Handed, want);
}

TEST_F(TeamLists, BlocksOutOfOrderStopTheBattlesReader) {
    MapFile m;
    m.version = 3;  // the block ends with the two pair sections
    m.triggers.pairsB.numbers = {1, 0, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(Check(m), 0);
    const std::string name = Save(m);
    defs_test::Expect_Fatal(
        [&] {
            const FileHandle file = Open_File(name.c_str(), "MAP");
            // Each empty team block takes 8 bytes, so the last 9 * 8 = 72 bytes are the second
            // pair section. Reading from there meets block number 1 where 0 is due.
            Seek_File(file, static_cast<i32>(mapfile::Str(m).size()) - 9 * 8, 0);
            Team_Id_List.ReadPairs(file);
        },
        2053302);
}

}  // namespace
