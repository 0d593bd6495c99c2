// The game mouse: its slots from the cursor pack, their release, shape
// changes, the window's focus, the cursor task's animation and the fatal
// report of a slot that is not there.
#include "core/sched/scheduler.h"
#include "core/shape/shape.h"
#include "tests/control/game_mouse_fixture.h"

namespace {

// These tests follow a cursor from its slot in Game_Mouse to the engine's mouse device and onto
// page 0. Slots count from 1 and the device's cursors from 0, so slot 6 is cursor 5. Drawing is
// judged by comparing boxes of pixels taken before and after a call, and animation by the engine's
// frame number. The fixture has already loaded the cursors, with slot 1 current.
constexpr u16 GROUND = 0x2104;
constexpr i32 WAIT_SLOT = 18;
constexpr i32 WAIT_FRAMES = 4;

}  // namespace

TEST_F(GameMouseTest, EverySlotHasItsShapeAndTheBorrowingSlotsShareTheirSources) {
    const GameMouse& m = Game_Mouse;
    EXPECT_EQ(m.slots[0].shape, nullptr);
    for (i32 i = GAME_MOUSE_FIRST_SLOT; i <= GAME_MOUSE_LAST_SLOT; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(m.slots[i].shape, nullptr);
        // Slots 4 and 8 use the shape of the slot before them and do not own it, so a release that
        // goes by ownership frees it once.
        EXPECT_EQ(m.slots[i].owned, i == 4 || i == 8 ? 0 : 1);
        // Owning slots are compared in pairs: two owners of one shape would mean a double release.
        for (i32 j = GAME_MOUSE_FIRST_SLOT; j < i; ++j)
            if (m.slots[j].owned && m.slots[i].owned) EXPECT_NE(m.slots[j].shape, m.slots[i].shape);
    }
    EXPECT_EQ(m.slots[4].shape, m.slots[3].shape);
    EXPECT_EQ(m.slots[8].shape, m.slots[7].shape);
    // Alike but tinted: 3 red and 4 green, 7 green and 8 red.
    EXPECT_EQ((std::array{m.slots[3].r, m.slots[3].g, m.slots[4].r, m.slots[4].g}),
              (std::array<u8, 4>{255, 0, 0, 255}));
    EXPECT_EQ((std::array{m.slots[7].r, m.slots[7].g, m.slots[8].r, m.slots[8].g}),
              (std::array<u8, 4>{0, 255, 255, 0}));
    EXPECT_EQ(m.slots[WAIT_SLOT].shape->GetFrameCount(), WAIT_FRAMES);
    EXPECT_EQ(m.current, 1);
    EXPECT_EQ(Mouse_Device->Cursor_Count(), GAME_MOUSE_SLOTS);
    EXPECT_EQ(Mouse_Device->Current_Cursor(), 0);
}

TEST_F(GameMouseTest, ClosingReleasesEachShapeOnceAndASecondCloseDoesNothing) {
    CloseGameMouse();
    for (const GameMouseSlot& slot : Game_Mouse.slots) EXPECT_EQ(slot.shape, nullptr);
    EXPECT_EQ(Mouse_Device, nullptr);
    EXPECT_EQ(Mem_Get_Used_Blocks(), blocks);
    // The fixture's TearDown closes the mouse yet again, so it too relies on a repeated close
    // being harmless.
    CloseGameMouse();
    EXPECT_EQ(Mem_Get_Used_Blocks(), blocks);
}

TEST_F(GameMouseTest, TheCurrentSlotIsNotRedrawnAndAnotherIsShown) {
    ASSERT_EQ(Game_Mouse.SetMouseShape(WAIT_SLOT), 1);
    // Moving to frame 1 leaves a mark: were the same slot selected afresh, the frame would be back
    // at 0.
    Mouse_Animate();
    ASSERT_EQ(Mouse_Get_Anim_Frame(), 1);
    // A redraw would select the engine cursor again and restart its frames.
    Game_Mouse.SetMouseShape(WAIT_SLOT);
    SetMouseShape(WAIT_SLOT);
    EXPECT_EQ(Mouse_Get_Anim_Frame(), 1);
    // Setting the current slot again does not touch previous either; otherwise it would now be
    // WAIT_SLOT.
    EXPECT_EQ(Game_Mouse.previous, 1);
    SetMouseShape(6);
    EXPECT_EQ(Game_Mouse.current, 6);
    EXPECT_EQ(Game_Mouse.previous, WAIT_SLOT);
    EXPECT_EQ(Game_Mouse_Shape, 6);
    EXPECT_EQ(Mouse_Device->Current_Cursor(), 5);
    EXPECT_EQ(Mouse_Get_Anim_Frame(), 0);
}

TEST_F(GameMouseTest, ShowingDrawsTheCursorAndHidingPutsTheGroundBack) {
    Fill_Page(0, GROUND);
    Move_To(100, 100);
    // Taken after the move and before the cursor is shown, so the box around (100, 100) holds bare
    // ground.
    const std::vector<u16> ground = Box(90, 90, 130, 130);
    ShowGameMouse();
    EXPECT_NE(Box(90, 90, 130, 130), ground);
    HideGameMouse();
    EXPECT_EQ(Box(90, 90, 130, 130), ground);
}

TEST_F(GameMouseTest, WithoutTheWindowsFocusNothingIsShownHiddenOrChanged) {
    Fill_Page(0, GROUND);
    Move_To(100, 100);
    const std::vector<u16> ground = Box(90, 90, 130, 130);
    windowInactive = 1;
    ShowGameMouse();
    EXPECT_EQ(Box(90, 90, 130, 130), ground);
    // A change asked for without the focus is dropped: the slot, the global shape number and the
    // device's cursor all keep their values.
    SetMouseShape(6);
    EXPECT_EQ(Game_Mouse.current, 1);
    EXPECT_EQ(Game_Mouse_Shape, 1);
    EXPECT_EQ(Mouse_Device->Current_Cursor(), 0);

    windowInactive = 0;
    ShowGameMouse();
    const std::vector<u16> shown = Box(90, 90, 130, 130);
    // The focus goes while the cursor is on the page, so hiding must leave its pixels there.
    windowInactive = 1;
    HideGameMouse();
    EXPECT_EQ(Box(90, 90, 130, 130), shown);
}

TEST_F(GameMouseTest, TheTaskRedrawsOnlyACursorOfSeveralFrames) {
    Fill_Page(0, GROUND);
    Move_To(100, 100);
    ShowGameMouse();
    // Paint over the cursor: a hide would put the saved ground back.
    DD_Fill_Rect(0, 80, 80, 0x7000, 60, 60);
    const std::vector<u16> painted = Box(80, 80, 139, 139);
    Task task{};
    // The job moves its own due time on by 4, from 10 to 14, even when there is nothing to
    // animate.
    task.due = 10;
    EXPECT_EQ(GameMouseJob(&task), 1);
    EXPECT_EQ(task.due, 14u);
    EXPECT_EQ(Box(80, 80, 139, 139), painted);
    EXPECT_EQ(Mouse_Get_Anim_Frame(), 0);

    SetMouseShape(WAIT_SLOT);
    std::vector<std::vector<u16>> frames;
    for (i32 f = 0; f < WAIT_FRAMES; ++f) {
        // Each picture is taken before the job runs, so frames[f] shows frame f. The job then
        // steps to 1, 2, 3 and back to 0.
        frames.push_back(Box(80, 80, 139, 139));
        GameMouseJob(&task);
        EXPECT_EQ(Mouse_Get_Anim_Frame(), (f + 1) % WAIT_FRAMES);
    }
    EXPECT_EQ(Box(80, 80, 139, 139), frames[0]);  // round to the first frame
    EXPECT_NE(frames[1], frames[0]);
}

TEST_F(GameMouseTest, ASlotOutsideTheTableIsFatal) {
    // The valid slots are 1 to 20, so 0 and 21 are the nearest values outside, and -1 covers
    // negative numbers.
    for (i32 slot : {0, 21, -1})
        EXPECT_EQ(test_support::Fatal_Of([&] { Game_Mouse.SetMouseShape(slot); }), 173764) << slot;
    // The report comes before any state changes, so the current slot is still 1.
    EXPECT_EQ(Game_Mouse.current, 1);
}

TEST_F(GameMouseTest, TheCursorTaskRunsOnceAndStopsOnce) {
    // The fixture starts no scheduler, so this test sets one up and shuts it down itself.
    ASSERT_EQ(Scheduler_Init(64), 1);
    EXPECT_EQ(StartGameMouseTask(), 1);
    // A second start is refused and adds nothing, which the task count of 1 confirms.
    EXPECT_EQ(StartGameMouseTask(), 0);
    EXPECT_EQ(MajorScheduler->taskCount, 1);
    EXPECT_EQ(StopGameMouseTask(), 1);
    EXPECT_EQ(StopGameMouseTask(), 0);
    EXPECT_EQ(Game_Mouse.task, nullptr);
    Scheduler_Shutdown();
}
