// The score screen on result records as the game-over box stores them:
// bars against the best team, the five tabs' headers and columns, the hero
// texts, the selected tab, switching tabs and ending the screen.
#include "screens/score/score_screen.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/text/font.h"
#include "screens/score/score_results.h"
#include "screens/score/score_scale.h"
#include "tests/screens/ingame_fixture.h"
#include "tools/demo/demo_skirmish_texts.h"
#include "ui/text/text_measure.h"

using namespace ingametest;

namespace {

// The expected bars are value * 84 / largest value, rounded down, with negatives drawn as 0: {300,
// 100} gives 84 and 100 * 84 / 300 = 28. When the largest value is 0 or below, the whole list
// becomes 0 instead of being divided by it. The last row needs a product wider than 32 bits:
// 25565282 * 84 is 2147483688, just past 2147483647.
TEST(ScoreScale, BarsAgainstTheBestTeam) {
    const struct {
        std::vector<i32> values;
        std::vector<i32> bars;
    } cases[] = {
        {{55}, {84}},
        {{0}, {0}},
        {{-3}, {0}},
        {{300, 100}, {84, 28}},
        {{100, 300, 0, -5}, {28, 84, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{-1, -7}, {0, 0}},
        {{2000000000, 1000000000}, {84, 42}},
        {{25565282, 1}, {84, 0}},
    };
    for (const auto& c : cases) {
        // Scaling is done in place, so the case works on a copy and the original values remain for
        // the failure message.
        std::vector<i32> v = c.values;
        EXPECT_EQ(Score_ScaleToMax(v.data(), static_cast<i32>(v.size()), SCORE_BAR_FULL), 1);
        EXPECT_EQ(v, c.bars) << ::testing::PrintToString(c.values);
    }
    i32 one = 5;
    // A null list or a count of 0 is answered with 0, and the refused call must leave the caller's
    // value as it was.
    EXPECT_EQ(Score_ScaleToMax(nullptr, 1, SCORE_BAR_FULL), 0);
    EXPECT_EQ(Score_ScaleToMax(&one, 0, SCORE_BAR_FULL), 0);
    EXPECT_EQ(one, 5);
}

// The text is the name with the level in brackets, cut at 19 bytes; a level of -1 gives "0"
// whatever the name. The 26-letter name would need 29 bytes with "(3)", so it ends at the letter s
// and loses its level too.
TEST(ScoreScale, HeroTexts) {
    char out[SCORE_TEXT_SIZE];
    // The code page is global and decides which bytes open a double-byte character, so the test
    // sets 949 for its Korean bytes and puts the old page back at the end.
    const i32 saved = Get_Code_Page();
    Set_Code_Page(949);
    const struct {
        const char* name;
        i32 level;
        const char* text;
    } cases[] = {
        {"Kaya", 7, "Kaya(7)"},
        {"Mori", 0, "Mori(0)"},
        {"Mori", -1, "0"},
        {"Abcdefghijklmnopqrstuvwxyz", 3, "Abcdefghijklmnopqrs"},
        // Nine double-byte characters after two letters: the ninth would
        // be split at 19 bytes and goes whole.
        {"ab\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1", 2,
         "ab\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Score_Hero_Text(out, c.name, c.level), 1);
        EXPECT_STREQ(out, c.text);
    }
    Set_Code_Page(saved);
}

// Numbers the sixteen fields upward from base in the order of the array, so a number on the screen
// tells which field it came from: with base 100 the total score is 104, units built 105 and ore
// gathered 115. Reordering the array changes the numbers the tab tests expect.
TeamResultInfo Record(const char* name, i32 base) {
    TeamResultInfo r{};
    std::snprintf(r.playerName, sizeof r.playerName, "%s", name);
    i32* fields[] = {&r.unitScore,      &r.heroScore,       &r.structureScore,  &r.resourceScore,
                     &r.totalScore,     &r.unitsBuilt,      &r.unitsKilled,     &r.unitsLost,
                     &r.bestHeroKills,  &r.secondHeroKills, &r.structuresBuilt, &r.structuresKilled,
                     &r.structuresLost, &r.resourcesSpent,  &r.kiGathered,      &r.oreGathered};
    i32 v = base;
    for (i32* f : fields) *f = v++;
    // Level -1 stands for no hero, so the hero columns read "0" unless a test sets a level.
    r.bestHeroLevel = r.secondHeroLevel = -1;
    return r;
}

// The screen is built from the global ScoreResults, so a test changes the records, count or tab
// first and then calls Show. The static helpers read whichever board is up at that moment and need
// one to be there.
class ScoreScreen : public IngamePanels {
  public:
    // Per value column of a row: its text, or "-" when hidden, and its bar.
    struct Column {
        std::string text;
        // A bar that is not drawn is recorded as -1, which keeps it apart from a visible bar of
        // width 0.
        i32 bar;
        bool operator==(const Column&) const = default;
    };

  protected:
    void SetUp() override {
        IngamePanels::SetUp();
        const auto& texts = Demo_Skirmish_Texts();
        // Copies the demo's texts with their ids into the message table. snprintf cuts a text too
        // long for its slot and still ends it with a zero.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            errorMsgList[i].id = texts[i].id;
            std::snprintf(errorMsgList[i].text, sizeof errorMsgList[i].text, "%s", texts[i].text);
        }
        ErrorMsgCount = static_cast<i32>(texts.size());
        // The row is emptied first so that the tests run on what Install_ScoreScreen sets up, not
        // on a row left from earlier.
        ScreenTable[SCREEN_SCORE] = ScreenRow{};
        Install_ScoreScreen();
        std::memset(&ScoreResults, 0, sizeof ScoreResults);
        // Bases 100 and 10 put the first team ahead in each numbered field, so it gets the full
        // bars and the second team the partial ones.
        ScoreResults.records[0] = Record("Player1", 100);
        ScoreResults.records[1] = Record("Computer1", 10);
        ScoreResults.count = 2;
        ScoreResults.tab = SCORE_TAB_OVERVIEW;
    }
    void TearDown() override {
        std::memset(&ScoreResults, 0, sizeof ScoreResults);
        IngamePanels::TearDown();
    }
    // Starts the screen through the panel manager and gives null when the start fails, so a test
    // can assert on it before a helper touches the board.
    static Control* Show() {
        SetNextPanel(SCREEN_SCORE, 0);
        return PanelManagerStartPanel() ? Main_Board() : nullptr;
    }
    static Control* Page() { return Main_Board()->FindChildById(ID_SCORE_PAGE); }
    // The list is the page's first child and the tabs sit in the list's next sibling. A control
    // inserted before or between them breaks both lookups.
    static Control* List() { return Page()->FirstChild(); }
    static Control* Tab(u16 id) { return List()->next->FindChildById(id); }
    static std::vector<Control*> Cells(Control* row) {
        std::vector<Control*> out;
        for (Control* c = row->FirstChild(); c; c = c->next) out.push_back(c);
        return out;
    }
    static bool Shows(Control* c) { return c->picture && c->picture->type != PT_NONE; }
    static std::string Text(Control* c) {
        return c->picture && c->picture->type == PT_TEXT ? Text_Of(c) : "-";
    }
    // A row has 14 cells: the name in 0, four groups of three, and the last column in 13. Group k
    // has its text in cell 1 + 3k and its bar in cell 3 + 3k, so k = 2 reads cells 7 and 9. The
    // last column has no bar and is reported with 0.
    static std::vector<Column> Row(i32 r) {
        const std::vector<Control*> cells =
            Cells(List()->FindChildById(static_cast<u16>(ID_SCORE_FIRST_ROW + r)));
        EXPECT_EQ(cells.size(), 14u);
        std::vector<Column> out;
        for (i32 k = 0; k < 4; ++k) {
            Control* bar = cells[3 + 3 * k];
            out.push_back({Text(cells[1 + 3 * k]), Shows(bar) ? bar->picture->width : -1});
        }
        out.push_back({Text(cells[13]), 0});
        return out;
    }
    static std::vector<std::string> Headers() {
        std::vector<std::string> out;
        for (Control* c : Cells(List()->FindChildById(ID_SCORE_HEADER))) out.push_back(Text(c));
        return out;
    }
};

void PrintTo(const ScoreScreen::Column& c, std::ostream* os) {
    *os << "{" << c.text << ", " << c.bar << "}";
}

TEST_F(ScoreScreen, EveryTabShowsItsHeadersAndColumns) {
    using C = ScoreScreen::Column;
    // Each column is scaled against its own largest value. In the overview's fourth column 13
    // against 103 gives 13 * 84 / 103 = 10.6, drawn as 10; in the hero table 18 kills against 108
    // give exactly 14.
    const struct {
        i32 tab;
        std::vector<std::string> headers;
        std::vector<C> first, second;
    } cases[] = {
        {SCORE_TAB_OVERVIEW,
         {"", "Units", "Heroes", "Structures", "Resources", "Total"},
         {{"100", 84}, {"101", 84}, {"102", 84}, {"103", 84}, {"104", 0}},
         {{"10", 8}, {"11", 9}, {"12", 9}, {"13", 10}, {"14", 0}}},
        {SCORE_TAB_OVERVIEW + 1,
         {"", "Built", "Killed", "Lost", "", "Score"},
         {{"105", 84}, {"106", 84}, {"107", 84}, {"-", -1}, {"100", 0}},
         {{"15", 12}, {"16", 12}, {"17", 13}, {"-", -1}, {"10", 0}}},
        {SCORE_TAB_OVERVIEW + 2,
         {"", "Hero", "Kills", "Hero", "Kills", "Score"},
         {{"0", 0}, {"108", 84}, {"0", 0}, {"109", 84}, {"101", 0}},
         {{"0", 0}, {"18", 14}, {"0", 0}, {"19", 14}, {"11", 0}}},
        {SCORE_TAB_OVERVIEW + 3,
         {"", "Built", "Destroyed", "Lost", "", "Score"},
         {{"110", 84}, {"111", 84}, {"112", 84}, {"-", -1}, {"102", 0}},
         {{"20", 15}, {"21", 15}, {"22", 16}, {"-", -1}, {"12", 0}}},
        {SCORE_TAB_RESOURCE,
         {"", "Spent", "Ki", "Ore", "", "Score"},
         {{"113", 84}, {"114", 84}, {"115", 84}, {"-", -1}, {"103", 0}},
         {{"23", 17}, {"24", 17}, {"25", 18}, {"-", -1}, {"13", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        // The tab is set before Show because the board takes its columns from it, and the board is
        // closed at the end of the pass so that the next one is built anew.
        ScoreResults.tab = c.tab;
        ASSERT_NE(Show(), nullptr);
        EXPECT_EQ(Headers(), c.headers);
        EXPECT_EQ(Row(0), c.first);
        EXPECT_EQ(Row(1), c.second);
        // The hidden column keeps its place but shows nothing.
        const std::vector<Control*> cells = Cells(List()->FindChildById(ID_SCORE_FIRST_ROW));
        EXPECT_EQ(Text(cells[0]), "Player1");
        EXPECT_EQ(Shows(cells[11]), c.tab == SCORE_TAB_OVERVIEW || c.tab == 1427);
        Close_Panel(Main_Board());
    }
}

// Level 0 is still a hero and keeps its name, unlike -1. The bar follows the level: 7 against -1
// gives 84, while 0 against -1 has no positive maximum and gives 0.
TEST_F(ScoreScreen, HeroColumnsNameTheHeroAndItsLevel) {
    TeamResultInfo& a = ScoreResults.records[0];
    std::strcpy(a.bestHeroName, "Kaya");
    a.bestHeroLevel = 7;
    std::strcpy(a.secondHeroName, "Mori");
    a.secondHeroLevel = 0;
    ScoreResults.tab = ID_SCORE_TAB_HERO;
    ASSERT_NE(Show(), nullptr);
    const std::vector<ScoreScreen::Column> first = Row(0), second = Row(1);
    EXPECT_EQ(first[0], (Column{"Kaya(7)", 84}));
    EXPECT_EQ(first[2], (Column{"Mori(0)", 0}));
    EXPECT_EQ(second[0], (Column{"0", 0}));
    EXPECT_EQ(second[2], (Column{"0", 0}));
}

// The chosen tab sits flush with the top of its strip and the others one pixel lower. The loop
// relies on the five tab ids being consecutive.
TEST_F(ScoreScreen, TheSelectedTabIsBoldAtTheTop) {
    ScoreResults.tab = ID_SCORE_TAB_STRUCTURE;
    ASSERT_NE(Show(), nullptr);
    for (u16 id = SCORE_TAB_OVERVIEW; id <= SCORE_TAB_RESOURCE; ++id) {
        SCOPED_TRACE(id);
        Control* tab = Tab(id);
        ASSERT_NE(tab, nullptr);
        const bool chosen = id == ID_SCORE_TAB_STRUCTURE;
        EXPECT_EQ(tab->Top() - List()->next->Top(), chosen ? 0 : 1);
        EXPECT_EQ(static_cast<const TextPicture*>(tab->picture)->font,
                  chosen ? LargeMenuFont : MenuFont);
    }
    EXPECT_EQ(Text_Of(Tab(ID_SCORE_BACK)), "Back");
}

TEST_F(ScoreScreen, TabsRebuildTheScreenAndBackEndsIt) {
    ASSERT_NE(Show(), nullptr);
    // A tab click does not refill the board in place: it stores the tab in ScoreResults and asks
    // for the same screen again, so the test has to call Show after End to see the new columns.
    Click(Tab(ID_SCORE_TAB_UNITS));
    End();
    EXPECT_EQ(NextPanelId, SCREEN_SCORE);
    EXPECT_EQ(ScoreResults.tab, ID_SCORE_TAB_UNITS);
    ASSERT_NE(Show(), nullptr);
    EXPECT_EQ(Headers()[1], "Built");
    Click(Tab(SCORE_TAB_OVERVIEW));
    End();
    EXPECT_EQ(NextPanelId, SCREEN_SCORE);
    ASSERT_NE(Show(), nullptr);
    EXPECT_EQ(Headers()[1], "Units");

    const struct {
        const char* how;
        i16 key;
        u16 button;
    } endings[] = {
        {"Esc", 1, 0}, {"1", 2, 0}, {"back", 0, ID_SCORE_BACK}, {"exit", 0, ID_SCORE_EXIT}};
    for (const auto& e : endings) {
        SCOPED_TRACE(e.how);
        // The last tab click left SCREEN_SCORE here. Clearing it lets the check below show that an
        // ending asks for no further screen.
        NextPanelId = NO_PANEL;
        // The first pass uses the board already open; an ending closes it, so the later passes
        // start a new one.
        if (!Main_Board()) ASSERT_NE(Show(), nullptr);
        if (e.key)
            Key(e.key);
        else
            Click(e.button == ID_SCORE_BACK ? Tab(ID_SCORE_BACK)
                                            : Main_Board()->FindChildById(ID_SCORE_EXIT));
        End();
        EXPECT_EQ(NextPanelId, NO_PANEL);
        EXPECT_EQ(Main_Board(), nullptr);
    }
}

// The create function is called directly with a count of 0, below 0 and 9. It must refuse by
// returning null and leave no half-built main board behind.
TEST_F(ScoreScreen, NoRowsOrTooManyBuildNoBoard) {
    for (i32 count : {0, -1, 9}) {
        ScoreResults.count = count;
        EXPECT_EQ(Create_Score_Panel(0), nullptr) << count;
        EXPECT_EQ(Main_Board(), nullptr);
    }
}

}  // namespace

namespace {

// The chosen tab's text is drawn in the bold font, wider than the regular
// one; no tab's text is cut.
TEST_F(ScoreScreen, EveryTabReadsWholeChosenOrNot) {
    const i32 tabs[] = {SCORE_TAB_OVERVIEW,     ID_SCORE_TAB_UNITS, ID_SCORE_TAB_HERO,
                        ID_SCORE_TAB_STRUCTURE, SCORE_TAB_RESOURCE, ID_SCORE_BACK};
    for (i32 chosen = SCORE_TAB_OVERVIEW; chosen <= SCORE_TAB_RESOURCE; ++chosen) {
        SCOPED_TRACE(chosen);
        ScoreResults.tab = chosen;
        ASSERT_NE(Show(), nullptr);
        i32 right = 0;
        // The ids are listed from left to right because right carries the previous tab's edge. Its
        // start at 0 also demands that the first tab begins past 0.
        for (i32 id : tabs) {
            Control* tab = Tab(static_cast<u16>(id));
            ASSERT_NE(tab, nullptr);
            const auto* picture = static_cast<const TextPicture*>(tab->picture);
            char shown[MAX_LABEL];
            ASSERT_EQ(FitText(shown, picture->text, sizeof shown, picture->font, picture->width),
                      1);
            // FitText worked with the picture's own font and width, so a label too wide for its
            // tab would come back shorter than the picture's text.
            EXPECT_STREQ(shown, picture->text) << id;
            // The tabs stay apart.
            EXPECT_GT(tab->Left(), right) << id;
            right = tab->Right();
        }
        Close_Panel(Main_Board());
    }
}

}  // namespace
