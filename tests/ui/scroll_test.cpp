// Scroll bars, the wheel and arrow buttons over a list of rows; sliders and
// steppers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/ui/ui_fixture.h"
#include "ui/panel/menu_board.h"
#include "ui/pictures/picture.h"
#include "ui/scroll/scroll_bar.h"

using namespace uitest;

namespace {

// Rows are 12 pixels high with 2 between them, so one scroll step moves the list by 14.
constexpr i32 ROW_H = 12, PITCH = ROW_H + 2;

// The controls find each other by id: the buttons 7 and 8 name the bar 6, and the bar names the
// list 5. Row ids start at 1 and can repeat those numbers, so rows are looked up through the list
// and not through the root.
class Scrolling : public UiTest {
  protected:
    // A list 6 rows high at (10, 100) with rows rows, a bar with a 10-pixel
    // thumb beside it and the two arrow buttons.
    void Build(i32 rows) {
        // The descriptor below keeps a pointer into this vector, so it is filled completely first;
        // a later push_back could move the rows.
        rowDescs.clear();
        for (i32 i = 0; i < rows; ++i)
            rowDescs.push_back(Desc(static_cast<u16>(i + 1), CT_CONTROL, 0, i * PITCH, 100, ROW_H));
        // Six rows and the five gaps between them: 6 * 14 - 2 = 82 pixels.
        ControlDesc list = Box_Of(5, 10, 100, 100, 6 * PITCH - 2, rowDescs.data(), rows);
        list.callback = List_OnWheel;
        ControlDesc bar = Box_Of(6, 120, 100, 10, 6 * PITCH - 2, thumb, 1);
        bar.callback = ScrollBar_OnEvent;
        // An id at this point; binding links the two, after which the list's own value holds the
        // bar's address.
        bar.value = 5;
        ControlDesc up = Desc(7, CT_PUSH_BUTTON, 140, 100, 10, 10);
        up.callback = ScrollUp_Callback;
        up.value = 6;
        ControlDesc down = Desc(8, CT_PUSH_BUTTON, 140, 200, 10, 10);
        down.callback = ScrollDown_Callback;
        down.value = 6;
        kids[0] = list;
        kids[1] = bar;
        kids[2] = up;
        kids[3] = down;
        ControlDesc board = Box_Of(1, 0, 0, 640, 480, kids, 4);
        board.callback = nullptr;
        root.reset(board.CreateControl(0));
        // Binding comes last because it needs the list and the bar to exist as controls.
        ASSERT_EQ(Bind_Scroll_Bars(root.get()), 1);
    }
    void TearDown() override {
        root.reset();
        UiTest::TearDown();
    }
    Control* List() { return root->FindChildById(5); }
    Control* Bar() { return root->FindChildById(6); }
    // Ids run from 1 without gaps, so the number of rows is also the last row's id.
    Control* Last() { return List()->FindChildById(static_cast<u16>(List()->ChildCount())); }
    // The event goes straight to the given control. Drags use this to reach the bar with the
    // pointer far outside it.
    void Send(Control* c, i32 kind, i32 x, i32 y, i32 code = 0) {
        const InputEvent e = Event(kind, x, y);
        c->HandleEvent(&e, code);
    }
    // Press and release both enter at the root, so finding the control under the point is tested
    // as well.
    void Click(Control* c) {
        Send(root.get(), IK_LEFT_DOWN, c->Left() + 1, c->Top() + 1);
        Send(root.get(), IK_LEFT_UP, c->Left() + 1, c->Top() + 1);
    }

    ControlDesc thumb[1] = {Desc(9, CT_CONTROL, 0, 0, 10, 10)};
    std::vector<ControlDesc> rowDescs;
    ControlDesc kids[4];
    std::unique_ptr<Control> root;
};

TEST_F(Scrolling, TwentyStepsForwardEndWithTheLastRowOnTheListsBottom) {
    Build(20);
    ASSERT_EQ(List()->value, reinterpret_cast<std::intptr_t>(Bar()));
    // With 20 rows and 6 visible there are 14 steps to take, so the last six clicks press against
    // the end. The list then sits 14 * 14 = 196 pixels up.
    for (int i = 0; i < 20; ++i) Click(root->FindChildById(8));
    EXPECT_EQ(Last()->Bottom(), List()->Bottom());
    // The thumb's range ends a thumb's height above the bar's bottom edge.
    EXPECT_EQ(Bar()->FirstChild()->Top(), Bar()->Bottom() - 10);
    for (int i = 0; i < 3; ++i) Click(root->FindChildById(7));
    EXPECT_EQ(Last()->Bottom(), List()->Bottom() + 3 * PITCH);
    // This code sends the list and the thumb back to the start together, from 11 steps down.
    Send(Bar(), IK_WHEEL, Bar()->Left(), Bar()->Top(), CODE_SCROLL_START);
    EXPECT_EQ(List()->FirstChild()->Top(), List()->Top());
    EXPECT_EQ(Bar()->FirstChild()->Top(), Bar()->Top());
}

TEST_F(Scrolling, RowsThatFitDoNotScroll) {
    Build(6);
    // All six rows are visible, which leaves no steps: neither the list nor the thumb may move.
    Click(root->FindChildById(8));
    EXPECT_EQ(List()->FirstChild()->Top(), List()->Top());
    EXPECT_EQ(Bar()->FirstChild()->Top(), Bar()->Top());
}

TEST_F(Scrolling, TheWheelStepsByRowsAndNotAtDelta0) {
    Build(20);
    // The point lies over the list, so the root hands the wheel to it and not to the bar.
    InputEvent wheel = Event(IK_WHEEL, 20, 110);
    wheel.param = 0;
    root->HandleEvent(&wheel, 0);
    EXPECT_EQ(List()->FirstChild()->Top(), List()->Top());
    // A negative delta moves forward through the rows, one row an event.
    wheel.param = -120;
    root->HandleEvent(&wheel, 0);
    root->HandleEvent(&wheel, 0);
    EXPECT_EQ(List()->FirstChild()->Top(), List()->Top() - 2 * PITCH);
    wheel.param = 120;
    root->HandleEvent(&wheel, 0);
    EXPECT_EQ(List()->FirstChild()->Top(), List()->Top() - PITCH);
}

TEST_F(Scrolling, DraggingTheThumbCapturesTheMouseAndSnapsToRows) {
    Build(20);
    Control* t = Bar()->FirstChild();
    // The right button must not start a drag.
    Send(root.get(), IK_RIGHT_DOWN, t->Left() + 1, t->Top() + 1);
    EXPECT_EQ(_subPanel, nullptr);
    Send(root.get(), IK_LEFT_DOWN, t->Left() + 1, t->Top() + 1);
    EXPECT_EQ(_subPanel, Bar());
    Send(Bar(), IK_MOUSE_MOVE, 300, 1000);  // far below: to the end
    EXPECT_EQ(Last()->Bottom(), List()->Bottom());
    Send(Bar(), IK_LEFT_UP, 300, 1000);
    EXPECT_EQ(_subPanel, nullptr);
    // The offset has to be a whole number of rows; at the end it is 196, or 14 times 14.
    EXPECT_EQ((List()->Top() - List()->FirstChild()->Top()) % PITCH, 0);
}

class Sliders : public UiTest {};

TEST_F(Sliders, TheThumbSetsAValueFrom0To255) {
    static i32 value = 100;
    const ControlDesc thumb[] = {Desc(3, CT_CONTROL, 0, 0, 10, 10)};
    // The thumb is 10 wide, so the second width leaves it no room to move.
    for (const i32 width : {265, 10}) {
        SCOPED_TRACE(width);
        ControlDesc d = Box_Of(2, 50, 50, width, 10, thumb, 1);
        d.callback = Slider_OnEvent;
        // The slider's value is the address of the number it reads and writes, so the number must
        // outlive the slider.
        d.value = reinterpret_cast<std::intptr_t>(&value);
        std::unique_ptr<Control> slider(d.CreateControl(0));
        // The first pass ends with 255 in here.
        value = 100;
        Slider_UpdateThumb(slider.get());
        Control* t = slider->FirstChild();
        if (width == 10) {
            const InputEvent press = Event(IK_LEFT_DOWN, 52, 52);
            slider->HandleEvent(&press, 0);
            const InputEvent move = Event(IK_MOUSE_MOVE, 0, 52);
            // Called directly for its result: without room to move, the callback returns 0 and
            // leaves the number alone.
            EXPECT_EQ(Slider_OnEvent(&move, slider.get(), 0), 0);
            EXPECT_EQ(value, 100);
            // No release is sent in this branch, and the slider is destroyed at the end of the
            // pass; the captured panel must not keep pointing at it.
            _subPanel = nullptr;
            continue;
        }
        // The right edge is 50 + 265 - 1 = 314, which leaves 254 pixels of travel. 254 * 100 / 255
        // is 99 in whole numbers, so the thumb starts at x 149.
        EXPECT_EQ(t->Left(), 50 + (314 - 10 - 50) * 100 / 255);
        const InputEvent press = Event(IK_LEFT_DOWN, t->Left() + 2, 52);
        slider->HandleEvent(&press, 0);
        // Positions past either end are held to the range: far left gives 0, far right 255.
        const InputEvent left = Event(IK_MOUSE_MOVE, -500, 52);
        slider->HandleEvent(&left, 0);
        EXPECT_EQ(value, 0);
        const InputEvent right = Event(IK_MOUSE_MOVE, 1000, 52);
        slider->HandleEvent(&right, 0);
        EXPECT_EQ(value, 255);
        const InputEvent release = Event(IK_LEFT_UP, 1000, 52);
        slider->HandleEvent(&release, 0);
        EXPECT_EQ(_subPanel, nullptr);
    }
}

TEST_F(Sliders, SteppersKeepTheNumberWithin0And100000) {
    struct Case {
        const char* start;
        ControlCallback step;
        const char* result;
    };
    // One step is 100. 99950 would become 100050 and stops at 100000; 50 would become -50 and
    // stops at 0; 1200 moves freely.
    const Case cases[] = {{"99950", Stepper_Up_Callback, "100000"},
                          {"50", Stepper_Down_Callback, "0"},
                          {"1200", Stepper_Up_Callback, "1300"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // A text field is made with a font; the stepper only reads its text.
        ControlDesc field = Desc(3, CT_CONTROL, 0, 0, 50, 10, PT_COLOR);
        ControlDesc button = Desc(4, CT_PUSH_BUTTON, 60, 0, 10, 10);
        button.callback = c.step;
        // The id of the field to change, found beside the button in the same box.
        button.value = 3;
        const ControlDesc kids[] = {field, button};
        ControlDesc d = Box_Of(1, 0, 0, 100, 10, kids, 2);
        std::unique_ptr<Control> box(d.CreateControl(0));
        // Swap the field's picture for a text picture holding the number.
        Control* f = box->FindChildById(3);
        auto* text = new TextPicture;
        text->type = PT_TEXT;
        text->SetText(c.start);
        // The control has one picture, so the old one is freed before its pointer is overwritten.
        delete f->picture;
        f->picture = text;
        // The stepper goes by the code alone, so it needs no event.
        c.step(nullptr, box->FindChildById(4), CODE_ACTIVATED);
        EXPECT_STREQ(text->text, c.result);
    }
}

}  // namespace
