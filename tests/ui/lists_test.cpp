// Lists of text lines and drop-down lists: line ids and places, wrapped
// texts, choosing a row, closing without a choice, and drop-downs replaced
// or deleted by the callbacks their own rows run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/clock.h"
#include "tests/engine/font_test_support.h"
#include "tests/ui/ui_fixture.h"
#include "ui/controls/control_ref.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/panel_manager.h"

using namespace uitest;

namespace {

// The board covers 640 by 480 and holds two children: the button with id 2 that drop-downs hang
// from, and the empty container with id 5 that takes text lines. Input enters through the board,
// so clicks find their row the way they do on a screen.
class Lists : public font_test::FontEnv {
  protected:
    void SetUp() override {
        FontEnv::SetUp();
        Reset_Ui_State();
        ASSERT_TRUE(font_test::Test_Syf(8, 12, 32, 96, false).save(dir.file("L.SYF")));
        ASSERT_EQ(Font_Load_SYF("L.SYF", &font), 1);
        MenuFont = SmallMenuFont = font;
        // The open drop-down is remembered in this global, so it must not carry over from another
        // test.
        PanelManager = PanelManagerState{};
        ControlDesc list = Desc(5, CT_CONTAINER, 10, 100, 200, 120);
        ControlDesc anchor = Desc(2, CT_PUSH_BUTTON, 10, 10, 100, 14);
        kids[0] = anchor;
        kids[1] = list;
        ControlDesc boardDesc = Box_Of(1, 0, 0, 640, 480, kids, 2);
        boardDesc.callback = nullptr;
        board.reset(boardDesc.CreateControl(0));
    }
    void TearDown() override {
        // A null anchor deletes the drop-down that PanelManager holds, even a hidden one. It goes
        // before the board, and the font is freed last because the controls were made with it.
        DropDown_Open(nullptr, nullptr, 0, 0);
        board.reset();
        MenuFont = SmallMenuFont = 0;
        Font_Free(&font);
        Ui_Hooks = UiHooks{};
        FontEnv::TearDown();
    }
    Control* List() { return board->FindChildById(5); }
    Control* Anchor() { return board->FindChildById(2); }
    // Sends a press and a release at one point. A callback may delete controls during the release,
    // so callers should not use a row pointer after this.
    void Click(i32 x, i32 y) {
        const InputEvent down = Event(IK_LEFT_DOWN, x, y), up = Event(IK_LEFT_UP, x, y);
        board->HandleEvent(&down, 0);
        board->HandleEvent(&up, 0);
    }
    // The screen position of row n (0-based) of the open drop-down.
    static std::pair<i32, i32> Row_Point(i32 n) {
        // The drop-down's first child is the container of the rows, and the rows are its children
        // in order. A drop-down must be open and n must be below its row count, since neither is
        // checked. The 3 pixels move the point off the row's corner.
        Control* rows = PanelManager.openDropDown->FirstChild();
        Control* r = rows->FirstChild();
        for (i32 i = 0; i < n; ++i) r = r->next;
        return {r->Left() + 3, r->Top() + 3};
    }

    // Keeps only the activations from the recorded calls, so that other codes a click produces do
    // not matter to the comparison.
    static std::vector<Call> Activations() {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.code == CODE_ACTIVATED) out.push_back(c);
        return out;
    }

    MemHandle font = 0;
    ControlDesc kids[2];
    std::unique_ptr<Control> board;
};

// DropDown_Open gets the first name, the distance between names and their count. Each name
// therefore fills a fixed 8 bytes, and name n starts at byte 8 * n.
constexpr char NAMES[3][8] = {"red", "green", "blue"};

TEST_F(Lists, LinesTakeTheNextIdTwoPixelsBelowTheLowest) {
    Control* first =
        List_AddTextLine(List(), "one", 0, 0, font, GREY_BLOCK, nullptr, Record, CT_RADIO_BUTTON);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 1);
    EXPECT_EQ(first->Top(), List()->Top());
    EXPECT_EQ(first->Left(), List()->Left() + 2);
    EXPECT_EQ(first->Right() - first->Left() + 1, 200 - 1);
    for (int i = 0; i < 4; ++i)
        List_AddTextLine(List(), "more", 0, 0, font, GREY_BLOCK, nullptr, Record, CT_RADIO_BUTTON);
    // Five lines, each 12 high with a gap of 2, put the next one at 5 * 14 = 70. The offset of 3
    // is added to that place, giving 73 below the list's top.
    Control* sixth =
        List_AddTextLine(List(), "six", 0, 3, font, GREY_BLOCK, nullptr, Record, CT_RADIO_BUTTON);
    EXPECT_EQ(sixth->id, 6);
    EXPECT_EQ(sixth->Top(), List()->Top() + 5 * (12 + 2) + 3);
}

TEST_F(Lists, AWrappedTextOfMoreThan50LinesAddsNothing) {
    // 50 is the largest text that is taken and 51 the smallest that is refused.
    for (const int lines : {50, 51}) {
        SCOPED_TRACE(lines);
        // Empties the list so that the count below belongs to this round alone.
        Ctrl_RemoveChildren(List());
        std::string text;
        // Every line ends in a newline, so this also shows that the last newline does not start a
        // further, empty line: 50 of them count as 50.
        for (int i = 0; i < lines; ++i) text += "line\n";
        Control* last =
            List_AddWrappedText(List(), text.c_str(), font, GREY_BLOCK, nullptr, Record, 0, 1024);
        // A text that is too long leaves no lines at all, rather than the first 50.
        EXPECT_EQ(List()->ChildCount(), lines == 50 ? 50 : 0);
        EXPECT_EQ(last == nullptr, lines == 51);
    }
}

TEST_F(Lists, ChoosingARowTagsTheAnchorAndClosesTheDropDown) {
    ASSERT_EQ(DropDown_Open(Anchor(), NAMES[0], sizeof NAMES[0], 3), 1);
    Control* open = PanelManager.openDropDown;
    // The open drop-down is a child of the board, next to the anchor and the list, and the anchor
    // is inactive for as long as it is open.
    EXPECT_EQ(board->ChildCount(), 3);
    EXPECT_EQ(Anchor()->state, STATE_INACTIVE);
    EXPECT_EQ(open->Top(), Anchor()->Bottom() + 1);
    calls.clear();
    const auto [x, y] = Row_Point(2);
    Click(x, y);
    EXPECT_EQ(Anchor()->tag, 2);
    // The 2 is the anchor's id, not the row; the row number is in the anchor's tag. The anchor is
    // activated once, and by then the count of board children is on its way back to 2.
    EXPECT_EQ(Activations(), (std::vector<Call>{{2, CODE_ACTIVATED, -1}}));
    EXPECT_EQ(board->ChildCount(), 2);
    EXPECT_EQ(Anchor()->state, STATE_NORMAL);
    EXPECT_EQ(PanelManager.openDropDown, open);  // kept, hidden
    EXPECT_EQ(open->shown, 0);
}

TEST_F(Lists, EveryRowOfADropDownLiesWhollyInsideItsFrame) {
    ASSERT_EQ(DropDown_Open(Anchor(), NAMES[0], sizeof NAMES[0], 3), 1);
    Control* rows = PanelManager.openDropDown->FirstChild();
    ASSERT_NE(rows, nullptr);
    i32 count = 0;
    for (Control* row = rows->FirstChild(); row; row = row->next, ++count) {
        EXPECT_GE(row->Top(), rows->Top());
        EXPECT_LE(row->Bottom(), rows->Bottom()) << "row " << count;
    }
    EXPECT_EQ(count, 3);
}

TEST_F(Lists, AClickOutsideClosesWithoutAChoice) {
    ASSERT_EQ(DropDown_Open(Anchor(), NAMES[0], sizeof NAMES[0], 3), 1);
    calls.clear();
    // The point is on the board but far from both the anchor and the rows.
    Click(500, 400);
    EXPECT_TRUE(Activations().empty());
    EXPECT_EQ(Anchor()->tag, 0);
    EXPECT_EQ(board->ChildCount(), 2);
    EXPECT_EQ(Anchor()->state, STATE_NORMAL);
}

TEST_F(Lists, ThePointerMayLeaveTheListAndComeBackBeforeTheClickChooses) {
    // Long after any earlier press: the click is no double press.
    Platform_Clock_Drive(60000);
    ASSERT_EQ(DropDown_Open(Anchor(), NAMES[0], sizeof NAMES[0], 3), 1);
    Control* open = PanelManager.openDropDown;
    calls.clear();
    const auto [x, y] = Row_Point(1);
    // Over every row, far off the list, and back to the second row.
    for (const auto& [mx, my] :
         {Row_Point(0), Row_Point(2), std::pair<i32, i32>{500, 400}, std::pair<i32, i32>{x, y}}) {
        const InputEvent move = Event(IK_MOUSE_MOVE, mx, my);
        board->HandleEvent(&move, 0);
    }
    // Moving the pointer alone neither chooses a row nor closes the list.
    EXPECT_EQ(open->shown, 1);
    EXPECT_EQ(board->ChildCount(), 3);
    EXPECT_TRUE(Activations().empty());
    Click(x, y);
    EXPECT_EQ(Anchor()->tag, 1);
    EXPECT_EQ(Activations(), (std::vector<Call>{{2, CODE_ACTIVATED, -1}}));
    EXPECT_EQ(board->ChildCount(), 2);
    // Gives the clock back, so that the time set above does not hold for later tests.
    Platform_Clock_Release();
}

// The anchor's callback opens another drop-down in place of the one whose
// row was chosen, or deletes it: both happen inside that row's dispatch.
i32 Reopen(const InputEvent*, Control* anchor, i32 code) {
    // Two rows instead of three let the test tell the new drop-down from the old one. Other codes
    // are let through without reopening.
    if (code == CODE_ACTIVATED) DropDown_Open(anchor, NAMES[0], sizeof NAMES[0], 2);
    return 1;
}
i32 Delete_Open(const InputEvent*, Control*, i32 code) {
    if (code == CODE_ACTIVATED) DropDown_Open(nullptr, nullptr, 0, 0);
    return 1;
}

TEST_F(Lists, AReplacedOrDeletedDropDownIsNeverReachedAgain) {
    for (const ControlCallback anchorCallback : {Reopen, Delete_Open}) {
        const bool reopen = anchorCallback == Reopen;
        SCOPED_TRACE(reopen ? "replaced" : "deleted");
        Anchor()->callback = anchorCallback;
        ASSERT_EQ(DropDown_Open(Anchor(), NAMES[0], sizeof NAMES[0], 3), 1);
        // The references are taken before the click, since afterwards plain pointers could not be
        // asked whether their controls still exist.
        const ControlRef first(PanelManager.openDropDown);
        const ControlRef row(PanelManager.openDropDown->FirstChild()->FirstChild());
        const auto [x, y] = Row_Point(0);
        Click(x, y);
        EXPECT_FALSE(first.Alive());
        EXPECT_FALSE(row.Alive());
        if (reopen) {
            ASSERT_NE(PanelManager.openDropDown, nullptr);
            EXPECT_EQ(PanelManager.openDropDown->parent, board.get());
            EXPECT_EQ(PanelManager.openDropDown->FirstChild()->ChildCount(), 2);
        } else {
            EXPECT_EQ(PanelManager.openDropDown, nullptr);
        }
        // Removes the replacement before the next round. Two children left on the board show that
        // neither drop-down is still attached.
        DropDown_Open(nullptr, nullptr, 0, 0);
        EXPECT_EQ(board->ChildCount(), 2);
    }
}

TEST_F(Lists, ColourSwatchesChooseLikeNames) {
    const u32 colours[4] = {10, 20, 30, 40};
    ASSERT_EQ(DropDown_OpenColors(Anchor(), colours, 4), 1);
    Control* rows = PanelManager.openDropDown->FirstChild();
    EXPECT_EQ(rows->ChildCount(), 4);
    const auto [x, y] = Row_Point(3);
    Click(x, y);
    EXPECT_EQ(Anchor()->tag, 3);
}

TEST_F(Lists, TreeHelpersSearchDepthFirst) {
    List_AddTextLine(List(), "a", 0, 0, font, GREY_BLOCK, nullptr, Record, CT_RADIO_BUTTON);
    Control* b =
        List_AddTextLine(List(), "b", 0, 0, font, GREY_BLOCK, nullptr, Record, CT_RADIO_BUTTON);
    // An id of 0 and a type of -1 match anything, so the first call searches by id alone and the
    // next by type. Of the two radio buttons the one added first is found.
    EXPECT_EQ(FindCtrlEx(board.get(), 2, -1, -1), Anchor());
    EXPECT_EQ(FindCtrlEx(board.get(), 0, CT_RADIO_BUTTON, PT_TEXT), List()->FirstChild());
    EXPECT_EQ(FindCtrlEx(nullptr, 0, -1, -1), nullptr);
    EXPECT_EQ(Find_Checked_Item(List()), nullptr);
    // The cast holds because the line was made as CT_RADIO_BUTTON. A state index other than 0 is
    // what marks it as checked here.
    static_cast<StateButton*>(b)->stateIndex = 1;
    EXPECT_EQ(Find_Checked_Item(List()), b);
    Enable_Children(List(), 0, 0);
    EXPECT_EQ(b->state, STATE_INACTIVE);
    EXPECT_EQ(b->shown, 0);
    EXPECT_EQ(Ctrl_RemoveChildren(List()), 1);
    EXPECT_EQ(List()->ChildCount(), 0);
}

}  // namespace

namespace {

TEST_F(Lists, ADropDownOutlivingItsBoardIsDetachedFromIt) {
    ASSERT_EQ(DropDown_Open(Anchor(), NAMES[0], sizeof NAMES[0], 3), 1);
    Control* open = PanelManager.openDropDown;
    // The board goes while the drop-down is still its child. The drop-down is not deleted with it,
    // as PanelManager still holds it; only its parent is cleared, so the later close can delete it
    // without reaching the dead board.
    board.reset();
    EXPECT_EQ(open->parent, nullptr);
    EXPECT_EQ(DropDown_Open(nullptr, nullptr, 0, 0), 1);
    EXPECT_EQ(PanelManager.openDropDown, nullptr);
}

}  // namespace
