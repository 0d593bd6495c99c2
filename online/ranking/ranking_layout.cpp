/*
 * Builds the descriptor tree of the ranking view from the current kind, tab and row texts. Small
 * helpers fill in one descriptor each, and the two public functions string them together in
 * Ranking_Decl, linked by pointers to its arrays. The view builds the list first and embeds a copy
 * of its descriptor as the last child. Each call writes over the same storage, so an earlier
 * result shows the newer contents.
 */
#include "online/ranking/ranking_layout.h"

#include <iterator>

#include "control/text/text_tables.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/ranking/ranking_view.h"
#include "ui/lists/drop_down.h"
#include "ui/pictures/picture.h"

namespace {

// The split values lie above bit 15, so they can be combined with a width below 65536 without
// changing it: 11 | RANKING_SPLIT_2 still has 11 in its low half.
constexpr i32 RANKING_SPLIT_1 = 1 << 16;
constexpr i32 RANKING_SPLIT_2 = 2 << 16;
constexpr i32 RANKING_ALIGN_RIGHT = 1;
constexpr i32 RANKING_ROW_Y = 67, RANKING_ROW_PITCH = 20, RANKING_HEADER_Y = 39;
constexpr i32 RANKING_TEXT_HEIGHT = 16;
constexpr i32 RANKING_KIND_TEXTS[3] = {4322, 4336, 4335};
constexpr i32 TEXT_PLAYER_LADDER = 4334, TEXT_GUILD_LADDER = 4308, TEXT_VIEW_LABEL = 4352;
constexpr i32 TEXT_CRITERIA = 4354, TEXT_PAGE_RANGE = 4353, TEXT_TOP = 4361, TEXT_OWN = 4360;
constexpr char RANKING_RANGE_FIRST_PAGE[] = "1~10";
// A container draws its children only inside itself: the list reaches to
// the side column's frame and the view's foot, so that its last column and
// its tenth row show.
constexpr i32 RANKING_LIST_WIDTH = 592, RANKING_LIST_HEIGHT = 296;

// Header and cell have separate positions because the header text does not start where the cells
// do. The table's order is the cell index in RankingRows, so moving an entry also means moving the
// CELL_ constant that fills it.
struct RankingColumn {
    i32 header, headerX, headerWidth, cellX, cellWidth;
};
constexpr RankingColumn RANKING_COLUMNS[RANKING_CELLS] = {
    {4350, 51, 67, 56, 39},   {4320, 118, 93, 95, 95},   {4308, 211, 95, 190, 111},
    {4322, 306, 51, 301, 49}, {28209, 357, 44, 350, 57}, {28114, 401, 59, 407, 49},
    {4329, 460, 53, 456, 56}, {4335, 513, 49, 512, 50},
};

// The list: frame, header row, ten rows of eight cells.
constexpr i32 LIST_CHILDREN = 1 + RANKING_CELLS + RANKING_ROWS * RANKING_CELLS;
// The view's own controls, its list last.
constexpr i32 VIEW_CHILDREN = 18;

// Descriptors refer to their children and colours by address, so these arrays need static storage:
// as locals they would be gone when the functions return. The array sizes must agree with the
// number of descriptors written, since the filling pointers are not checked.
struct RankingBoard {
    u32 background[COLOR_COUNT];
    u32 text[COLOR_COUNT];
    ControlDesc list;
    ControlDesc listChildren[LIST_CHILDREN];
    ControlDesc view;
    ControlDesc viewChildren[VIEW_CHILDREN];
    ControlDesc kinds[6];
    ControlDesc ladders[4];
};
RankingBoard Ranking_Decl;

// The single entries are set after the loop, which would otherwise overwrite them with black.
void Ranking_Colours() {
    for (u32& c : Ranking_Decl.background) c = UI_Color(226, 222, 206);
    for (u32& c : Ranking_Decl.text) c = UI_Color(0, 0, 0);
    Ranking_Decl.text[1] = UI_Color(200, 40, 0);
    Ranking_Decl.text[6] = 0;
}

// The label keeps the caller's pointer and copies nothing, so the text must outlive the
// descriptor. Cells pass their RankingRows buffer itself.
ControlDesc Ranking_Text(u16 id, i32 x, i32 y, i32 w, i32 h, const char* text,
                         const MemHandle* font = &MenuFont) {
    ControlDesc d = Plain_Desc(id, CT_CONTROL, PT_TEXT, x, y, w, h);
    d.loaded = font;
    d.colours = Ranking_Decl.text;
    d.label = text;
    return d;
}

ControlDesc Ranking_Button(u16 id, u8 type, const char* image, i32 x, i32 y, i32 w, i32 h,
                           bool selected) {
    ControlDesc d = Plain_Desc(id, type, PT_IMAGE, x, y, w, h);
    d.fNameToLoad = image;
    d.callback = Ranking_OnControl;
    // Only radio buttons carry their state in the label; for a push button the selected argument
    // has no effect.
    if (type == CT_RADIO_BUTTON) d.label = Label_Code(selected ? 1 : 0);
    return d;
}

ControlDesc Ranking_Shape_Button(u16 id, const char* shape, i32 x, i32 y, i32 w, i32 h) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, shape, x, y, w, h);
    d.callback = Ranking_OnControl;
    return d;
}

// Stores the address of the children, so later changes to that array show through the group.
ControlDesc Ranking_Group(u16 id, i32 x, i32 y, i32 w, i32 h, const ControlDesc* children,
                          i32 count) {
    ControlDesc d = Plain_Desc(id, CT_CONTAINER, PT_NONE, x, y, w, h);
    d.children = children;
    d.childCount = count;
    return d;
}

}  // namespace

// Writes 1 frame, 8 headers and 80 cells, the 89 of LIST_CHILDREN.
const ControlDesc* Ranking_List_Desc() {
    Ranking_Colours();
    ControlDesc* c = Ranking_Decl.listChildren;
    *c++ = Shape_Desc(0, CT_CONTROL, "mjirkln", 29, 39, 11 | RANKING_SPLIT_2, 225);
    for (const RankingColumn& col : RANKING_COLUMNS)
        *c++ = Ranking_Text(0, col.headerX, RANKING_HEADER_Y, col.headerWidth, RANKING_TEXT_HEIGHT,
                            GetErrorMsg(col.header));
    // Row r stands at 67 + 20 * r, so the tenth is at 247 and ends at 263, inside the list's
    // height of 296.
    for (i32 r = 0; r < RANKING_ROWS; ++r)
        for (i32 k = 0; k < RANKING_CELLS; ++k)
            *c++ =
                Ranking_Text(0, RANKING_COLUMNS[k].cellX, RANKING_ROW_Y + RANKING_ROW_PITCH * r,
                             RANKING_COLUMNS[k].cellWidth, RANKING_TEXT_HEIGHT, RankingRows[r][k]);
    Ranking_Decl.list =
        Ranking_Group(ID_RANKING_LIST, 0, 0, RANKING_LIST_WIDTH, RANKING_LIST_HEIGHT,
                      Ranking_Decl.listChildren, LIST_CHILDREN);
    return &Ranking_Decl.list;
}

const ControlDesc* Ranking_View_Desc() {
    // Has to come first: it sets the colours and fills the list descriptor that is copied into the
    // view's children at the end.
    Ranking_List_Desc();
    ControlDesc* k = Ranking_Decl.kinds;
    // The ids must be consecutive from ID_RANKING_KIND_0. The button whose number equals
    // RankingKind is selected, and each button is followed by its text, which fills the six
    // entries.
    for (i32 n = 0; n < 3; ++n) {
        *k++ = Ranking_Button(static_cast<u16>(ID_RANKING_KIND_0 + n), CT_RADIO_BUTTON, "mjichb", 0,
                              17 * n, 15, 12, RankingKind == n);
        *k++ = Ranking_Text(0, 20, 17 * n, 74, 17, GetErrorMsg(RANKING_KIND_TEXTS[n]));
    }
    ControlDesc* l = Ranking_Decl.ladders;
    *l++ = Ranking_Button(ID_RANKING_PLAYERS, CT_RADIO_BUTTON, "mjichb", 0, 0, 15, 12,
                          RankingTab == RANKING_TAB_PLAYERS);
    *l++ = Ranking_Text(0, 20, 0, 74, 17, GetErrorMsg(TEXT_PLAYER_LADDER));
    *l++ = Ranking_Button(ID_RANKING_GUILDS, CT_RADIO_BUTTON, "mjichb", 0, 17, 15, 12,
                          RankingTab == RANKING_TAB_GUILDS);
    *l++ = Ranking_Text(0, 20, 17, 74, 17, GetErrorMsg(TEXT_GUILD_LADDER));

    // Exactly VIEW_CHILDREN descriptors follow; adding or removing one means changing that
    // constant, which sizes the array and is also the child count.
    ControlDesc* c = Ranking_Decl.viewChildren;
    ControlDesc back = Plain_Desc(0, CT_CONTROL, PT_COLOR, 0, 0, 800, 296);
    back.colours = Ranking_Decl.background;
    *c++ = back;
    *c++ = Ranking_Text(0, 29, 6, 80, 18, "Rank", &SmallMenuFont);
    *c++ = Shape_Desc(0, CT_CONTROL, "mjirkln", 592, 40, 11 | RANKING_SPLIT_2, 225);
    *c++ = Ranking_Text(0, 613, 45, 80, 16, GetErrorMsg(TEXT_CRITERIA));
    *c++ = Ranking_Group(ID_RANKING_KINDS, 613, 65, 160, 60, Ranking_Decl.kinds,
                         static_cast<i32>(std::size(Ranking_Decl.kinds)));
    *c++ = Ranking_Text(0, 613, 128, 80, 16, GetErrorMsg(TEXT_PAGE_RANGE));
    *c++ = Shape_Desc(0, CT_CONTROL, "mjirklm", 672, 128, 115 | RANKING_SPLIT_1, 21);
    // Starts with the fixed text of the first page, whatever RankingFirstRank holds at this
    // moment.
    ControlDesc range = Ranking_Text(ID_RANKING_RANGE, 675, 131, 89, 15, RANKING_RANGE_FIRST_PAGE);
    range.param = RANKING_ALIGN_RIGHT;
    *c++ = range;
    *c++ = Ranking_Shape_Button(ID_RANKING_PREVIOUS, "mjiup", 768, 125, 20, 11);
    *c++ = Ranking_Shape_Button(ID_RANKING_NEXT, "mjidn", 768, 138, 20, 14);
    *c++ = Ranking_Group(ID_RANKING_LADDERS, 613, 147, 160, 40, Ranking_Decl.ladders,
                         static_cast<i32>(std::size(Ranking_Decl.ladders)));
    *c++ = Ranking_Button(ID_RANKING_TOP, CT_PUSH_BUTTON, "mjichb", 613, 195, 15, 12, false);
    *c++ = Ranking_Text(0, 633, 196, 150, 17, GetErrorMsg(TEXT_TOP));
    *c++ = Ranking_Button(ID_RANKING_OWN, CT_PUSH_BUTTON, "mjichb", 613, 212, 15, 12, false);
    *c++ = Ranking_Text(0, 633, 213, 150, 17, GetErrorMsg(TEXT_OWN));
    *c++ = Shape_Desc(0, CT_CONTROL, "mjmidb", 613, 229, 150 | RANKING_SPLIT_1, 21);
    // Made as a text to get its font and colours, then turned into an edit field with a callback
    // of its own.
    ControlDesc search = Ranking_Text(ID_RANKING_SEARCH, 616, 230, 150, 17, "");
    search.type = CT_EDIT;
    search.callback = Ranking_Search_Line_Callback;
    *c++ = search;
    *c++ = Ranking_Decl.list;
    Ranking_Decl.view =
        Ranking_Group(ID_RANKING_VIEW, 0, 0, 800, 296, Ranking_Decl.viewChildren, VIEW_CHILDREN);
    // Set afterwards because Ranking_Group takes no label.
    Ranking_Decl.view.label = GetErrorMsg(TEXT_VIEW_LABEL);
    return &Ranking_Decl.view;
}
