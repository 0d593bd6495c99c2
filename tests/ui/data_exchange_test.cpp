// The exchange functions between controls and variables, in both
// directions: which controls each takes, table and number texts, an index
// outside its table, numbers beyond 32 bits, state maps and the slider.
#include "ui/exchange/data_exchange.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "tests/ui/ui_fixture.h"
#include "ui/pictures/picture.h"

using namespace uitest;

namespace {

// Each test builds a real control from a descriptor, runs one exchange function on it and then
// checks both ends: the variable, and the control's picture, frame or tag. EXCHANGE_WRITE carries
// the variable into the control and EXCHANGE_READ carries the control's value back. A result of 0
// means the control was refused and nothing changed, while 1 means it was taken, even when an
// index lies outside its table. The two table functions keep the selected index in the control's
// tag, so a write, or a tag set directly, decides what the next read gives.
constexpr i32 TEXT_STRIDE = 8;
// The table is passed as a pointer to its first byte plus a stride, so the stride must equal the
// row width: entry 2 starts at byte 2 * 8 = 16. Entry 0 is empty on purpose, which makes it look
// the same as an index outside the table; only the tag tells the two apart.
const char TEAM_TEXTS[3][TEXT_STRIDE] = {"", "TA", "TB"};
const u32 SWATCH_SHADES[3] = {0x111, 0x222, 0x333};

class DataExchange : public UiTest {
  protected:
    // The caller owns the control. The font handle stays 0, as these tests look at the data held
    // and never draw.
    std::unique_ptr<Control> Make(u8 type, u8 pic, const u8* stateMap = nullptr) {
        ControlDesc d = Desc(7, type, 10, 10, 40, 12, pic);
        d.loaded = &fontHandle;
        d.stateMap = stateMap;
        d.callback = nullptr;
        return std::unique_ptr<Control>(d.CreateControl(0));
    }
    // The unchecked cast holds only because the control was just made with PT_TEXT. The same
    // precondition applies to Shown.
    std::unique_ptr<Control> Text(const char* shown = "") {
        auto c = Make(CT_CONTROL, PT_TEXT);
        static_cast<TextPicture*>(c->picture)->SetText(shown);
        return c;
    }
    static std::string Shown(Control* c) { return static_cast<TextPicture*>(c->picture)->text; }
    i32 fontHandle = 0;
};

TEST_F(DataExchange, EachFunctionTakesOnlyItsKindOfControl) {
    auto box = Make(CT_CONTAINER, PT_COLOR);
    auto block = Make(CT_CONTROL, PT_COLOR);
    auto text = Text("X");
    auto button = Make(CT_PUSH_BUTTON, PT_COLOR);
    i32 v = 5;
    char buffer[8] = "abc";
    EXPECT_EQ(Update_Data_State(box.get(), &v, EXCHANGE_READ), 0);
    EXPECT_EQ(Update_Data_State(text.get(), &v, EXCHANGE_WRITE), 0);
    EXPECT_EQ(Update_Data_String(block.get(), buffer, 8, EXCHANGE_READ), 0);
    EXPECT_EQ(
        Update_Data_String_Table(button.get(), &v, TEAM_TEXTS[0], TEXT_STRIDE, 3, EXCHANGE_WRITE),
        0);
    EXPECT_EQ(Update_Data_String_Int(block.get(), &v, EXCHANGE_WRITE), 0);
    EXPECT_EQ(Update_Data_Slider(block.get(), &v, EXCHANGE_READ), 0);
    EXPECT_EQ(Update_Data_Slider(box.get(), &v, EXCHANGE_READ), 0) << "no bound value";
    // v and buffer began as 5 and "abc", so a store by one of the refused calls above would show
    // here.
    EXPECT_EQ(v, 5);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(Shown(text.get()), "X");
    // A colour table takes a plain block, a text and a button alike. An accepted read may store
    // into v, so these calls come after the check that v is still 5.
    EXPECT_EQ(Update_Data_Color_Table(block.get(), &v, SWATCH_SHADES, 3, EXCHANGE_READ), 1);
    EXPECT_EQ(Update_Data_Color_Table(text.get(), &v, SWATCH_SHADES, 3, EXCHANGE_READ), 1);
    EXPECT_EQ(Update_Data_Color_Table(button.get(), &v, SWATCH_SHADES, 3, EXCHANGE_READ), 1);
}

TEST_F(DataExchange, StateIndexShowsItsMapEntry) {
    // Only entries 1 and 3 give frame 1. Index 3 showing frame 1 therefore proves a lookup in the
    // map, not the index used as the frame.
    const u8 map[STATE_MAP_SIZE] = {0, 1, 0, 1, 0, 0, 0, 0, 0};
    auto button = Make(CT_PUSH_BUTTON, PT_COLOR, map);
    auto* b = static_cast<StateButton*>(button.get());
    i32 v = 0x103;  // only the low byte is the index
    ASSERT_EQ(Update_Data_State(button.get(), &v, EXCHANGE_WRITE), 1);
    EXPECT_EQ(b->stateIndex, 3);
    EXPECT_EQ(button->frame, 1);
    b->stateIndex = -2;
    ASSERT_EQ(Update_Data_State(button.get(), &v, EXCHANGE_READ), 1);
    EXPECT_EQ(v, -2) << "sign-extended";
    // 0xC8 is 200, or -56 as a signed byte, and both lie outside the map. The frame keeps the 1 it
    // got from index 3.
    v = 0xC8;  // an index past the map shows no frame from outside it
    ASSERT_EQ(Update_Data_State(button.get(), &v, EXCHANGE_WRITE), 1);
    EXPECT_EQ(button->frame, 1);
    for (u8 type : {CT_CHECK_BUTTON, CT_RADIO_BUTTON, CT_DUAL_PUSH_BUTTON}) {
        auto other = Make(type, PT_COLOR, map);
        v = 1;
        EXPECT_EQ(Update_Data_State(other.get(), &v, EXCHANGE_WRITE), 1) << int(type);
    }
}

TEST_F(DataExchange, TextCopiesStopAtTheLimitOrTheZero) {
    auto text = Text("HELLOWORLD");
    char buffer[8];
    // The filler shows how far the copy reached: four letters are stored and the other four bytes
    // must still be '#'.
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(Update_Data_String(text.get(), buffer, 4, EXCHANGE_READ), 1);
    EXPECT_EQ(std::string(buffer, 8), "HELL####") << "no zero added at the limit";
    char name[] = "AB";
    // The limit of 3 covers both letters and the zero, so the copy ends at the zero and nothing of
    // the longer old text remains.
    ASSERT_EQ(Update_Data_String(text.get(), name, 3, EXCHANGE_WRITE), 1);
    EXPECT_EQ(Shown(text.get()), "AB");
    // A limit beyond the picture's text never overwrites its closing zero.
    std::string longName(400, 'x');
    ASSERT_EQ(Update_Data_String(text.get(), longName.data(), 400, EXCHANGE_WRITE), 1);
    EXPECT_EQ(Shown(text.get()).size(), static_cast<size_t>(MAX_LABEL));
}

TEST_F(DataExchange, TableIndexesInsideAndOutsideTheTable) {
    struct Case {
        i32 index;
        const char* shown;
        u8 selection;
    };
    // 3 is the first index past the table. 258 has the low byte 2, so checking the range after
    // cutting it to the tag's eight bits would wrongly show "TB"; the whole number has to be
    // checked first.
    const Case cases[] = {{0, "", 0}, {2, "TB", 2}, {3, "", 0xFF}, {-1, "", 0xFF}, {258, "", 0xFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Starting from "OLD" shows that an index outside the table clears the text instead of
        // leaving it.
        auto text = Text("OLD");
        i32 index = c.index;
        ASSERT_EQ(Update_Data_String_Table(text.get(), &index, TEAM_TEXTS[0], TEXT_STRIDE, 3,
                                           EXCHANGE_WRITE),
                  1);
        EXPECT_EQ(Shown(text.get()), c.shown);
        EXPECT_EQ(text->tag, c.selection);
        // Reading back gives the index written, or leaves the variable alone.
        i32 back = 77;
        ASSERT_EQ(Update_Data_String_Table(text.get(), &back, TEAM_TEXTS[0], TEXT_STRIDE, 3,
                                           EXCHANGE_READ),
                  1);
        EXPECT_EQ(back, c.selection == 0xFF ? 77 : c.index);
    }
    // A selection made in a list reads as that entry.
    auto text = Text();
    // Only the tag is set, without a write. The read must both store the index and bring the shown
    // text in line with it.
    text->tag = 1;
    i32 index = 0;
    Update_Data_String_Table(text.get(), &index, TEAM_TEXTS[0], TEXT_STRIDE, 3, EXCHANGE_READ);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Shown(text.get()), "TA");
}

TEST_F(DataExchange, ColourIndexesInsideAndOutsideTheTable) {
    auto block = Make(CT_PUSH_BUTTON, PT_COLOR);
    auto* colours = static_cast<ColorPicture*>(block->picture)->colours;
    i32 index = 2;
    ASSERT_EQ(Update_Data_Color_Table(block.get(), &index, SWATCH_SHADES, 3, EXCHANGE_WRITE), 1);
    EXPECT_EQ(colours[0], SWATCH_SHADES[2]);
    EXPECT_EQ(colours[1], SWATCH_SHADES[2]);
    // A write recolours the first two entries only; the third keeps its default.
    EXPECT_EQ(colours[2], GREY_BLOCK[2]);
    index = 9;
    ASSERT_EQ(Update_Data_Color_Table(block.get(), &index, SWATCH_SHADES, 3, EXCHANGE_WRITE), 1);
    EXPECT_EQ(colours[0], SWATCH_SHADES[2]) << "nothing read outside the table";
    // 4 is no valid index, so finding it unchanged shows that the write of 9 left no selection
    // behind to read.
    i32 back = 4;
    Update_Data_Color_Table(block.get(), &back, SWATCH_SHADES, 3, EXCHANGE_READ);
    EXPECT_EQ(back, 4);
    block->tag = 1;
    Update_Data_Color_Table(block.get(), &back, SWATCH_SHADES, 3, EXCHANGE_READ);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(colours[1], SWATCH_SHADES[1]);

    auto text = Text("A");
    index = 0;
    Update_Data_Color_Table(text.get(), &index, SWATCH_SHADES, 3, EXCHANGE_WRITE);
    EXPECT_EQ(static_cast<TextPicture*>(text->picture)->colours[1], SWATCH_SHADES[0]);
}

TEST_F(DataExchange, NumbersReadFromTextAndZeroShowsEmpty) {
    struct Case {
        const char* text;
        i32 value;
    };
    // The number is taken from the leading digits, after blanks and a sign. 2147483648 is one past
    // INT32_MAX and reads as 0, neither wrapped nor held at the limit.
    const Case reads[] = {
        {"", 0},
        {"12abc", 12},
        {"abc", 0},
        {"-7", -7},
        {" 42", 42},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", 0},
        {"123456789012", 0},
        {"-99999999999", 0},
    };
    for (const Case& c : reads) {
        SCOPED_TRACE(c.text);
        auto text = Text(c.text);
        // 555 is none of the expected values, so a result of 0 must really have been stored.
        i32 v = 555;
        ASSERT_EQ(Update_Data_String_Int(text.get(), &v, EXCHANGE_READ), 1);
        EXPECT_EQ(v, c.value);
        if (v == 0) EXPECT_EQ(Shown(text.get()), "");
    }
    // The tag receives the low byte of the number: 256 leaves 0 and -3 leaves 253.
    const Case writes[] = {{"", 0}, {"9", 9}, {"256", 256}, {"-3", -3}};
    for (const Case& c : writes) {
        SCOPED_TRACE(c.value);
        auto text = Text("OLD");
        i32 v = c.value;
        ASSERT_EQ(Update_Data_String_Int(text.get(), &v, EXCHANGE_WRITE), 1);
        EXPECT_EQ(Shown(text.get()), c.text);
        EXPECT_EQ(text->tag, static_cast<u8>(c.value));
    }
}

TEST_F(DataExchange, SliderWritesTheBoundValueAndMovesTheThumb) {
    i32 bound = 0;
    ControlDesc thumb = Desc(0, CT_CONTROL, 0, 0, 11, 11);
    ControlDesc d = Box_Of(9, 100, 100, 140, 11, &thumb, 1);
    // The descriptor carries the variable's address as an integer. bound is declared before the
    // slider and so outlives it.
    d.value = reinterpret_cast<std::intptr_t>(&bound);
    std::unique_ptr<Control> slider(d.CreateControl(0));
    i32 v = 255;
    ASSERT_EQ(Update_Data_Slider(slider.get(), &v, EXCHANGE_WRITE), 1);
    EXPECT_EQ(bound, 255);
    EXPECT_EQ(slider->FirstChild()->Left(), slider->Right() - 11) << "the end of its track";
    // The thumb still stands at the end of its track, so reading 127 shows that the value comes
    // from the bound variable and not from the thumb's position.
    bound = 127;
    ASSERT_EQ(Update_Data_Slider(slider.get(), &v, EXCHANGE_READ), 1);
    EXPECT_EQ(v, 127);
}

TEST_F(DataExchange, BindingTakesADirectChildOnly) {
    ControlDesc grandChild = Desc(5, CT_CONTROL, 0, 0, 4, 4);
    // Control 4 is a direct child of the root, while 5 sits one level deeper, inside box 6.
    ControlDesc kids[2] = {Desc(4, CT_CONTROL, 0, 0, 4, 4), Box_Of(6, 0, 0, 9, 9, &grandChild, 1)};
    ControlDesc d = Box_Of(1, 0, 0, 50, 50, kids, 2);
    std::unique_ptr<Control> root(d.CreateControl(0));
    auto* box = static_cast<Container*>(root.get());
    i32 data = 0;
    BindingEntry e;
    ASSERT_EQ(Bind_Ctrl_Data(&e, box, 4, &data, 4), 1);
    EXPECT_EQ(e.control, box->FindChildById(4));
    EXPECT_EQ(e.data, &data);
    EXPECT_EQ(e.size, 4);
    EXPECT_EQ(e.dirty, 1);
    // A failed binding must leave the entry as it was, so the earlier values are kept for
    // comparison.
    const BindingEntry before = e;
    EXPECT_EQ(Bind_Ctrl_Data(&e, box, 5, nullptr, 8), 0);
    EXPECT_EQ(e.control, before.control);
    EXPECT_EQ(e.size, 4);
}

}  // namespace
