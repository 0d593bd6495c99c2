/*
 * Feeds device records to the mouse and checks both MouseStatus and the registered functions that
 * run. The input thread handles a record by updating the status and then calling the functions,
 * and Record waits for it, so a check can follow at once. The functions log into g_calls, which
 * the tests drain through Take_Calls under a shared lock. Tests on MouseThreads begin with a
 * working mouse; those on MouseTest begin without one, so they can plant a failure before
 * Mouse_Init or do without a mouse.
 */
#include <atomic>

#include "tests/engine/mouse_fixture.h"

namespace {

// Which registered functions ran, in order, each with the buttons it saw.
std::mutex g_callsLock;
std::vector<std::string> g_calls;

// Runs on the input thread, hence the lock. The buttons are read at the time of the call, so an
// entry such as "ldown:1" also proves that the status was updated before the function ran.
void Called(const char* name) {
    std::lock_guard<std::mutex> hold(g_callsLock);
    g_calls.push_back(std::string(name) + ":" + std::to_string(MouseStatus.buttons.load()));
}

// Empties the log while reading it, so a check sees just the calls made since the previous one.
std::vector<std::string> Take_Calls() {
    std::lock_guard<std::mutex> hold(g_callsLock);
    return std::exchange(g_calls, {});
}

class MouseThreads : public MouseTest {
  protected:
    void SetUp() override {
        MouseTest::SetUp();
        // The log is shared by the whole process; this drops what an earlier test left in it.
        Take_Calls();
        ASSERT_EQ(Mouse_Init(nullptr, nullptr, 0, 0, 639, 479), 1);
        ASSERT_TRUE(Mouse_Device->Has_Thread());
    }
    // Gives each event its own name, so an event that should not have been raised shows up as an
    // extra entry.
    void Register_All() {
        Mouse_Register_Function(MOUSE_MOVE, [] { Called("move"); });
        Mouse_Register_Function(MOUSE_LEFT_DOWN, [] { Called("ldown"); });
        Mouse_Register_Function(MOUSE_LEFT_UP, [] { Called("lup"); });
        Mouse_Register_Function(MOUSE_RIGHT_DOWN, [] { Called("rdown"); });
        Mouse_Register_Function(MOUSE_RIGHT_UP, [] { Called("rup"); });
        Mouse_Register_Function(MOUSE_WHEEL, [] { Called("wheel"); });
    }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(MouseThreads, MovementIsAcceleratedBySize) {
    Mouse_Set_Range(0, 0, 10000, 10000);
    // Moves away from the edges first, so that no step below is clamped and the differences show
    // the acceleration alone.
    Record(DIMOFS_X, 500);  // 1000
    Record(DIMOFS_Y, 500);
    struct Case {
        i32 delta, moved;
    } cases[] = {{0, 0},   {1, 1},   {3, 3},   {4, 6},    {5, 7},    {7, 10},   {8, 16},
                 {-3, -3}, {-4, -6}, {-5, -7}, {-7, -10}, {-8, -16}, {100, 200}};
    // Sizes up to 3 count once, 4 to 7 one and a half times and from 8 on twice. Halves are cut
    // toward zero: 5 gives 7.5 and moves 7, -5 moves -7.
    for (const Case& c : cases) {
        i32 x = MouseStatus.x, y = MouseStatus.y;
        Record(DIMOFS_X, c.delta);
        EXPECT_EQ(MouseStatus.x - x, c.moved) << c.delta;
        Record(DIMOFS_Y, c.delta);
        EXPECT_EQ(MouseStatus.y - y, c.moved) << c.delta;
    }
}

TEST_F(MouseThreads, PositionIsClampedIntoTheRectangleAndEveryMoveIsAnEvent) {
    Register_All();
    // Doubled to 1400, then held at 639, the last column inside the rectangle.
    Record(DIMOFS_X, 700);
    EXPECT_EQ(MouseStatus.x, 639);
    Record(DIMOFS_X, 5);  // against the edge: x stays, the event is raised
    EXPECT_EQ(MouseStatus.x, 639);
    Record(DIMOFS_X, -20000);
    EXPECT_EQ(MouseStatus.x, 0);
    Record(DIMOFS_Y, 0x7FFFFFFF);  // no overflow on the largest movements
    EXPECT_EQ(MouseStatus.y, 479);
    Record(DIMOFS_Y, static_cast<i32>(0x80000000));
    EXPECT_EQ(MouseStatus.y, 0);
    // Five movement records, five events, although one of them left the position as it was.
    EXPECT_EQ(Take_Calls(), Calls(5, "move:0"));
    // A new rectangle applies from the next movement on.
    Mouse_Set_Range(100, 50, 200, 60);
    // Setting the range does not move the pointer, so x may lie outside the rectangle until the
    // next record: 0 + 1 is then pulled up to 100, and y likewise to 50.
    EXPECT_EQ(MouseStatus.x, 0);
    Record(DIMOFS_X, 1);
    Record(DIMOFS_Y, 1);
    EXPECT_EQ(MouseStatus.x, 100);
    EXPECT_EQ(MouseStatus.y, 50);
}

TEST_F(MouseThreads, RepeatedPressOrReleaseRaisesNothing) {
    Register_All();
    Record(DIMOFS_BUTTON0, 0x80);
    Record(DIMOFS_BUTTON0, 0x80);
    Record(DIMOFS_BUTTON1, 0x80);
    Record(DIMOFS_BUTTON1, 0x80);
    Record(DIMOFS_BUTTON0, 0);
    Record(DIMOFS_BUTTON0, 0);
    Record(DIMOFS_BUTTON1, 0);
    Record(DIMOFS_BUTTON1, 0);
    // Left is bit 1 and right is bit 2: both held give 3, and releasing left leaves 2. The second
    // record of each pair finds its latch already in that state and adds no entry.
    EXPECT_EQ(Take_Calls(), (Calls{"ldown:1", "rdown:3", "lup:2", "rup:0"}));
    EXPECT_EQ(MouseStatus.buttons, 0);
}

TEST_F(MouseThreads, FurtherButtonsAreSkipped) {
    // The mask covers the low sixteen bits, so an event of whatever kind among them would be
    // logged.
    Mouse_Register_Function(0xFFFF, [] { Called("any"); });
    Record(DIMOFS_BUTTON2, 0x80);
    Record(DIMOFS_BUTTON3, 0x80);
    EXPECT_TRUE(Take_Calls().empty());
    EXPECT_EQ(MouseStatus.buttons, 0);
}

TEST_F(MouseThreads, WheelRecordRaisesOnlyTheWheelEventAndKeepsItsOwnData) {
    Register_All();
    Record(DIMOFS_Z, -120);
    // The wheel value is read as a signed 16-bit number, and the second record replaces the first
    // rather than adding to it: 240, not 120.
    EXPECT_EQ(static_cast<i16>(MouseStatus.wheel.load()), -120);
    Record(DIMOFS_Z, 240);
    EXPECT_EQ(static_cast<i16>(MouseStatus.wheel.load()), 240);
    EXPECT_EQ(Take_Calls(), (Calls{"wheel:0", "wheel:0"}));
}

TEST_F(MouseThreads, FunctionsRunNewestFirstWhenTheirMaskSharesABit) {
    Mouse_Register_Function(MOUSE_LEFT_DOWN | MOUSE_LEFT_UP, [] { Called("left"); });
    Mouse_Register_Function(MOUSE_MOVE, [] { Called("move"); });
    Mouse_Register_Function(MOUSE_LEFT_DOWN | MOUSE_MOVE, [] { Called("both"); });
    // Several records in one read: functions run after each record.
    Platform_Input_Inject_Mouse(DIMOFS_BUTTON0, 0x80);
    Platform_Input_Inject_Mouse(DIMOFS_X, 1);
    Platform_Input_Inject_Mouse(DIMOFS_BUTTON0, 0);
    ASSERT_TRUE(Platform_Input_Wait_Handled());
    // The press matches "both" and "left", the movement "both" and "move", the release just
    // "left". Within a record the function registered last runs first.
    EXPECT_EQ(Take_Calls(), (Calls{"both:1", "left:1", "both:1", "move:1", "left:0"}));
}

TEST_F(MouseThreads, ButtonLatchesOutliveTheMouseObject) {
    Register_All();
    Record(DIMOFS_BUTTON0, 0x80);
    Mouse_Shutdown();
    ASSERT_EQ(Mouse_Init(nullptr, nullptr, 0, 0, 639, 479), 1);
    // The functions went with the old mouse object and must be registered again; only the latches
    // carry over.
    Register_All();
    Record(DIMOFS_BUTTON0, 0x80);  // still latched: no second press
    Record(DIMOFS_BUTTON0, 0);
    EXPECT_EQ(Take_Calls(), (Calls{"ldown:1", "lup:0"}));
}

TEST_F(MouseThreads, FocusLossDropsInputAndRegainingItReadsTheButtons) {
    Register_All();
    EXPECT_EQ(Mouse_Device->Deactivate(), 1);
    Input_Feed_Mouse_Button(1, true);  // right button pressed while away
    Input_Feed_Mouse_Motion(0, 0, 50, 0);
    ASSERT_TRUE(Platform_Input_Wait_Handled());
    EXPECT_EQ(MouseStatus.buttons, 0);
    EXPECT_EQ(Mouse_Device->Activate(), 1);
    // Activation reads the button state directly, so the right button appears as 2 without a press
    // event.
    EXPECT_EQ(MouseStatus.buttons, 2);
    EXPECT_EQ(MouseStatus.x, 0);
    EXPECT_TRUE(Take_Calls().empty());
    // The latch did not see the press: the release that follows changes nothing.
    Record(DIMOFS_BUTTON1, 0);
    Input_Feed_Mouse_Motion(0, 0, 2, 0);
    ASSERT_TRUE(Platform_Input_Wait_Handled());
    // The ignored release left the status at 2, which the move still reports.
    EXPECT_EQ(Take_Calls(), (Calls{"move:2"}));
}

TEST_F(MouseThreads, StatusFollowsInitAndShutdown) {
    EXPECT_EQ(MouseStatus.present, 1);
    EXPECT_EQ(MouseStatus.shown, 1);
    EXPECT_EQ(MouseStatus.cursorWidth, 10);
    EXPECT_EQ(MouseStatus.cursorHeight, 10);
    // The refused second call leaves the first mouse in place, with its one device.
    EXPECT_EQ(Mouse_Init(nullptr, nullptr, 0, 0, 639, 479), 0);  // one mouse only
    EXPECT_EQ(Platform_Input_Device_Count(GUID_SysMouse), 1);
    Mouse_Hide_Cursor();
    Mouse_Shutdown();
    EXPECT_EQ(MouseStatus.present, 0);
    EXPECT_EQ(Mouse_Device, nullptr);
    EXPECT_EQ(Platform_Input_Device_Count(GUID_SysMouse), 0);
}

// Built on MouseTest because the failure must be planted before Mouse_Init runs. A refused
// cooperative level is tolerated: a box is shown and the call still returns 1, but there is no
// device and reading it yields 0.
TEST_F(MouseTest, MouseWithoutCooperationIsPresentButNotShown) {
    Platform_Input_Fail(InputCall::SetCooperativeLevel, DIERR_OTHERAPPHASPRIO);
    EXPECT_EQ(Mouse_Init(nullptr, nullptr, 0, 0, 639, 479), 1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"SetCooperativeLevel"});
    EXPECT_EQ(MouseStatus.present, 1);
    EXPECT_EQ(MouseStatus.shown, 0);
    EXPECT_FALSE(Mouse_Device->Is_Created());
    EXPECT_EQ(Mouse_Device->Process_Buffered_Data(), 0);
}

TEST_F(MouseTest, FailedMouseStaysUntilShutdown) {
    Platform_Input_Fail(InputCall::SetDataFormat, DIERR_INVALIDPARAM);
    EXPECT_EQ(Mouse_Init(nullptr, nullptr, 0, 0, 639, 479), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"SetDataFormat"});
    // Here the call fails yet the object remains, so a non-null Mouse_Device does not mean a
    // usable mouse; the present flag does.
    EXPECT_NE(Mouse_Device, nullptr);
    EXPECT_EQ(MouseStatus.present, 0);
    EXPECT_EQ(Mouse_Init(nullptr, nullptr, 0, 0, 639, 479), 0);
    Mouse_Shutdown();
    EXPECT_EQ(Mouse_Device, nullptr);
}

// Without a mouse the calls that return a value answer 0, the others simply return, and no box is
// shown. Mouse_Shutdown must bear this too, since TearDown calls it every time.
TEST_F(MouseTest, MouseFunctionsDoNothingWithoutAMouse) {
    CursorSaveRecord save{};
    Mouse_Set_Range(0, 0, 10, 10);
    Mouse_Select_Cursor(1);
    Mouse_Shutdown();
    EXPECT_EQ(Mouse_Create_Cursors(3), 0);
    EXPECT_EQ(Mouse_Register_Custom_Cursor(1, nullptr, 0, 0, 1, 1, 1, nullptr), 0);
    EXPECT_EQ(Mouse_Set_Cursor(1), 0);
    EXPECT_EQ(Mouse_Animate(), 0);
    EXPECT_EQ(Mouse_Get_Anim_Frame(), 0);
    EXPECT_EQ(Mouse_Hide_Cursor(), 0);
    EXPECT_EQ(Mouse_Draw_Cursor(&save), 0);
    EXPECT_EQ(Mouse_Erase_Cursor(&save), 0);
    EXPECT_EQ(Mouse_Set_Page(1), 0);
    EXPECT_EQ(Mouse_Register_Function(MOUSE_MOVE, [] {}), 0);
    EXPECT_TRUE(Platform_Message_Boxes().empty());
}
