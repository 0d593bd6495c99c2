// torv-sim's input record: a record written and read back is the same
// record, byte for byte, and damaged headers and bodies are refused with
// their reason.
#include "tools/formats/input_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/defs/le_bytes.h"

namespace {

// Zeroes the whole command first, then sets eight fields, the same eight that Same compares. The
// cursor is marked shown in each command built here; callers have no parameter for it.
UserCmd Command(i32 code, i16 x, i16 y, i16 buttons, i16 key, i16 modifiers, i32 param) {
    UserCmd c{};
    c.code = code;
    c.cursorShown = 1;
    c.mouseX = x;
    c.mouseY = y;
    c.buttons = buttons;
    c.keyCode = key;
    c.modifiers = modifiers;
    c.param = param;
    return c;
}

// Two ticks, the second with a drag's press, movement and release and a
// key with a negative pointer coordinate.
InputRecord Sample_Record() {
    InputRecord r;
    r.seed = 0xC0FFEE01;
    r.localTeam = 2;
    // Eight characters, which the fixed offsets further down count on: the length sits at 11, the
    // text at 13 to 20 and the tick count at 21.
    r.map = "DEMO.MAP";
    // Four values filling four bytes of the image, 29 to 32, behind the tick count and the order
    // count.
    r.orders = {1, 2, 3, 250};
    InputTick a;
    a.tick = 1;
    // Sixteen below the top of 32 bits, with the next tick's clock at 41, so the clock wraps
    // between the two, a step of 57 modulo 2^32. The record must take this: it is the tick numbers
    // that have to follow each other.
    a.clock = 0xFFFFFFF0;
    a.pointerX = 799;
    a.pointerY = 0;
    a.viewLeft = 64;
    a.viewTop = 1280;
    InputTick b;
    b.tick = 2;
    b.clock = 41;
    b.pointerX = -3;
    b.pointerY = 599;
    b.buttons = 3;
    b.cursorShown = 1;
    // 0x120 needs more than eight bits, so a modifier field stored in one byte would not come back
    // equal.
    b.modifiers = 0x120;
    // The order matters to the damage cases: they patch the code of the first and second commands
    // and the parameter of the fourth. That one's parameter 2 is accepted here, while 3 and -1 are
    // refused there.
    b.commands = {Command(UC_LEFT_DOWN, 100, 200, 1, 0, 0, 0),
                  Command(UC_MOUSE_MOVE, 140, 260, 1, 0, 0, 0),
                  Command(UC_LEFT_UP, 140, 260, 0, 0, 0, 0),
                  Command(UC_RECALL_VIEW, -1, 599, 2, 60, 0x20, 2)};
    // The first tick carries no commands and so takes just its 23 fixed bytes, which puts the
    // second tick at 33 + 23 = 56.
    r.ticks = {a, b};
    return r;
}

// Compares field by field rather than by memory, so the result does not depend on padding bytes.
bool Same(const UserCmd& a, const UserCmd& b) {
    return a.code == b.code && a.cursorShown == b.cursorShown && a.mouseX == b.mouseX &&
           a.mouseY == b.mouseY && a.buttons == b.buttons && a.keyCode == b.keyCode &&
           a.modifiers == b.modifiers && a.param == b.param;
}

TEST(InputRecord, WrittenAndReadBackIsTheSameRecordAndTheSameBytes) {
    const InputRecord in = Sample_Record();
    // The expected size is a header of 33 bytes for this name and these orders, 23 for each of the
    // two ticks, and USER_CMD_SIZE for each of the four commands.
    const std::vector<u8> bytes = Input_Record_File(in).data();
    // The header's fixed fields, then the name, the tick count and the orders.
    ASSERT_EQ(bytes.size(), 4 + 2 + 4 + 1 + 2 + 8 + 4 + 4 + 4 + 2 * 23 + 4 * USER_CMD_SIZE);
    EXPECT_EQ(std::memcmp(bytes.data(), "TVIR", 4), 0);
    EXPECT_EQ(Peek_U32(bytes.data() + 6), 0xC0FFEE01u);
    InputRecord out;
    std::string error;
    ASSERT_TRUE(Parse_Input_Record(bytes.data(), bytes.size(), &out, &error)) << error;
    EXPECT_EQ(out.seed, in.seed);
    EXPECT_EQ(out.localTeam, in.localTeam);
    EXPECT_EQ(out.map, in.map);
    EXPECT_EQ(out.orders, in.orders);
    // Stops the test on a wrong count, since the loop indexes both tick lists up to 2.
    ASSERT_EQ(out.ticks.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const InputTick& a = in.ticks[k];
        const InputTick& b = out.ticks[k];
        EXPECT_EQ(b.tick, a.tick);
        EXPECT_EQ(b.clock, a.clock);
        EXPECT_EQ(b.pointerX, a.pointerX);
        EXPECT_EQ(b.pointerY, a.pointerY);
        EXPECT_EQ(b.buttons, a.buttons);
        EXPECT_EQ(b.cursorShown, a.cursorShown);
        EXPECT_EQ(b.modifiers, a.modifiers);
        EXPECT_EQ(b.viewLeft, a.viewLeft);
        EXPECT_EQ(b.viewTop, a.viewTop);
        ASSERT_EQ(b.commands.size(), a.commands.size());
        for (std::size_t c = 0; c < a.commands.size(); ++c)
            EXPECT_TRUE(Same(b.commands[c], a.commands[c])) << "tick " << k << " command " << c;
    }
    // Writing the parsed record again also covers what the field checks above don't name, and
    // shows that parsing loses nothing the writer needs.
    EXPECT_EQ(Input_Record_File(out).data(), bytes);
}

// Offsets in the sample's image.
constexpr std::size_t NAME_SIZE_AT = 11;
// 11 for the length's position, 2 for the length and 8 for the name give 21.
constexpr std::size_t TICK_COUNT_AT = 21;
// Tick count, order count and the four order bytes follow each other: 21 + 4 + 4 + 4 = 33.
constexpr std::size_t FIRST_TICK_AT = 33;
constexpr std::size_t SECOND_TICK_AT = FIRST_TICK_AT + 23;
// The command count is the last two of a tick's 23 bytes; the commands start right behind it.
constexpr std::size_t COUNT_IN_TICK = 21;
constexpr std::size_t FIRST_COMMAND_AT = SECOND_TICK_AT + 23;

TEST(InputRecord, DamagedRecordsAreRefusedWithTheirReason) {
    const std::vector<u8> good = Input_Record_File(Sample_Record()).data();
    // Checks the offsets against known values before anything is patched. If the layout moves, the
    // test stops here instead of damaging the wrong field and being refused for another reason.
    ASSERT_EQ(good[NAME_SIZE_AT], 8);
    ASSERT_EQ(Peek_U32(good.data() + TICK_COUNT_AT), 2u);
    ASSERT_EQ(Peek_U32(good.data() + FIRST_TICK_AT), 1u);
    ASSERT_EQ(Peek_U32(good.data() + SECOND_TICK_AT), 2u);
    ASSERT_EQ(Peek_U32(good.data() + FIRST_COMMAND_AT), static_cast<u32>(UC_LEFT_DOWN));
    struct Case {
        const char* what;
        std::function<void(std::vector<u8>&)> damage;
        const char* reason;
    };
    // Overwrites four bytes in place, so the size stays the same; 0xFFFFFFFF is stored as -1.
    auto put = [](std::size_t at, u32 v) {
        return [at, v](std::vector<u8>& b) { Poke_I32(b.data() + at, static_cast<i32>(v)); };
    };
    auto put16 = [](std::size_t at, u16 v) {
        return [at, v](std::vector<u8>& b) { Poke_U16(b.data() + at, v); };
    };
    auto cut = [](std::size_t size) { return [size](std::vector<u8>& b) { b.resize(size); }; };
    // Each entry breaks one thing, and its reason tells which check must catch it. Cutting at 56 +
    // 10 = 66 leaves 33 bytes behind the header, less than the 46 two bare ticks need, so the tick
    // count is refused before any tick is cut short.
    const Case cases[] = {
        {"empty", cut(0), "not an input record"},
        {"wrong magic", [](std::vector<u8>& b) { b[3] = 'X'; }, "not an input record"},
        {"a later version", put16(4, 5), "input record version 5"},
        // The game's records from before its window's messages, and from
        // before whether its sound output opened, were kept.
        {"the game's version 2", put16(4, 2), "input record version 2"},
        {"the game's version 3", put16(4, 3), "input record version 3"},
        {"header cut in the seed", cut(8), "the header is cut short"},
        {"no map name", put16(NAME_SIZE_AT, 0), "a map name of 0 bytes"},
        {"a name past the end", put16(NAME_SIZE_AT, 255), "the header is cut short"},
        {"a zero in the name", [](std::vector<u8>& b) { b[15] = 0; }, "zero byte"},
        {"orders past the end", put(TICK_COUNT_AT + 4, 1u << 30), "the header is cut short"},
        {"more ticks than bytes", put(TICK_COUNT_AT, 0x10000000), "more than the record holds"},
        {"one tick fewer", put(TICK_COUNT_AT, 1), "bytes after the last tick"},
        {"a tick 0", put(FIRST_TICK_AT, 0), "tick 0 is before the first"},
        {"a tick skipped", put(SECOND_TICK_AT, 3), "tick 3 does not follow tick 1"},
        {"a tick again", put(SECOND_TICK_AT, 1), "tick 1 does not follow tick 1"},
        {"a tick back", put(FIRST_TICK_AT, 5), "tick 2 does not follow tick 5"},
        {"more commands than the ring", put16(SECOND_TICK_AT + COUNT_IN_TICK, 256),
         "256 commands, more than the ring holds"},
        {"a command past the end", put16(SECOND_TICK_AT + COUNT_IN_TICK, 5), "cut short"},
        {"command code 0", put(FIRST_COMMAND_AT, 0), "command code 0 is no user command"},
        {"command code 118", put(FIRST_COMMAND_AT + USER_CMD_SIZE, 118),
         "command code 118 is no user command"},
        {"view position 3", put(FIRST_COMMAND_AT + 3 * USER_CMD_SIZE + 15, 3),
         "command 67 with parameter 3, which no input gives"},
        {"view position -1", put(FIRST_COMMAND_AT + 3 * USER_CMD_SIZE + 15, 0xFFFFFFFF),
         "command 67 with parameter -1"},
        {"a negative code", put(FIRST_COMMAND_AT, 0xFFFFFFFF), "command code -1"},
        {"body cut in a command", cut(good.size() - 1), "cut short"},
        {"body cut in a tick", cut(SECOND_TICK_AT + 10), "2 ticks, more than the record holds"},
        {"a byte too many", [](std::vector<u8>& b) { b.push_back(0); }, "1 bytes after"},
    };
    for (const Case& c : cases) {
        std::vector<u8> bytes = good;
        c.damage(bytes);
        InputRecord out;
        // A marker that a parser filling the output before it has accepted the whole record would
        // overwrite.
        out.map = "kept";
        std::string error;
        EXPECT_FALSE(Parse_Input_Record(bytes.data(), bytes.size(), &out, &error)) << c.what;
        // Looks for the reason as a part of the message, so the table may hold just the telling
        // words.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(out.map, "kept") << c.what << ": a refused record leaves nothing";
    }
}

TEST(InputRecord, AMissingFileIsRefusedByItsPath) {
    InputRecord out;
    std::string error;
    EXPECT_FALSE(Load_Input_Record("/nonexistent/r.rec", &out, &error));
    EXPECT_NE(error.find("cannot open the input record /nonexistent/r.rec"), std::string::npos)
        << error;
}

}  // namespace
