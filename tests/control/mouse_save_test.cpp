// The saved parts of the game cursor and the drag selection: their bytes,
// a round trip, and loads of damaged parts refused with the state kept.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "control/mouse/drag_select.h"
#include "control/mouse/game_mouse.h"
#include "core/save/save_load_manager.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/sav_writer.h"
#include "world/map/map_view_hooks.h"

namespace {

// Saves and loads single parts of the mouse state, each as the only content of one block. The
// part's function is passed as a pointer, so Save and Load serve both the cursor and the drag
// selection. Tests change the global state between saving and loading, so that a value which
// merely stayed in memory cannot pass for a loaded one. The refusal tests check that a load
// returning 0 has left the state alone.
constexpr u32 GLOBALS_BLOCK = 4000;
using MousePartFn = i32 (*)(SaveLoadManager*);

// Writes each word low byte first whatever the host's order, so 19 becomes 13 00 00 00 in hex.
std::string Words(std::initializer_list<u32> words) {
    std::string out;
    for (u32 w : words)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((w >> (8 * i)) & 0xFF));
    return out;
}

class MouseSave : public ::testing::Test {
  protected:
    // Cursor, drag and shape are globals and would carry over into the next test.
    void TearDown() override {
        Game_Mouse = GameMouse{};
        Drag_Select = DragSelectState{};
        Game_Mouse_Shape = 0;
    }
    // Returns the part's own result, or 0 if the file or block could not be started. The file is
    // complete only after EndBlock and Close.
    i32 Save(MousePartFn part) {
        SaveLoadManager s;
        if (s.Open4Save("PART") != 1 || s.BeginBlock(GLOBALS_BLOCK) != 1) return 0;
        i32 ok = part(&s);
        s.EndBlock();
        s.Close();
        return ok;
    }
    // Puts the bytes in a well-formed file, so a refusal comes from the part's content.
    i32 Load(MousePartFn part, const std::string& bytes) {
        dir.write("LOAD.SAV", SavWriter().block(GLOBALS_BLOCK, bytes).str());
        SaveLoadManager s;
        if (s.Open4Load("LOAD") != 1 || s.GotoBlock(GLOBALS_BLOCK) != 1) return 0;
        return part(&s);
    }
    std::string Saved() { return dir.read("PART.SAV"); }
    // The saved block's content, after the file's header and the block's id.
    std::string Content() { return Saved().substr(SAV_FILE_HEADER_SIZE + 4); }

    TempDir dir{true};
};

}  // namespace

// The placement cursor's part follows the cursor's own three words.
TEST_F(MouseSave, TheCursorPartIsTwoZeroWordsAndTheSlotAndLoadsBackUndrawn) {
    Game_Mouse.current = 19;
    ASSERT_EQ(Save(SLGameGmMouseVar), 1);
    const std::string content = Content();
    // Twelve bytes are the cursor's three words; what follows belongs to the placement cursor and
    // is not spelled out here.
    EXPECT_EQ(content.substr(0, 12), Words({0, 0, 19}));
    EXPECT_EQ(Saved(), SavWriter().block(GLOBALS_BLOCK, content).str());
    // Moved off 19 so that the load has to bring it back.
    Game_Mouse.current = 1;
    ASSERT_EQ(Load(SLGameGmMouseVar, content), 1);
    EXPECT_EQ(Game_Mouse.current, 19);
    EXPECT_EQ(Game_Mouse_Shape, 19);
    EXPECT_EQ(Game_Mouse.previous, 0);
}

TEST_F(MouseSave, ADamagedCursorPartFailsTheLoadAndKeepsTheSlot) {
    Game_Mouse.current = 6;
    ASSERT_EQ(Save(SLGameGmMouseVar), 1);
    // A good placement part is appended to the altered words, so only the cursor's words can cause
    // the refusal.
    const std::string placement = Content().substr(12);
    // The first two words must be zero, and slots 0, 21 and 0xFFFFFFFF are refused. The last case
    // ends after two words.
    const std::string cases[] = {
        Words({1, 0, 6}) + placement,           Words({0, 0x80000000u, 6}) + placement,
        Words({0, 0, 0}) + placement,           Words({0, 0, 21}) + placement,
        Words({0, 0, 0xFFFFFFFFu}) + placement, Words({0, 0})};
    // Differs from every slot in the cases and from the 6 saved above, so any write by a refused
    // load would show.
    Game_Mouse.current = 7;
    for (const std::string& bytes : cases) {
        EXPECT_EQ(Load(SLGameGmMouseVar, bytes), 0) << bytes.size();
        EXPECT_EQ(Game_Mouse.current, 7);
    }
}

TEST_F(MouseSave, TheDragPartIsItsSixValuesInOrder) {
    // Start and press differ by one, so storing either in the other's place would be caught.
    Drag_Select = {0x00200010u, 0x00400030u, 1, 0, 1, 0x00200011u};
    ASSERT_EQ(Save(SLDragSelectVar), 1);
    const std::string bytes = Words({0x00200010u, 0x00400030u, 1, 0, 1, 0x00200011u});
    EXPECT_EQ(Saved(), SavWriter().block(GLOBALS_BLOCK, bytes).str());
    Drag_Select = DragSelectState{};
    ASSERT_EQ(Load(SLDragSelectVar, bytes), 1);
    EXPECT_EQ(Drag_Select.start, 0x00200010u);
    EXPECT_EQ(Drag_Select.current, 0x00400030u);
    EXPECT_EQ(Drag_Select.active, 1);
    EXPECT_EQ(Drag_Select.changed, 0);
    EXPECT_EQ(Drag_Select.armed, 1);
    EXPECT_EQ(Drag_Select.press, 0x00200011u);
}

TEST_F(MouseSave, AFlagOtherThanZeroOrOneFailsTheLoadAndKeepsTheState) {
    // The first three cases spoil one flag each: active, changed, then armed. The last has good
    // flags but stops before the press word.
    const std::string cases[] = {Words({0, 0, 2, 0, 0, 0}), Words({0, 0, 0, 0xFFFFFFFFu, 0, 0}),
                                 Words({0, 0, 0, 0, 7, 0}), Words({5, 5, 1, 1, 1})};
    // Unlike the values in every case, so a load that stored some words before refusing would be
    // noticed.
    Drag_Select = {1, 2, 0, 1, 0, 3};
    for (const std::string& bytes : cases) {
        EXPECT_EQ(Load(SLDragSelectVar, bytes), 0) << bytes.size();
        EXPECT_EQ(Drag_Select.start, 1u);
        EXPECT_EQ(Drag_Select.changed, 1);
        EXPECT_EQ(Drag_Select.press, 3u);
    }
}
