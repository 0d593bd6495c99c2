// The control factory and the base behaviour of controls and containers:
// fatal descriptors, centring, hot keys, dispatch, scrolling, the flood
// check of chat lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/ui_fixture.h"
#include "ui/controls/control.h"
#include "ui/pictures/picture.h"

using namespace uitest;

namespace {

// What a descriptor that must not build ends with: the fatal report's code
// in a child process.
std::string Fatal_Report_Of(const ControlDesc& d) {
    TempDir dumps(true);  // the report's dump file lands here
    // The fatal report ends the process, so the build runs in a child. No fixture has set the
    // screen size here, hence the two assignments.
    ChildResult r = Run_In_Child([&] {
        Screen_Width = 640;
        Screen_Height = 480;
        d.CreateControl(5);
        // Reached only if the descriptor builds after all; status 0 then fails the check for 3.
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 3) << r.err;
    return r.err;
}

TEST(ControlFatals, BadDescriptorsStopTheProgramWithTheirCode) {
    struct Case {
        const char* name;
        ControlDesc desc;
        const char* code;
    };
    ControlDesc unknownPicture = Desc(1, CT_CONTROL, 0, 0, 10, 10, 4);
    ControlDesc noColours = Desc(1, CT_CONTROL, 0, 0, 10, 10, PT_COLOR);
    noColours.colours = nullptr;
    ControlDesc missingImage = Desc(1, CT_CONTROL, 0, 0, 10, 10, PT_IMAGE);
    missingImage.fNameToLoad = "NOSUCH";
    ControlDesc unknownType = Desc(1, 8, 0, 0, 10, 10);
    const Case cases[] = {
        {"picture type 4", unknownPicture, "07900"},
        {"colour picture without colours", noColours, "07901"},
        {"image file that is not there", missingImage, "07901"},
        {"control type 8", unknownType, "07903"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(Fatal_Report_Of(c.desc).find(c.code), std::string::npos);
    }
}

// A full container refuses one more child in two ways: CreateChild returns 0 and leaves the count
// alone, while a descriptor that lists MAX_CHILDREN + 1 children ends the program with 07905.
TEST(ControlFatals, A1025thChildFailsTheContainer) {
    std::vector<ControlDesc> children(MAX_CHILDREN, Desc(0, CT_CONTROL, 0, 0, 1, 1));
    ControlDesc full = Box_Of(1, 0, 0, 100, 100, children.data(), MAX_CHILDREN);
    Screen_Width = 640;
    Screen_Height = 480;
    std::unique_ptr<Control> box(full.CreateControl(0));
    EXPECT_EQ(box->ChildCount(), MAX_CHILDREN);
    ControlDesc one = Desc(0, CT_CONTROL, 0, 0, 1, 1);
    EXPECT_EQ(box->CreateChild(0, &one), 0);
    EXPECT_EQ(box->ChildCount(), MAX_CHILDREN);
    // push_back may move the array, which leaves the pointer in full stale; over takes data()
    // afresh and full is not used again.
    children.push_back(one);
    ControlDesc over = Box_Of(1, 0, 0, 100, 100, children.data(), MAX_CHILDREN + 1);
    EXPECT_NE(Fatal_Report_Of(over).find("07905"), std::string::npos);
}

class Controls : public UiTest {};

TEST_F(Controls, ACentredChildIsCentredOnTheScreenThenShiftedByItsContainer) {
    const ControlDesc kids[] = {Desc(2, CT_CONTROL, CENTRED, CENTRED, 100, 50)};
    ControlDesc box = Box_Of(1, 30, 40, 200, 200, kids, 1);
    std::unique_ptr<Control> root(box.CreateControl(0));
    Control* c = root->FindChildById(2);
    // Worked out from the 640 x 480 screen, not the 200 x 200 box: left 270 + 30 = 300, top 215 +
    // 40 = 255. Right is inclusive, so 399.
    EXPECT_EQ(c->Left(), (640 - 100) / 2 + 30);
    EXPECT_EQ(c->Top(), (480 - 50) / 2 + 40);
    EXPECT_EQ(c->Right(), c->Left() + 99);
    EXPECT_EQ(c->picture->x, c->Left());
}

TEST_F(Controls, LabelsStateIndicesAndLinks) {
    ControlDesc checked = Desc(2, CT_CHECK_BUTTON, 0, 0, 10, 10);
    checked.label = Label_Code(3);
    ControlDesc labelled = Desc(3, CT_PUSH_BUTTON, 20, 0, 10, 10);
    labelled.label = "Start";
    labelled.value = 2;
    const ControlDesc kids[] = {checked, labelled};
    ControlDesc box = Box_Of(1, 0, 0, 100, 100, kids, 2);
    std::unique_ptr<Control> root(box.CreateControl(0));
    auto* check = static_cast<StateButton*>(root->FindChildById(2));
    // A label code sets the state index and leaves the label text empty; the frame shown then
    // comes from stateMap at that index.
    EXPECT_EQ(check->stateIndex, 3);
    EXPECT_EQ(check->label[0], 0);
    EXPECT_EQ(check->frame, check->stateMap[3]);
    Control* start = root->FindChildById(3);
    EXPECT_STREQ(start->label, "Start");
    EXPECT_EQ(start->labelLength, 5);
    // The value 2 given above is the id of the check button, and link ends up pointing at it.
    EXPECT_EQ(start->link, check);
    // The first argument counts matches from 0, and 255 matches any type or picture. Asking for
    // match 1 among the check buttons gives null, as there is just one.
    EXPECT_EQ(root->FindChildByType(1, 255, PT_COLOR), start);
    EXPECT_EQ(root->FindChildByType(0, CT_CHECK_BUTTON, 255), check);
    EXPECT_EQ(root->FindChildByType(1, CT_CHECK_BUTTON, 255), nullptr);
}

// Records the call, then returns 0 to stop the container passing the event on.
i32 Swallow(const InputEvent* e, Control* c, i32 code) {
    Record(e, c, code);
    return 0;
}

TEST_F(Controls, AContainerCallbackReturning0StopsItsDispatch) {
    const ControlDesc kids[] = {Desc(2, CT_CONTROL, 0, 0, 10, 10),
                                Desc(3, CT_CONTROL, 10, 0, 10, 10)};
    for (const bool swallow : {false, true}) {
        ControlDesc box = Box_Of(1, 0, 0, 100, 100, kids, 2);
        box.callback = swallow ? Swallow : Record;
        std::unique_ptr<Control> root(box.CreateControl(0));
        calls.clear();
        const InputEvent e = Event(IK_MOUSE_MOVE, 5, 5);
        EXPECT_EQ(root->HandleEvent(&e, 0), swallow ? 0 : 1);
        // Entries are id, code and kind. The container is told first, then its children in order,
        // and child 3 hears of the move although (5, 5) lies outside it.
        const std::vector<Call> all = {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}};
        const std::vector<Call> own = {{1, 0, 1}};
        EXPECT_EQ(calls, swallow ? own : all);
    }
}

TEST_F(Controls, AnInactiveControlTakesNothingAndAHotKeyGivesCode6) {
    ControlDesc d = Desc(2, CT_CONTROL, 0, 0, 10, 10);
    std::unique_ptr<Control> c(d.CreateControl(0));
    c->picture->hotKey = 30;
    c->picture->hotMask = 8;
    InputEvent key = Event(IK_KEY);
    key.key = 30;
    key.modifiers = 8;
    c->HandleEvent(&key, 0);
    // The right key with the wrong modifier still reaches the callback, with code 0. Once inactive
    // the control returns 0 and records nothing, so two entries remain.
    key.modifiers = 16;
    c->HandleEvent(&key, 0);
    c->state = STATE_INACTIVE;
    EXPECT_EQ(c->HandleEvent(&key, 0), 0);
    EXPECT_EQ(calls, (std::vector<Call>{{2, CODE_ACTIVATED, IK_KEY}, {2, 0, IK_KEY}}));
}

TEST_F(Controls, SettingTheCurrentFrameAddsNothingToTheRefreshList) {
    ControlDesc d = Desc(2, CT_CONTROL, 0, 0, 10, 10);
    std::unique_ptr<Control> c(d.CreateControl(0));
    EXPECT_EQ(c->SetFrame(0), 1);
    EXPECT_TRUE(refreshed.empty());
    EXPECT_EQ(c->SetFrame(2), 1);
    ASSERT_EQ(refreshed.size(), 1u);
    EXPECT_EQ(c->NextFrame(), 1);
    EXPECT_EQ(c->frame, 3);
    // Frame 5 is the last of a colour block's six, so there is no next one.
    c->frame = 5;
    EXPECT_EQ(c->NextFrame(), 0);
}

TEST_F(Controls, SetStateTellsTheCallbackOnlyOfAChange) {
    ControlDesc d = Desc(2, CT_CONTROL, 0, 0, 10, 10);
    std::unique_ptr<Control> c(d.CreateControl(0));
    // The state is already STATE_NORMAL, so code 1 is dropped. The second call is recorded with
    // kind -1, as SetState is given no input event.
    c->SetState(STATE_NORMAL, 1);
    c->SetState(STATE_CLOSED, CODE_CLOSED);
    EXPECT_EQ(calls, (std::vector<Call>{{2, CODE_CLOSED, -1}}));
}

TEST_F(Controls, ScrollingUpStopsOnceTheLastRowIsAboveTheBottomEdge) {
    const ControlDesc row[] = {Desc(2, CT_CONTROL, 0, 0, 10, 100)};
    for (const i32 bottomGap : {0, 1}) {
        ControlDesc box = Box_Of(1, 0, 100, 50, 100, row, 1);
        std::unique_ptr<Control> list(box.CreateControl(0));
        auto* c = static_cast<Container*>(list.get());
        c->scrollStep = 4;
        // Box and row both cover y 100 to 199. With a gap of 0 the row's bottom is still on the
        // edge and ScrollUp returns 1; moved up by 1 it ends at 198 and ScrollUp returns 0.
        c->FirstChild()->OffsetBy(Pack_Point(0, -bottomGap));
        EXPECT_EQ(c->ScrollUp(), bottomGap == 0 ? 1 : 0) << bottomGap;
    }
}

TEST_F(Controls, ScrollingLeftAndRightWrapsASingleChild) {
    const ControlDesc row[] = {Desc(2, CT_CONTROL, 0, 0, 20, 10)};
    ControlDesc box = Box_Of(1, 100, 0, 50, 10, row, 1);
    std::unique_ptr<Control> strip(box.CreateControl(0));
    auto* c = static_cast<Container*>(strip.get());
    Control* child = c->FirstChild();
    c->scrollStep = 5;
    // The strip covers x 100 to 149 and the child now 70 to 89. The first ScrollLeft returns 2 for
    // the wrap and puts the child at 149; the next is a plain step, returns 1 and leaves it at
    // 144.
    child->MoveTo(Pack_Point(70, 0));  // wholly left of the strip
    EXPECT_EQ(c->ScrollLeft(1), 2);
    EXPECT_EQ(child->Left(), c->Right());
    EXPECT_EQ(c->ScrollLeft(1), 1);
    EXPECT_EQ(child->Left(), c->Right() - 5);
    child->MoveTo(Pack_Point(70, 0));
    // Counts plain steps and hides the recorded calls of the same name. From 70, steps of 5 need
    // about sixteen to pass 149, so more than 10 shows the child crossed the strip before it
    // wrapped.
    i32 calls = 0;
    while (c->ScrollRight(1) == 1) ++calls;
    EXPECT_GT(child->Left(), 0);
    EXPECT_EQ(child->Right(), c->Left());  // wrapped back to the left
    EXPECT_GT(calls, 10);
}

TEST_F(Controls, RemovingAChildDeletesItOnlyWhenOwned) {
    const ControlDesc kids[] = {Desc(2, CT_CONTROL, 0, 0, 10, 10)};
    ControlDesc box = Box_Of(1, 0, 0, 100, 100, kids, 1);
    std::unique_ptr<Control> root(box.CreateControl(0));
    ControlDesc loose = Desc(3, CT_CONTROL, 0, 0, 5, 5);
    Control* mine = loose.CreateControl(0);
    // AddChild leaves ownership with the caller here. mine has to be taken out of root before it
    // is deleted, or root would keep a dangling pointer.
    ASSERT_EQ(root->AddChild(mine, 7), 1);
    EXPECT_EQ(mine->Left(), 0);
    EXPECT_EQ(root->FindChildByTag(0, 0, 0, 7), mine);
    EXPECT_EQ(root->IndexOfChild(mine), 1);
    EXPECT_EQ(root->RemoveChild(mine), 1);
    EXPECT_EQ(root->RemoveChild(mine), 0);
    EXPECT_EQ(root->ChildCount(), 1);
    delete mine;  // not owned: still ours
}

TEST(CheckFlood, SixLinesInFiveSecondsOrTwoWithinHalfASecond) {
    struct Case {
        const char* name;
        std::vector<u32> times;
        std::vector<i32> results;
    };
    // In the first case the sixth line comes 3000 ms after the first, inside the five seconds. In
    // the third it comes exactly 5000 ms after, which no longer counts. A gap of 400 ms between
    // two lines is enough by itself, while gaps of 600 are not.
    const Case cases[] = {
        {"six in 3 s", {0, 600, 1200, 1800, 2400, 3000}, {0, 0, 0, 0, 0, 1}},
        {"two 400 ms apart", {0, 400}, {0, 1}},
        {"six in 5 s apart enough", {0, 1000, 2000, 3000, 4000, 5000}, {0, 0, 0, 0, 0, 0}},
        {"a flood starts the record again", {0, 400, 1000}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The field remembers earlier lines, so each case needs its own.
        EditControl field;
        std::vector<i32> got;
        for (const u32 t : c.times) got.push_back(field.CheckFlood(t));
        EXPECT_EQ(got, c.results);
    }
}

}  // namespace
