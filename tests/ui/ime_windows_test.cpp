// The composition and candidate windows against a scripted input method:
// what is laid out, numbered and kept, and that no list outlives the input
// method.
#include "ui/edit/ime_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/display_state.h"
#include "engine/text/text.h"
#include "platform/message.h"
#include "tests/engine/font_test_support.h"
#include "tests/ui/ui_fixture.h"
#include "ui/edit/edit_box.h"

namespace {

// Each test starts with its own main window, a test font loaded into Ime_Font and an input method
// that is switched on. Candidate lists are scripted per window, so a test states exactly what the
// input method offers.
class ImeWindows : public font_test::FontEnv {
  protected:
    void SetUp() override {
        FontEnv::SetUp();
        uitest::Reset_Ui_State();
        window = uitest::Main_Test_Window("ime windows test", DefWindowProcA);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(font_test::Test_Syf(8, 12, 32, 96, true).save(dir.file("I.SYF")));
        ASSERT_EQ(Font_Load_SYF("I.SYF", &Ime_Font), 1);
        // Lists 0 to 2 start out empty, so a test meets only the candidates it scripts itself.
        for (int i = 0; i < 3; ++i) Platform_Set_Candidate_List(window, i, 0, 0, 0, {});
        Platform_Set_Open_Status(window, true);
    }
    void TearDown() override {
        // Cleared first, so that the global does not name a window that is already destroyed.
        Main_Window = nullptr;
        DestroyWindow(window);
        Font_Free(&Ime_Font);
        Ime_Font = 0;
        Ui_Hooks = UiHooks{};
        FontEnv::TearDown();
    }
    // Makes n one-letter candidates in order, so a line shows which index it came from: index 10
    // is "k". Beyond 26 the letters run out.
    static std::vector<std::string> Candidates(int n) {
        std::vector<std::string> c;
        for (int i = 0; i < n; ++i) c.push_back(std::string(1, static_cast<char>('a' + i)));
        return c;
    }
    HWND window = nullptr;
};

TEST_F(ImeWindows, CompositionWindowSitsOneLineBelowTheCaret) {
    ImeCompositionWindow w;
    EXPECT_EQ(w.Clear(), 0);
    EXPECT_EQ(w.SetString(10, 20, 0, ""), 0);
    // The length counts, not the terminator: 2 keeps "ab" of "abc".
    ASSERT_EQ(w.SetString(10, 20, 2, "abc"), 1);
    EXPECT_STREQ(w.text, "ab");
    const i32 h = Font_Record(Ime_Font)->cellHeight;
    EXPECT_EQ(w.left, 10);
    EXPECT_EQ(w.right, 10 + Get_Text_Width(Ime_Font, "ab") - 1);
    // For a cell 12 high the caret at y 20 gives rows 37 to 49, which clears the caret's own line
    // by five pixels.
    EXPECT_EQ(w.top, 20 + h + 5);
    EXPECT_EQ(w.bottom, 20 + 2 * h + 5);
    const std::string long_text(257, 'x');
    // 257 is one past the longest accepted length and 256 is the longest, so the pair of calls
    // pins the limit from both sides.
    EXPECT_EQ(w.SetString(50, 50, 257, long_text.c_str()), 0);  // refused, unchanged
    EXPECT_STREQ(w.text, "ab");
    EXPECT_EQ(w.left, 10);
    EXPECT_EQ(w.SetString(50, 50, 256, long_text.c_str()), 1);
    EXPECT_EQ(w.Clear(), 1);
    EXPECT_EQ(w.right, 0);
}

TEST_F(ImeWindows, CandidateListsByTheirShapes) {
    struct Case {
        const char* name;
        DWORD style, pageStart, pageSize;
        int count;
        bool shown;
        std::vector<std::string> lines;
    };
    // Page size 0 runs from the page start to the last candidate: start 10 of 12 leaves indices 10
    // and 11, "k" and "l", numbered from 1 again. A start of 40 among 3 gives an empty page, yet
    // the list still counts as open.
    const Case cases[] = {
        {"a one-candidate code list", IME_CAND_CODE, 0, 0, 1, false, {}},
        {"a two-candidate code list", IME_CAND_CODE, 0, 0, 2, true, {"1 :a", "2 :b"}},
        {"page size 0 from 10 of 12", 1, 10, 0, 12, true, {"1 :k", "2 :l"}},
        {"page size 3 from 0", 1, 0, 3, 12, true, {"1 :a", "2 :b", "3 :c"}},
        {"a page start past the end", 1, 40, 0, 3, true, {}},
    };
    for (const Case& c : cases) {
        ImeCandidateWindow w;
        Platform_Set_Candidate_List(window, 0, c.style, c.pageStart, c.pageSize,
                                    Candidates(c.count));
        ASSERT_EQ(w.OnOpenCandidate(1), 1) << c.name;
        EXPECT_EQ(w.openMask, c.shown ? 1u : 0u) << c.name;
        // Even the code list that is not shown has been fetched and is held.
        ASSERT_NE(w.lists[0], nullptr) << c.name;
        // The page is a half-open range, last excluded. Candidate_Line takes both the index in the
        // list and the place on the page.
        const CandidatePage p = Candidate_Page_Of(w.lists[0]);
        std::vector<std::string> lines;
        for (i32 i = p.first; i < p.last; ++i) {
            char line[32];
            Candidate_Line(w.lists[0], i, i - p.first, line, sizeof line);
            lines.push_back(line);
        }
        if (c.shown) EXPECT_EQ(lines, c.lines) << c.name;
        const bool laidOut = w.bottom != 0;
        EXPECT_EQ(laidOut, c.shown) << c.name;
        w.Draw();
    }
}

TEST_F(ImeWindows, ClosingOneListKeepsTheWindowAndTheInputMethodOffFreesAll) {
    ImeCandidateWindow w;
    Platform_Set_Candidate_List(window, 0, 1, 0, 0, Candidates(3));
    Platform_Set_Candidate_List(window, 1, 1, 0, 9, Candidates(9));
    Platform_Set_Candidate_List(window, 2, IME_CAND_CODE, 0, 0, Candidates(1));
    // The argument is a mask with one bit per list. 7 asks for lists 0, 1 and 2, but list 2 is a
    // code list with one candidate, so only bits 0 and 1 are set in openMask, making 3.
    ASSERT_EQ(w.OnOpenCandidate(7), 1);
    EXPECT_EQ(w.openMask, 3u);
    const i32 right = w.right, bottom = w.bottom;
    // This is a mask too: 1 closes list 0 and leaves bit 1, so openMask is 2. The box keeps its
    // size.
    EXPECT_EQ(w.OnCloseCandidate(1), 1);
    EXPECT_EQ(w.openMask, 2u);
    EXPECT_EQ(w.lists[0], nullptr);
    EXPECT_EQ(w.right, right);
    EXPECT_EQ(w.bottom, bottom);
    // Opening a list it holds again replaces the old block.
    Platform_Set_Candidate_List(window, 1, 1, 0, 2, Candidates(4));
    ASSERT_EQ(w.OnOpenCandidate(2), 1);
    EXPECT_EQ(w.lists[1]->dwCount, 4u);
    Platform_Set_Open_Status(window, false);
    // The lists are freed when the window checks the status and finds the input method off.
    EXPECT_EQ(w.CheckOpenStatus(), 1);
    EXPECT_EQ(w.openMask, 0u);
    for (const CANDIDATELIST* list : w.lists) EXPECT_EQ(list, nullptr);
}

TEST_F(ImeWindows, NoInputContextNoChange) {
    ImeCandidateWindow w;
    Main_Window = nullptr;
    EXPECT_EQ(w.OnOpenCandidate(1), 0);
    EXPECT_EQ(w.OnChangeCandidate(1), 0);
    EXPECT_EQ(w.CheckOpenStatus(), 0);
    EXPECT_EQ(w.Layout(0, 0, nullptr), 0);
    EXPECT_EQ(w.DrawList(nullptr), 0);
}

TEST_F(ImeWindows, ChangingAListRefetchesIt) {
    ImeCandidateWindow w;
    Platform_Set_Candidate_List(window, 0, 1, 0, 0, Candidates(2));
    w.OnOpenCandidate(1);
    // Scripting a new list does not touch the block the window holds; OnChangeCandidate has to
    // fetch it again, taking the count from 2 to 6.
    Platform_Set_Candidate_List(window, 0, 1, 0, 0, Candidates(6));
    EXPECT_EQ(w.OnChangeCandidate(1), 1);
    EXPECT_EQ(w.lists[0]->dwCount, 6u);
    EXPECT_EQ(w.openMask, 1u);
}

}  // namespace
