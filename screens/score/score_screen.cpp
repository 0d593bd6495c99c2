/*
 * Builds the score screen from ScoreResults and acts on how it is closed. Create_Score_Panel picks
 * the tab, declares buttons and headers, fills the columns, then declares rows, page and frame in
 * one static block and hands its root to Init_Menu_Board. The rows use bar lengths and texts that
 * Score_Fill_Columns must have prepared. When the board closes with a tab's id, the flush function
 * stores that tab and reloads the panel, so changing tabs rebuilds the whole screen.
 */
#include "screens/score/score_screen.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "control/text/text_tables.h"
#include "core/shell/outer_loop.h"
#include "engine/display/display_state.h"
#include "screens/frame/front_frame.h"
#include "screens/lists/setup_lists.h"
#include "screens/score/score_results.h"
#include "screens/score/score_scale.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"
#include "ui/text/text_measure.h"

namespace {

// 1429 - 1425 + 1 = 5. The tab ids must stay consecutive, since an id minus the first one is the
// index into the tab tables.
constexpr i32 SCORE_TAB_COUNT = SCORE_TAB_RESOURCE - SCORE_TAB_OVERVIEW + 1;
constexpr i32 SCORE_COLUMNS = 4;
// The four bar columns and the last one.
constexpr i32 SCORE_VALUES = SCORE_COLUMNS + 1;
// One more than the values, for the blank cell above the team names.
constexpr i32 SCORE_HEADER_CELLS = SCORE_VALUES + 1;
// The name, three cells for each bar column and the last value.
constexpr i32 SCORE_ROW_CELLS = 1 + 3 * SCORE_COLUMNS + 1;

constexpr i32 SCORE_TEXT_LABEL = 4908;
// The tabs take this id plus their index, 28174 to 28178, so the five texts must follow one
// another.
constexpr i32 SCORE_TEXT_FIRST_TAB = 28174;
constexpr i32 SCORE_TEXT_BACK = 28179;
constexpr i32 SCORE_TEXT_NONE = 0;

constexpr i32 SCORE_ALIGN_LEFT = 0;
constexpr i32 SCORE_ALIGN_CENTRED = 2;
// Or-ed into a width above its low 16 bits.
constexpr i32 SCORE_SPLIT_STRETCH = 1 << 16;
constexpr i32 SCORE_ROOT_PICTURE_PARAM = 1;
constexpr i16 SCORE_KEY_ESC = 1;
constexpr i16 SCORE_KEY_DIGIT_1 = 2;
constexpr i16 SCORE_ANY_MODIFIERS = 0;

constexpr u8 SCORE_TAB_STATE_MAP[STATE_MAP_SIZE] = {0, 1, 0, 1, 0, 0, 0, 0, 0};
constexpr u8 SCORE_LAST_TAB_STATE_MAP[STATE_MAP_SIZE] = {0, 1, 0, 1, 1, 1, 1, 0, 0};
constexpr u8 SCORE_EXIT_STATE_MAP[STATE_MAP_SIZE] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr char SCORE_LIST_LABEL[] = "MENU BAR";
constexpr char SCORE_TITLE[] = " ";

constexpr i32 SCORE_TAB_WIDTH = 60;
// Leaves a gap of 10 pixels between tabs of the normal width.
constexpr i32 SCORE_TAB_STEP = 70;
constexpr i32 SCORE_COLUMN_X[SCORE_COLUMNS] = {164, 288, 417, 543};
constexpr i32 SCORE_COLUMN_W[SCORE_COLUMNS] = {122, 127, 124, 120};
// Entries 1 to 4 repeat SCORE_COLUMN_X, and the widths below repeat SCORE_COLUMN_W; change them
// together or the headers no longer stand over their columns.
constexpr i32 SCORE_HEADER_X[SCORE_HEADER_CELLS] = {42, 164, 288, 417, 543, 685};
constexpr i32 SCORE_HEADER_W[SCORE_HEADER_CELLS] = {120, 122, 127, 124, 120, 53};

// What a tab shows: header texts of columns 1..4 and the last (0: none),
// whether column 4 is there and whether columns 1 and 3 are heroes.
struct ScoreTab {
    i32 headers[SCORE_VALUES];
    bool fourthColumn;
    bool heroes;
};
// The order must match the rows in Score_Tab_Values and the tab button ids, because one index
// serves all three. The third tab repeats two headers, as it shows two heroes side by side.
constexpr ScoreTab SCORE_TABS[SCORE_TAB_COUNT] = {
    {{28154, 28155, 28156, 28157, 28158}, true, false},
    {{28159, 28160, 28161, SCORE_TEXT_NONE, 28162}, false, false},
    {{28163, 28164, 28163, 28164, 28165}, true, true},
    {{28166, 28167, 28168, SCORE_TEXT_NONE, 28169}, false, false},
    {{28170, 28171, 28172, SCORE_TEXT_NONE, 28173}, false, false},
};

// The tab's values of a record, columns 1..4 and the last.
void Score_Tab_Values(i32 tab, const TeamResultInfo& r, i32 out[SCORE_VALUES]) {
    // The zeros fill column 4 of the tabs that have none, and Score_Declare_Row hides those cells.
    // The index must be 0 to 4, which Create_Score_Panel makes sure of.
    const i32 rows[SCORE_TAB_COUNT][SCORE_VALUES] = {
        {r.unitScore, r.heroScore, r.structureScore, r.resourceScore, r.totalScore},
        {r.unitsBuilt, r.unitsKilled, r.unitsLost, 0, r.unitScore},
        {r.bestHeroLevel, r.bestHeroKills, r.secondHeroLevel, r.secondHeroKills, r.heroScore},
        {r.structuresBuilt, r.structuresKilled, r.structuresLost, 0, r.structureScore},
        {r.resourcesSpent, r.kiGathered, r.oreGathered, 0, r.resourceScore},
    };
    for (i32 k = 0; k < SCORE_VALUES; ++k) out[k] = rows[tab][k];
}

// Holds the descriptors together with the child arrays, texts and colours they point to. It is
// static so that those pointers outlive the declaring functions, and each build of the screen
// writes over it.
struct ScoreBoard {
    ControlDesc root;
    ControlDesc rootChildren[10];
    ControlDesc pageChildren[2];
    // Slot 0 is the header and slot 1 + r the row of record r.
    ControlDesc listChildren[1 + SCORE_ROW_MAX];
    ControlDesc header[SCORE_HEADER_CELLS];
    ControlDesc rows[SCORE_ROW_MAX][SCORE_ROW_CELLS];
    ControlDesc tabs[SCORE_TAB_COUNT + 1];
    // Per value column the bar lengths of the teams, then per team the
    // texts of its columns.
    i32 bars[SCORE_VALUES][SCORE_RECORD_MAX];
    char texts[SCORE_RECORD_MAX][SCORE_VALUES][SCORE_TEXT_SIZE];
    // Each column's colour is repeated for every colour entry, so a bar looks the same in all of
    // them.
    u32 barColours[SCORE_COLUMNS][COLOR_COUNT];
};
ScoreBoard Score_Decl;

// Bar colours of columns 1..4 (0x00RRGGBB).
constexpr u32 SCORE_BAR_RGB[SCORE_COLUMNS] = {0x00C83C28, 0x002864C8, 0x0028A03C, 0x00D2A01E};

// The label is kept as a pointer, so the text must outlive the descriptor. Cells point into
// Score_Decl.texts or straight at the player name in ScoreResults.
ControlDesc Score_Text(u16 id, u8 type, i32 x, i32 y, i32 w, i32 h, const MemHandle* font,
                       const char* label) {
    ControlDesc d = Plain_Desc(id, type, PT_TEXT, x, y, w, h);
    d.loaded = font;
    d.colours = Menu_Black_Text;
    d.param = SCORE_ALIGN_LEFT;
    d.vAlign = SCORE_ALIGN_CENTRED;
    d.label = label;
    return d;
}

ControlDesc Score_Colour(i32 x, i32 y, i32 w, i32 h, const u32* block) {
    ControlDesc d = Plain_Desc(0, CT_CONTROL, PT_COLOR, x, y, w, h);
    d.colours = block;
    return d;
}

const char* Score_Header_Text(i32 id) {
    return id == SCORE_TEXT_NONE ? "" : GetErrorMsg(id);
}

// The chosen tab's text, in the bold font, may be wider than a tab: its
// button grows to show it whole, up to where the next tab begins.
i32 Score_Tab_Width(bool chosen, const char* text) {
    if (!chosen) return SCORE_TAB_WIDTH;
    // A text 66 pixels wide gives 66, one of 40 gives 60 and one of 90 is held at 70.
    return std::clamp(Font_StringWidth(LargeMenuFont, text), SCORE_TAB_WIDTH, SCORE_TAB_STEP);
}

void Score_Declare_Tabs(i32 selected) {
    // Runs one step past the tabs: the last pass declares the back button in the extra slot.
    for (i32 i = 0; i <= SCORE_TAB_COUNT; ++i) {
        const bool back = i == SCORE_TAB_COUNT;
        const u16 id = back ? ID_SCORE_BACK : static_cast<u16>(SCORE_TAB_OVERVIEW + i);
        const bool chosen = id == selected;
        const char* text = GetErrorMsg(back ? SCORE_TEXT_BACK : SCORE_TEXT_FIRST_TAB + i);
        ControlDesc& d = Score_Decl.tabs[i];
        // Tabs start at 42, 112, 182, 252 and 322, the back button at 552. The chosen tab stands
        // one pixel higher and uses the larger font.
        d = Score_Text(id, CT_PUSH_BUTTON, back ? 552 : 42 + SCORE_TAB_STEP * i, chosen ? 0 : 1,
                       Score_Tab_Width(chosen, text), 17, chosen ? &LargeMenuFont : &MenuFont,
                       text);
        d.stateMap = id == SCORE_TAB_RESOURCE ? SCORE_LAST_TAB_STATE_MAP : SCORE_TAB_STATE_MAP;
        d.callback = Default_Button_Callback;
    }
}

void Score_Declare_Header(const ScoreTab& tab) {
    // Cell c shows header c - 1, since cell 0 has no text.
    for (i32 c = 0; c < SCORE_HEADER_CELLS; ++c)
        Score_Decl.header[c] =
            Score_Text(0, CT_CONTROL, SCORE_HEADER_X[c], 2, SCORE_HEADER_W[c], 18, &LargeMenuFont,
                       c == 0 ? "" : Score_Header_Text(tab.headers[c - 1]));
}

// The cells of record r: its name, per column the value, the gauge and the
// bar, then the last value.
void Score_Declare_Row(i32 r, const TeamResultInfo& record, const ScoreTab& tab) {
    ControlDesc* cell = Score_Decl.rows[r];
    *cell++ = Score_Text(0, CT_CONTROL, 42, 18, 120, 18, &LargeMenuFont, record.playerName);
    for (i32 k = 0; k < SCORE_COLUMNS; ++k) {
        const i32 x = SCORE_COLUMN_X[k];
        ControlDesc value = Score_Text(0, CT_CONTROL, x, 2, SCORE_COLUMN_W[k], 18, &MenuFont,
                                       Score_Decl.texts[r][k]);
        ControlDesc gauge =
            Plain_Desc(0, CT_CONTROL, PT_IMAGE, x, 18, 90 | SCORE_SPLIT_STRETCH, 17);
        gauge.fNameToLoad = "mjmidb";
        // The bar starts 3 pixels inside the gauge, and its 11 pixels of height within the gauge's
        // 17 leave 3 above and 3 below. Its width is the scaled length, copied here.
        ControlDesc bar =
            Score_Colour(x + 3, 21, Score_Decl.bars[k][r], 11, Score_Decl.barColours[k]);
        // Cells of a missing fourth column lose their picture but keep their slots, so every row
        // has the same 14 cells. This must happen before the three are copied into the row.
        if (k == SCORE_COLUMNS - 1 && !tab.fourthColumn)
            for (ControlDesc* d : {&value, &gauge, &bar}) {
                d->picType = PT_NONE;
                d->fNameToLoad = nullptr;
            }
        *cell++ = value;
        *cell++ = gauge;
        *cell++ = bar;
    }
    *cell = Score_Text(0, CT_CONTROL, 695, 18, 53, 18, &LargeMenuFont,
                       Score_Decl.texts[r][SCORE_COLUMNS]);
    // Rows follow every 36 pixels: record 0 at 65, record 1 at 101.
    ControlDesc& row = Score_Decl.listChildren[1 + r] = Plain_Desc(
        static_cast<u16>(ID_SCORE_FIRST_ROW + r), CT_CONTAINER, PT_NONE, 0, 65 + 36 * r, 800, 36);
    row.childCount = SCORE_ROW_CELLS;
    row.children = Score_Decl.rows[r];
}

// The values of the tab scaled into bars and formatted into the text
// slots; false when there is nothing to scale.
bool Score_Fill_Columns(i32 tabIndex, const ScoreTab& tab, i32 count) {
    for (i32 r = 0; r < count; ++r) {
        i32 values[SCORE_VALUES];
        Score_Tab_Values(tabIndex, ScoreResults.records[r], values);
        for (i32 k = 0; k < SCORE_VALUES; ++k) {
            // Takes the raw value for now; the text is printed from it before the scaling below
            // overwrites the bars.
            Score_Decl.bars[k][r] = values[k];
            std::snprintf(Score_Decl.texts[r][k], SCORE_TEXT_SIZE, "%d", values[k]);
        }
        // Replaces the plain levels in columns 1 and 3 with name and level. The bars there still
        // measure the level, and a hero with a negative level shows 0 and no bar.
        if (tab.heroes) {
            const TeamResultInfo& rec = ScoreResults.records[r];
            Score_Hero_Text(Score_Decl.texts[r][0], rec.bestHeroName, rec.bestHeroLevel);
            Score_Hero_Text(Score_Decl.texts[r][2], rec.secondHeroName, rec.secondHeroLevel);
        }
    }
    // Scaling needs the whole column, so it waits until all records are read. Each column has its
    // own maximum, so bars compare teams within a column and not across columns.
    for (i32 k = 0; k < SCORE_VALUES; ++k)
        if (!Score_ScaleToMax(Score_Decl.bars[k], count, SCORE_BAR_FULL)) return false;
    return true;
}

void Score_Declare_Frame() {
    // The bands meet without gaps: 22 pixels at the top, 102 below them, then 476 from 124 down to
    // 600.
    ControlDesc* c = Score_Decl.rootChildren;
    *c++ = Score_Colour(0, 0, 800, 22, Menu_Light_Grey);
    *c++ = Score_Text(0, CT_CONTROL, 5, 5, 150, 17, &LargeMenuFont, SCORE_TITLE);
    *c++ = Shape_Desc(0, CT_CONTROL, "mjhvx", 702, 0, 51, 22);
    ControlDesc exit = Shape_Desc(ID_SCORE_EXIT, CT_PUSH_BUTTON, "mjexit", 753, 0, 47, 22);
    exit.stateMap = SCORE_EXIT_STATE_MAP;
    exit.callback = Default_Button_Callback;
    *c++ = exit;
    *c++ = Score_Colour(0, 22, 800, 102, Menu_Grey);
    *c++ = Shape_Desc(0, CT_CONTROL, "mjtopimg", 0, 45, Screen_Width, 79);
    *c++ = Score_Colour(0, 124, 800, 476, Menu_White);
    ControlDesc page = Plain_Desc(ID_SCORE_PAGE, CT_CONTAINER, PT_NONE, 0, 124, 800, 476);
    page.label = SCORE_LIST_LABEL;
    page.childCount = std::size(Score_Decl.pageChildren);
    page.children = Score_Decl.pageChildren;
    *c++ = page;
    Score_Decl.root = Plain_Desc(0, CT_CONTAINER, PT_NONE, 0, 0, 800, 600);
    Score_Decl.root.param = SCORE_ROOT_PICTURE_PARAM;
    Score_Decl.root.label = GetErrorMsg(SCORE_TEXT_LABEL);
    // Taken from the write position, so it covers just the slots filled above.
    Score_Decl.root.childCount = static_cast<i32>(c - Score_Decl.rootChildren);
    Score_Decl.root.children = Score_Decl.rootChildren;
}

void Score_Declare_Page(i32 count) {
    ControlDesc list = Plain_Desc(ID_SCORE_LIST, CT_CONTAINER, PT_NONE, 0, 0, 800, 378);
    list.label = SCORE_LIST_LABEL;
    // The header and the rows in use; rows left from an earlier build with more teams stay outside
    // the count.
    list.childCount = 1 + count;
    list.children = Score_Decl.listChildren;
    Score_Decl.pageChildren[0] = list;
    ControlDesc bar = Plain_Desc(ID_SCORE_TAB_BAR, CT_CONTAINER, PT_NONE, 0, 2, 800, 20);
    bar.childCount = std::size(Score_Decl.tabs);
    bar.children = Score_Decl.tabs;
    Score_Decl.pageChildren[1] = bar;
    ControlDesc& header = Score_Decl.listChildren[0] =
        Plain_Desc(ID_SCORE_HEADER, CT_CONTAINER, PT_NONE, 0, 38, 800, 36);
    header.childCount = SCORE_HEADER_CELLS;
    header.children = Score_Decl.header;
}

}  // namespace

Control* Create_Score_Panel(i32) {
    const i32 count = ScoreResults.count;
    // With no results there is no screen, and more teams than the row array holds are refused
    // instead of being cut off.
    if (count < 1 || count > SCORE_ROW_MAX) return nullptr;
    i32 selected = ScoreResults.tab;
    // An unknown tab falls back to the first, which keeps the table index within 0 to 4.
    if (selected < SCORE_TAB_OVERVIEW || selected > SCORE_TAB_RESOURCE)
        selected = SCORE_TAB_OVERVIEW;
    const i32 tabIndex = selected - SCORE_TAB_OVERVIEW;
    const ScoreTab& tab = SCORE_TABS[tabIndex];
    // Splits each colour into red, green and blue for UI_Color: 0x00C83C28 gives 200, 60 and 40.
    for (i32 k = 0; k < SCORE_COLUMNS; ++k)
        for (u32& c : Score_Decl.barColours[k])
            c = UI_Color((SCORE_BAR_RGB[k] >> 16) & 255, (SCORE_BAR_RGB[k] >> 8) & 255,
                         SCORE_BAR_RGB[k] & 255);
    Score_Declare_Tabs(selected);
    Score_Declare_Header(tab);
    // Must come before the rows, because they copy the bar lengths as widths; unscaled values
    // would give bars of the wrong length.
    if (!Score_Fill_Columns(tabIndex, tab, count)) return nullptr;
    for (i32 r = 0; r < count; ++r) Score_Declare_Row(r, ScoreResults.records[r], tab);
    Score_Declare_Page(count);
    Score_Declare_Frame();
    Control* root = Init_Menu_Board(&Score_Decl.root, nullptr, nullptr);
    if (root == nullptr) return nullptr;
    // Set after the board is built, as the keys belong to its back button.
    Panel_SetHotKey(ID_SCORE_BACK, SCORE_KEY_DIGIT_1, SCORE_ANY_MODIFIERS);
    Panel_SetHotKey2(ID_SCORE_BACK, SCORE_KEY_ESC, SCORE_ANY_MODIFIERS);
    return root;
}

i32 Flush_Score_Panel() {
    const i32 result = Close_Panel(Main_Board());
    if (result >= SCORE_TAB_OVERVIEW && result <= SCORE_TAB_RESOURCE) {
        // The table outlives the board, so the reload finds the same records with the new tab. Any
        // other result, such as back or exit, only closes the board.
        ScoreResults.tab = result;
        ReloadPanel();
    }
    return 1;
}

void Install_ScoreScreen() {
    Register_Screen(SCREEN_SCORE, Create_Score_Panel, [] { Flush_Score_Panel(); });
    Front_End_Hooks.pendingScoreCount = [] { return ScoreResults.count; };
    // Clearing the count is enough: the records stay in place, but Create_Score_Panel refuses a
    // count of 0.
    Front_End_Hooks.clearScoreCount = [] { ScoreResults.count = 0; };
}
