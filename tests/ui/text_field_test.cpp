// The text-entry field callbacks on boards built from descriptors, with keys
// typed on the engine keyboard: when each kind of field commits, what it
// commits and what it tells its board.
#include "ui/edit/text_field.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/shell/game_wndproc.h"
#include "engine/input/keyboard_api.h"
#include "platform/input_feed.h"
#include "tests/engine/font_test_support.h"
#include "tests/ui/ui_fixture.h"
#include "ui/edit/edit_box.h"

namespace {

constexpr u8 SCAN_A = 0x1E, SCAN_B = 0x30, SCAN_C = 0x2E, SCAN_RETURN = 0x1C, SCAN_ESC = 0x01;
// Stands in for the state of the candidate list. It is outside the fixture because the hook that
// reads it has no capture.
bool Field_Candidates = false;

// Keys take the engine's own way: a test injects a scan code, the keyboard object processes it,
// and the field then gets a key event. The two halves are separate helpers' work, so tests can
// also delay the event or leave it out.
class TextFieldTest : public font_test::FontEnv {
  protected:
    void SetUp() override {
        FontEnv::SetUp();
        uitest::Reset_Ui_State();
        // The input mode and language are shared state. English makes the scan codes come out as
        // plain Latin letters.
        Reset_Input_Mode();
        Set_Input_Language(LANGUAGE_ENGLISH);
        Platform_Input_Reset();
        // The global pointer is owned by the fixture from here until TearDown deletes it.
        Keyboard_Device = new HVKeyboard(16);
        ASSERT_EQ(Keyboard_Device->Create(nullptr, nullptr, 0), 1);
        Field_Candidates = false;
        Window_Hooks.candidatesOpen = [] { return Field_Candidates ? 1 : 0; };
        ASSERT_TRUE(font_test::Test_Syf(8, 12, 32, 96, true).save(dir.file("T.SYF")));
        ASSERT_EQ(Font_Load_SYF("T.SYF", &font), 1);
        // The buffer is global and would carry text over from an earlier test.
        SharedEntryText[0] = 0;
    }
    void TearDown() override {
        // The board goes first, while the keyboard and the font its fields use still exist.
        board.reset();
        Window_Hooks.candidatesOpen = nullptr;
        delete Keyboard_Device;
        Keyboard_Device = nullptr;
        Platform_Input_Reset();
        Font_Free(&font);
        Ui_Hooks = UiHooks{};
        FontEnv::TearDown();
    }
    ControlDesc Field(u16 id, i32 x, ControlCallback callback) {
        // The field covers y 10 to 29 and 100 pixels from x. For a field at x 10, the point (20,
        // 15) used below is inside and anything at x 300 is outside.
        ControlDesc d = uitest::Desc(id, CT_EDIT, x, 10, 100, 20, PT_TEXT);
        d.loaded = &font;
        d.label = "";
        d.callback = callback;
        return d;
    }
    // A board of the given fields; the board records what reaches it.
    void Build(const ControlDesc* fields, i32 count) {
        const ControlDesc d = uitest::Box_Of(1, 0, 0, 400, 100, fields, count);
        // The new board is made before the old one is destroyed; pointers to the old board's
        // fields are dead afterwards.
        board.reset(d.CreateControl(0));
        ASSERT_NE(board, nullptr);
        board->state = STATE_NORMAL;
    }
    EditControl* Edit(u16 id) { return static_cast<EditControl*>(board->FindChildById(id)); }
    static i32 Click(Control* c, i32 x, i32 y) {
        const InputEvent e = uitest::Event(IK_LEFT_DOWN, x, y);
        // Calls the callback directly, without looking for the control under the point. That is
        // how a field hears of a press outside itself.
        return c->callback(&e, c, 0);
    }
    // Down and up are processed one after the other. The field is told nothing yet; only the
    // keyboard knows of the key.
    static void Press(u8 scan) {
        Platform_Input_Inject_Key(scan, true);
        Keyboard_Device->Process_Buffered_Data();
        Platform_Input_Inject_Key(scan, false);
        Keyboard_Device->Process_Buffered_Data();
    }
    // Types a key and hands the field its key event: the callback's result.
    static i32 Key(Control* c, u8 scan) {
        Press(scan);
        InputEvent e = uitest::Event(IK_KEY);
        e.key = scan;
        return c->callback(&e, c, 0);
    }
    // This is the text of the field's picture, which can differ from the text in its open edit
    // box.
    static std::string Shown(Control* c) { return static_cast<TextPicture*>(c->picture)->text; }

    MemHandle font = 0;
    std::unique_ptr<Control> board;
};

TEST_F(TextFieldTest, CutAtLineBreak) {
    const std::pair<const char*, const char*> cases[] = {
        {"abc\rdef", "abc"}, {"abc\ndef", "abc"}, {"a\nb\rc", "a"}, {"abc", "abc"}, {"", ""}};
    for (auto [in, out] : cases) {
        // The cut writes into its argument, so it gets a copy and not the literal.
        std::string text = in;
        EXPECT_EQ(Cut_At_Line_Break(text.data()), 1);
        // Compared as a C string, because the string object keeps its old length after a
        // terminator is written into it.
        EXPECT_STREQ(text.c_str(), out) << in;
    }
    EXPECT_EQ(Cut_At_Line_Break(nullptr), 0);
}

TEST_F(TextFieldTest, EdgeCasesOfTheThreeCallbacks) {
    enum Finish { NOTHING, ENTER, CLICK_OUTSIDE };
    struct Case {
        const char* name;
        ControlCallback callback;
        bool inContainer;
        const char* loaded;
        const char* typed;  // a, b and c
        bool candidates;
        Finish finish;
        i32 result;  // of the finishing event
        bool stillOpen;
        const char* shown;
        const char* buffer;
    };
    // Each row opens a field on its loaded text, types, finishes, and states what is left. The
    // three rows with a carriage return show one cut, abc from abc, CR, def, with three endings:
    // the form field and the search line close and fill the buffer, while the chat line stays open
    // and leaves it empty.
    const Case cases[] = {
        {"Enter in a chat line with a candidate list open", LineEdit_OnEvent, true, "", "ab", true,
         ENTER, 1, true, "ab", ""},
        {"Enter in a chat line outside a container", LineEdit_OnEvent, false, "", "a", false, ENTER,
         1, true, "a", ""},
        {"abc, CR, def in a form field", TextField_OnEvent, true, "abc\rdef", "", false,
         CLICK_OUTSIDE, 1, false, "abc", "abc"},
        {"abc, CR, def in a chat line", LineEdit_OnEvent, true, "abc\rdef", "", false, ENTER,
         FIELD_COMMITTED, true, "abc", ""},
        {"abc, CR, def in a search line", SearchEdit_OnEvent, true, "abc\rdef", "", false, ENTER,
         FIELD_COMMITTED, false, "abc", "abc"},
        {"a form field's buffer after every key", TextField_OnEvent, true, "", "abc", false,
         NOTHING, 1, true, "abc", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedEntryText[0] = 0;
        Field_Candidates = false;
        ControlDesc d = Field(2, 10, c.callback);
        d.label = c.loaded;
        // Owns a field that has no board; it is freed at the end of the case.
        std::unique_ptr<Control> alone;
        EditControl* f = nullptr;
        if (c.inContainer) {
            Build(&d, 1);
            f = Edit(2);
        } else {
            alone.reset(d.CreateControl(0));
            alone->state = STATE_NORMAL;
            f = static_cast<EditControl*>(alone.get());
        }
        // The press opens the edit box, without which there is nothing to type into.
        Click(f, 20, 15);
        ASSERT_NE(f->editBox, nullptr);
        std::string sofar;
        for (const char* k = c.typed; *k; ++k) {
            Key(f, *k == 'a' ? SCAN_A : *k == 'b' ? SCAN_B : SCAN_C);
            sofar += *k;
            // A form field keeps the buffer current; the others leave it.
            EXPECT_STREQ(SharedEntryText, c.callback == TextField_OnEvent ? sofar.c_str() : "");
        }
        // Set after the typing, so it bears only on the finishing key.
        Field_Candidates = c.candidates;
        // A case that finishes with nothing sends no last event and keeps the 1 its row expects.
        i32 result = 1;
        if (c.finish == ENTER) result = Key(f, SCAN_RETURN);
        if (c.finish == CLICK_OUTSIDE) result = Click(f, 300, 80);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(f->editBox != nullptr, c.stillOpen);
        EXPECT_EQ(Shown(f), c.shown);
        EXPECT_STREQ(SharedEntryText, c.buffer);
        board.reset();
    }
}

TEST_F(TextFieldTest, AFormFieldUpdatesTheBufferAfterEveryKeyAndCommitsOnAClickOutside) {
    const ControlDesc fields[] = {Field(2, 10, TextField_OnEvent)};
    Build(fields, 1);
    EditControl* f = Edit(2);
    EXPECT_EQ(Click(f, 300, 50), 1);  // outside: stays idle
    EXPECT_EQ(f->editBox, nullptr);
    EXPECT_EQ(Click(f, 20, 15), 1);
    ASSERT_NE(f->editBox, nullptr);
    EXPECT_EQ(f->editBox->page, 1);
    Key(f, SCAN_A);
    EXPECT_STREQ(SharedEntryText, "a");
    Key(f, SCAN_B);
    EXPECT_STREQ(SharedEntryText, "ab");
    EXPECT_EQ(Shown(f), "ab");
    // The same press that an idle field ignored above now closes the open one and keeps its text.
    EXPECT_EQ(Click(f, 300, 50), 1);
    EXPECT_EQ(f->editBox, nullptr);
    EXPECT_EQ(Shown(f), "ab");
    EXPECT_EQ(Find_Active_Edit(board.get()), nullptr);
}

TEST_F(TextFieldTest, AChatLineCommitsOnEnterOnlyInsideAContainerWithoutCandidates) {
    const ControlDesc fields[] = {Field(2, 10, LineEdit_OnEvent)};
    Build(fields, 1);
    EditControl* f = Edit(2);
    Click(f, 20, 15);
    ASSERT_EQ(Find_Active_Edit(board.get()), f);
    // Ordinary keys return 1, which sets them apart from a commit.
    for (u8 k : {SCAN_A, SCAN_B, SCAN_C}) EXPECT_EQ(Key(f, k), 1);
    Field_Candidates = true;
    EXPECT_EQ(Key(f, SCAN_RETURN), 1);  // the edit box has the key instead
    Field_Candidates = false;
    // The same key in the same field commits as soon as the candidate list is gone.
    EXPECT_EQ(Key(f, SCAN_RETURN), FIELD_COMMITTED);
    EXPECT_EQ(Shown(f), "abc");
    ASSERT_NE(f->editBox, nullptr);  // emptied, still open
    char text[8];
    // Committing empties the edit box, though the picture still shows abc.
    f->editBox->GetText(text, sizeof text);
    EXPECT_STREQ(text, "");
    // The close key returns the same result as Enter, so the result alone does not say whether the
    // line is still open; the edit box does.
    EXPECT_EQ(Key(f, SCAN_ESC), FIELD_COMMITTED);
    EXPECT_EQ(f->editBox, nullptr);
}

// The board's idle steps reach the line too: a key waiting for its key
// event is not taken there, so it is neither lost nor read as a close.
TEST_F(TextFieldTest, AChatLineTakesKeysOnlyWithTheirKeyEvents) {
    const ControlDesc fields[] = {Field(2, 10, LineEdit_OnEvent)};
    Build(fields, 1);
    EditControl* f = Edit(2);
    Click(f, 20, 15);
    ASSERT_NE(f->editBox, nullptr);
    // Pressed without its event, so the character is waiting when the idle step arrives.
    Press(SCAN_A);
    // An event left at its defaults serves as the idle step.
    const InputEvent idle;
    EXPECT_EQ(f->callback(&idle, f, 0), 1);
    EXPECT_EQ(Shown(f), "");
    ASSERT_NE(f->editBox, nullptr);
    InputEvent key = uitest::Event(IK_KEY);
    key.key = SCAN_A;
    // The waiting character is taken now, and once.
    EXPECT_EQ(f->callback(&key, f, 0), 1);
    EXPECT_EQ(Shown(f), "a");
    EXPECT_NE(f->editBox, nullptr);
}

// Keys typed faster than their events are handled (the keyboard keeps only
// the last one) each reach the line as their own character, in order, in a
// chat line and in a form field alike, doubled letters too.
TEST_F(TextFieldTest, KeysTypedBeforeTheirEventsKeepTheirOwnCharacters) {
    for (ControlCallback callback : {LineEdit_OnEvent, TextField_OnEvent}) {
        const ControlDesc fields[] = {Field(2, 10, callback)};
        Build(fields, 1);
        EditControl* f = Edit(2);
        Click(f, 20, 15);
        ASSERT_NE(f->editBox, nullptr);
        const u8 typed[] = {SCAN_A, SCAN_B, SCAN_B, SCAN_C};
        // All four keys go down before the field hears of any. If it read the keyboard's latest
        // key at each event, the line would come out as cccc.
        for (u8 k : typed) Press(k);
        for (u8 k : typed) {
            InputEvent key = uitest::Event(IK_KEY);
            key.key = k;
            // Each event names its key, and the field pairs it with that key's character; the two
            // b events must give two letters.
            EXPECT_EQ(f->callback(&key, f, 0), 1);
        }
        EXPECT_EQ(Shown(f), "abbc");
        EXPECT_EQ(Keyboard_Has_Input(), 0) << "the last key was read with its own event";
        board.reset();
    }
}

TEST_F(TextFieldTest, AChatLineOutsideAContainerNeverCommits) {
    ControlDesc d = Field(2, 10, LineEdit_OnEvent);
    // Without a board the line has no parent to commit to.
    std::unique_ptr<Control> line(d.CreateControl(0));
    line->state = STATE_NORMAL;
    Click(line.get(), 20, 15);
    Key(line.get(), SCAN_A);
    // Enter gives the result of an ordinary key, and the edit box stays open.
    EXPECT_EQ(Key(line.get(), SCAN_RETURN), 1);
    EXPECT_NE(static_cast<EditControl*>(line.get())->editBox, nullptr);
}

TEST_F(TextFieldTest, ASearchLinePostsToItsParentAndItsCloseKeyClosesTheBoard) {
    const ControlDesc fields[] = {Field(2, 10, SearchEdit_OnEvent)};
    Build(fields, 1);
    EditControl* f = Edit(2);
    EXPECT_EQ(Click(f, 300, 50), 1);  // any press opens it
    ASSERT_NE(f->editBox, nullptr);
    Key(f, SCAN_A);
    // Opening and typing may have been recorded too; emptying the list makes the first entry the
    // one Enter causes.
    uitest::calls.clear();
    EXPECT_EQ(Key(f, SCAN_RETURN), FIELD_COMMITTED);
    EXPECT_EQ(f->editBox, nullptr);
    EXPECT_STREQ(SharedEntryText, "a");
    ASSERT_FALSE(uitest::calls.empty());
    // The receiver is the board, id 1, and the code is what tells it that a line was entered.
    EXPECT_EQ(uitest::calls[0], (uitest::Call{1, CODE_LINE_ENTERED, IK_MOUSE_MOVE}));
    // Enter closed the line, so it must be opened again before the close key can be tried.
    Click(f, 20, 15);
    // A mark to show that closing the board leaves its result as it was.
    board->result = 7;
    Key(f, SCAN_ESC);
    EXPECT_EQ(f->editBox, nullptr);
    EXPECT_EQ(board->state, STATE_CLOSED);
    EXPECT_EQ(board->result, 7);
}

TEST_F(TextFieldTest, FocusNextEditMovesToTheNextFieldOrClicksTheOnlyOne) {
    const ControlDesc one[] = {Field(2, 10, TextField_OnEvent)};
    Build(one, 1);
    // With no other field to go to, the click lands on the field itself and opens it.
    EXPECT_EQ(Focus_Next_Edit(Edit(2)), 1);
    EXPECT_NE(Edit(2)->editBox, nullptr);
    EXPECT_EQ(Focus_Next_Edit(nullptr), 0);
    // The fields cover x 10 to 109 and 200 to 299. They do not overlap, so a press in the second
    // is a press outside the first.
    const ControlDesc two[] = {Field(2, 10, TextField_OnEvent), Field(3, 200, TextField_OnEvent)};
    Build(two, 2);
    Click(Edit(2), 20, 15);
    Key(Edit(2), SCAN_A);
    Focus_Next_Edit(Edit(2));
    // The click commits the first field and opens the second in one event.
    EXPECT_EQ(Edit(2)->editBox, nullptr);
    EXPECT_EQ(Shown(Edit(2)), "a");
    EXPECT_NE(Edit(3)->editBox, nullptr);
    // One field at a time is open, and the search finds the new one.
    EXPECT_EQ(Find_Active_Edit(board.get()), Edit(3));
}

}  // namespace
