// The buttons on the driven clock: when push, radio and check buttons fire,
// which codes and sounds they give, and their hover help.
#include <gtest/gtest.h>

#include <memory>

#include "platform/clock.h"
#include "tests/ui/ui_fixture.h"
#include "ui/pictures/picture.h"
#include "ui/text/help_line.h"

using namespace uitest;

namespace {

// Picks a picture with the asked number of frames for a 10 x 10 button: 6 gives a colour block, 1
// a gauge with param 0.
ControlDesc Button(u16 id, u8 type, i32 x, i32 frames) {
    // A gauge of maximum n has n + 1 frames; a colour block has 6.
    ControlDesc d = Desc(id, type, x, 0, 10, 10, frames == 6 ? PT_COLOR : PT_GAUGE);
    d.param = frames - 1;
    return d;
}

// Starts each test at 10000 on the driven clock, so time passes just where a test advances it. The
// clock is released before the base fixture is torn down.
class Buttons : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Platform_Clock_Drive(10000);
    }
    void TearDown() override {
        Platform_Clock_Release();
        UiTest::TearDown();
    }
    // Keeps the zeros too, so a comparison checks how many calls came as well as what they
    // carried.
    static std::vector<i32> Codes() {
        std::vector<i32> out;
        for (const Call& c : calls) out.push_back(c.code);
        return out;
    }
    // Hands the event straight to the control. mouseX and mouseY stay as they are; a test that
    // depends on the pointer sets them itself.
    static void Send(Control* c, i32 kind, i32 x, i32 y) {
        const InputEvent e = Event(kind, x, y);
        c->HandleEvent(&e, 0);
    }
};

TEST_F(Buttons, APushButtonFiresOnPressWithOneFrameAndOnAReleaseInsideWithMore) {
    struct Case {
        const char* name;
        i32 frames;
        i32 releaseX;
        std::vector<i32> codes;  // move in, press, release
    };
    // The button covers x 0 to 9, so a release at 50 is outside. With one frame the press already
    // gives CODE_ACTIVATED and the release gives 0; with six the code waits for the release.
    const Case cases[] = {
        {"one frame", 1, 5, {0, CODE_ACTIVATED, 0}},
        {"six frames, released inside", 6, 5, {0, 0, CODE_ACTIVATED}},
        {"six frames, released outside", 6, 50, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        ControlDesc d = Button(2, CT_PUSH_BUTTON, 0, c.frames);
        std::unique_ptr<Control> b(d.CreateControl(0));
        Send(b.get(), IK_MOUSE_MOVE, 5, 5);
        Send(b.get(), IK_LEFT_DOWN, 5, 5);
        Send(b.get(), IK_LEFT_UP, c.releaseX, 5);
        EXPECT_EQ(Codes(), c.codes);
    }
}

TEST_F(Buttons, ADisabledButtonStillFiresOnItsHotKey) {
    ControlDesc d = Button(2, CT_PUSH_BUTTON, 0, 6);
    std::unique_ptr<Control> b(d.CreateControl(0));
    b->state = STATE_DISABLED;
    b->picture->hotKey = 28;
    // Neither mouse event reaches the callback while the button is disabled: the list compared at
    // the end holds the hot key's single entry.
    Send(b.get(), IK_LEFT_DOWN, 5, 5);
    Send(b.get(), IK_LEFT_UP, 5, 5);
    InputEvent key = Event(IK_KEY);
    key.key = 29;
    EXPECT_EQ(b->HandleEvent(&key, 0), 1);  // no hot key of its own
    key.key = 28;
    b->HandleEvent(&key, 0);
    EXPECT_EQ(Codes(), std::vector<i32>{CODE_ACTIVATED});
    EXPECT_TRUE(sounds.empty());
}

TEST_F(Buttons, ADualPushButtonTakesTheRightButtonAsTheLeft) {
    for (const u8 type : {CT_PUSH_BUTTON, CT_DUAL_PUSH_BUTTON}) {
        calls.clear();
        ControlDesc d = Button(2, type, 0, 6);
        std::unique_ptr<Control> b(d.CreateControl(0));
        Send(b.get(), IK_RIGHT_DOWN, 5, 5);
        Send(b.get(), IK_RIGHT_UP, 5, 5);
        // The plain push button still reports both right-button events, but with code 0.
        const std::vector<i32> fired = {0, CODE_ACTIVATED}, ignored = {0, 0};
        EXPECT_EQ(Codes(), type == CT_DUAL_PUSH_BUTTON ? fired : ignored);
    }
}

TEST_F(Buttons, PressSoundsDependOnTheBoardAndTheButtonsState) {
    struct Case {
        const char* name;
        bool board;
        u8 state;
        i32 sound;
    };
    // A board in _mainPanel selects the first pair of sounds, null the second; state 4 adds three
    // to either, as from 102 to 105.
    const Case cases[] = {{"board, normal", true, STATE_NORMAL, 102},
                          {"board, state 4", true, 4, 105},
                          {"battle panel, normal", false, STATE_NORMAL, 101},
                          {"battle panel, state 4", false, 4, 104}};
    ControlDesc boardDesc = Desc(1, CT_CONTAINER, 0, 0, 1, 1);
    std::unique_ptr<Control> board(boardDesc.CreateControl(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sounds.clear();
        _mainPanel = c.board ? board.get() : nullptr;
        ControlDesc d = Button(2, CT_PUSH_BUTTON, 0, 6);
        std::unique_ptr<Control> b(d.CreateControl(0));
        b->state = c.state;
        Send(b.get(), IK_LEFT_DOWN, 5, 5);
        EXPECT_EQ(sounds, std::vector<i32>{c.sound});
    }
    // board is destroyed when the test returns, and the global must not keep pointing at it.
    _mainPanel = nullptr;
}

// Two radio buttons in one box, 2 at x 0 to 9 and 3 at x 20 to 29, with 2 selected at the start.
class RadioGroup : public Buttons {
  protected:
    void SetUp() override {
        Buttons::SetUp();
        ControlDesc a = Button(2, CT_RADIO_BUTTON, 0, 6);
        a.label = Label_Code(1);  // selected
        const ControlDesc kids[] = {a, Button(3, CT_RADIO_BUTTON, 20, 6)};
        ControlDesc box = Box_Of(1, 0, 0, 100, 20, kids, 2);
        // Without a callback the box adds no calls of its own, and the clear below drops any made
        // while building.
        box.callback = nullptr;
        group.reset(box.CreateControl(0));
        calls.clear();
    }
    StateButton* Radio(u16 id) { return static_cast<StateButton*>(group->FindChildById(id)); }
    std::unique_ptr<Control> group;
};

TEST_F(RadioGroup, PressingBSelectsItThenDeselectsA) {
    // x 25 lies in button 3. The one press produces both codes, the new button's first, which is
    // why both entries carry IK_LEFT_DOWN.
    Send(group.get(), IK_LEFT_DOWN, 25, 5);
    std::vector<Call> got;
    for (const Call& c : calls)
        if (c.code) got.push_back(c);
    EXPECT_EQ(got, (std::vector<Call>{{3, CODE_ACTIVATED, IK_LEFT_DOWN},
                                      {2, CODE_DESELECTED, IK_LEFT_DOWN}}));
    EXPECT_EQ(Radio(2)->stateIndex, 0);
    EXPECT_EQ(Radio(3)->stateIndex, 1);
}

TEST_F(RadioGroup, TwoPressesWithinHalfASecondAreADoublePress) {
    Send(group.get(), IK_MOUSE_MOVE, 25, 5);
    Send(group.get(), IK_LEFT_DOWN, 25, 5);
    // The second press comes 400 ms after the first and counts as double. The third comes 600 ms
    // after the second, too late for that, and gives 0 because the button is already selected.
    Platform_Clock_Advance(400);
    Send(group.get(), IK_LEFT_DOWN, 25, 5);
    Platform_Clock_Advance(600);
    Send(group.get(), IK_LEFT_DOWN, 25, 5);
    std::vector<i32> b;
    for (const Call& c : calls)
        if (c.id == 3 && c.kind == IK_LEFT_DOWN) b.push_back(c.code);
    EXPECT_EQ(b, (std::vector<i32>{CODE_ACTIVATED, CODE_DOUBLE_PRESS, 0}));
}

TEST_F(Buttons, ACheckPressDraggedOffChangesNothing) {
    ControlDesc d = Button(2, CT_CHECK_BUTTON, 0, 6);
    std::unique_ptr<Control> b(d.CreateControl(0));
    auto* check = static_cast<StateButton*>(b.get());
    Send(b.get(), IK_LEFT_DOWN, 5, 5);
    Send(b.get(), IK_MOUSE_MOVE, 50, 5);
    Send(b.get(), IK_LEFT_UP, 50, 5);
    EXPECT_EQ(check->stateIndex, 0);
    EXPECT_EQ(Codes(), (std::vector<i32>{0, 0, 0}));
    // A press and release inside switches the index between 0 and 3. Going to 3 reports
    // CODE_DESELECTED and coming back to 0 reports CODE_ACTIVATED, each on the release.
    Send(b.get(), IK_LEFT_DOWN, 5, 5);
    Send(b.get(), IK_LEFT_UP, 5, 5);
    EXPECT_EQ(check->stateIndex, 3);
    Send(b.get(), IK_LEFT_DOWN, 5, 5);
    Send(b.get(), IK_LEFT_UP, 5, 5);
    EXPECT_EQ(check->stateIndex, 0);
    EXPECT_EQ(Codes(), (std::vector<i32>{0, 0, 0, 0, CODE_DESELECTED, 0, CODE_ACTIVATED}));
}

TEST_F(Buttons, HoverHelpGoesToTheHelpLineOrTheBalloon) {
    // Static so that lambdas without captures can reach them; they outlive the test, hence the
    // clear.
    static std::vector<std::string> balloon;
    static i32 balloonThere = 0;
    balloon.clear();
    Ui_Hooks.balloonPresent = [] { return balloonThere; };
    Ui_Hooks.balloonSetText = [](i32, i32, u16, u16, const char* text, u8, std::intptr_t) {
        balloon.push_back(text);
    };
    Ui_Hooks.balloonHide = [] { balloon.push_back("hidden"); };
    ControlDesc d = Button(2, CT_PUSH_BUTTON, 0, 6);
    d.label = "Attack";
    std::unique_ptr<Control> b(d.CreateControl(0));
    balloonThere = 1;
    mouseX = 5;
    Send(b.get(), IK_MOUSE_MOVE, 5, 5);
    EXPECT_EQ(balloon, std::vector<std::string>{"Attack"});
    // The button moves away under a still pointer: the balloon stays.
    Send(b.get(), IK_MOUSE_MOVE, 50, 5);
    EXPECT_EQ(balloon.size(), 1u);
    Send(b.get(), IK_MOUSE_MOVE, 5, 5);
    // Now the pointer itself leaves. The re-entry above and this exit together add three entries:
    // hidden, Attack, hidden.
    mouseX = 60;
    Send(b.get(), IK_MOUSE_MOVE, 60, 5);
    EXPECT_EQ(balloon, (std::vector<std::string>{"Attack", "hidden", "Attack", "hidden"}));
    // With a help line the label shows there instead.
    ControlDesc line = Desc(9, CT_CONTROL, 0, 100, 10, 10);
    // This label code makes the control the help line, and from here on nothing more goes to the
    // balloon although it is still present.
    line.label = Label_Code(LABEL_HELP_LINE);
    std::unique_ptr<Control> help(line.CreateControl(0));
    SetDefaultHelpText("Choose");
    Send(b.get(), IK_MOUSE_MOVE, 5, 5);
    EXPECT_STREQ(GetHelpText(), "Attack");
    Send(b.get(), IK_MOUSE_MOVE, 5, 50);  // the pointer did not move on
    EXPECT_STREQ(GetHelpText(), "Attack");
    Send(b.get(), IK_MOUSE_MOVE, 5, 5);
    mouseY = 50;  // now it has
    Send(b.get(), IK_MOUSE_MOVE, 5, 50);
    EXPECT_STREQ(GetHelpText(), "Choose");
    EXPECT_EQ(balloon.size(), 4u);
    help.reset();
    EXPECT_STREQ(GetHelpText(), "");
}

}  // namespace
