// The game's record (the input record's version 4) and the key script:
// written and read back byte for byte, damaged events and scripts refused
// with their reason, and nothing kept of a refused one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tools/formats/input_record.h"
#include "tools/formats/key_script.h"
#include "tools/formats/sim_orders_writer.h"

namespace {

// Builds one run of equal answers, leaving the fields it isn't given at PlayEvent's own defaults.
// What value means depends on the kind: the reading for PLAY_CLOCK, the held flag for
// PLAY_KEY_DOWN. The count defaults to 1 because a clock run of 0 is refused, as the damaged cases
// below show.
PlayEvent Play_Event_Of(u8 kind, u32 value = 0, u32 count = 1) {
    PlayEvent e;
    e.kind = kind;
    e.value = value;
    e.count = count;
    return e;
}

// One event of every kind, values at their fields' limits.
InputRecord Every_Event_Kind() {
    InputRecord r;
    r.version = PLAY_RECORD_VERSION;
    PlayEvent screen = Play_Event_Of(PLAY_SCREEN);
    screen.screen = PLAY_MAX_SCREEN;
    PlayEvent digest = Play_Event_Of(PLAY_DIGEST);
    digest.tick = 17955;
    digest.digest = 0xFEDCBA9876543210ull;
    // The key asked about goes in question and the answer in value, so this is seven looks in a
    // row that each found the key at the highest scan code held.
    PlayEvent held = Play_Event_Of(PLAY_KEY_DOWN, 1, 7);
    held.question = PLAY_MAX_SCAN_CODE;
    PlayEvent read = Play_Event_Of(PLAY_KEY_READ, 0xFFFF, 1);
    read.extra = 0x120;
    PlayEvent peek = Play_Event_Of(PLAY_KEY_PEEK, 28, 2);
    peek.extra = 0x1FF;
    // A pop that found no command still records the pointer, buttons and cursor flag. The negative
    // x shows that the pointer is written signed, and the count is the largest a u32 run can hold.
    PlayEvent none = Play_Event_Of(PLAY_POP, 0, 0xFFFFFFFF);
    none.pointerX = -3;
    none.pointerY = 599;
    none.buttons = 3;
    none.cursorShown = 1;
    // The other side of the pop's flag: with popped at 1 the event also carries a command, whose
    // own mouse position and cursor flag are separate from the pointer fields above.
    PlayEvent popped = Play_Event_Of(PLAY_POP);
    popped.popped = 1;
    popped.command.code = UC_ANY_KEY;
    popped.command.cursorShown = 1;
    popped.command.mouseX = 400;
    popped.command.mouseY = -1;
    popped.command.keyCode = 59;
    popped.command.modifiers = 0x20;
    // A message with parameters that fill their 64 bits, and a look that
    // found none.
    PlayEvent message = Play_Event_Of(PLAY_MESSAGE, 1, 2);
    message.question = 0x0102;
    message.extra = 1;
    message.wParam = 0x8000000000000020ull;
    message.lParam = -2;
    // Pops, messages and sound outputs are listed twice, once with their flag at 0 and once at 1,
    // so both forms of each go through the writer and the reader.
    r.events = {screen,
                digest,
                Play_Event_Of(PLAY_CLOCK, 0xFFFFFFF0, 300),
                held,
                Play_Event_Of(PLAY_KEY_INPUT, 1, 4),
                read,
                peek,
                Play_Event_Of(PLAY_MODIFIERS, 0x41, 9),
                none,
                popped,
                message,
                Play_Event_Of(PLAY_MESSAGE, 0, 40),
                Play_Event_Of(PLAY_SOUND_OUTPUT, 0, 1),
                Play_Event_Of(PLAY_SOUND_OUTPUT, 1, 3)};
    return r;
}

// Checks the round trip in two ways: each parsed event against its source, then the bytes of the
// parsed record written out again. A new event kind needs an entry in Every_Event_Kind to be
// covered here.
TEST(PlayRecord, EveryEventKindIsWrittenAndReadBackByteForByte) {
    const InputRecord record = Every_Event_Kind();
    const std::vector<u8> bytes = Input_Record_File(record).data();
    InputRecord back;
    std::string error;
    ASSERT_TRUE(Parse_Input_Record(bytes.data(), bytes.size(), &back, &error)) << error;
    EXPECT_EQ(back.version, PLAY_RECORD_VERSION);
    EXPECT_TRUE(back.map.empty()) << "the game's record needs no map";
    // Must stop the test when the sizes differ, because the loop below indexes both lists with the
    // same k.
    ASSERT_EQ(back.events.size(), record.events.size());
    for (std::size_t k = 0; k < record.events.size(); ++k) {
        EXPECT_TRUE(Same_Play_Answer(back.events[k], record.events[k])) << "event " << k;
        EXPECT_EQ(back.events[k].count, record.events[k].count) << "event " << k;
    }
    // Writing the parsed record again also catches a field that the comparisons above do not look
    // at, as long as it reaches the file.
    EXPECT_EQ(Input_Record_File(back).data(), bytes);
    // The same record as torv-sim's version 1 keeps no events.
    InputRecord sim = record;
    // back still holds the events of the first parse at this point, so finding it empty afterwards
    // shows that the parser clears old events as well as adding none.
    sim.version = INPUT_RECORD_VERSION;
    sim.map = "DEMO.MAP";
    // The writer's result is a temporary that lives until the whole call has ended, so the pointer
    // into it stays valid while the parser reads. The second call writes the same record again
    // just for its size.
    ASSERT_TRUE(Parse_Input_Record(Input_Record_File(sim).data().data(),
                                   Input_Record_File(sim).size(), &back, &error))
        << error;
    EXPECT_TRUE(back.events.empty());
}

// A record of no ticks whose events are the bytes given (count events).
std::vector<u8> Play_Events_Image(u32 count, const std::vector<u8>& events) {
    // Starts from a whole record without events, so everything ahead of the event count is valid
    // and a refusal can come from nothing but the count or the event bytes.
    ByteWriter w = Input_Record_File(InputRecord{PLAY_RECORD_VERSION});
    std::vector<u8> bytes = w.data();
    // With no events the file ends in its u32 event count, so dropping 4 bytes removes exactly
    // that. This breaks if the format ever puts anything after the events.
    bytes.resize(bytes.size() - 4);
    ByteWriter tail;
    // The count is written as given and not checked against the bytes, which lets a case claim
    // 1000 events over the 5 bytes of a single one.
    tail.u32(count).bytes(events.data(), events.size());
    bytes.insert(bytes.end(), tail.data().begin(), tail.data().end());
    return bytes;
}

// Hands fill a fresh writer and returns what it wrote, so that a case can spell out an event field
// by field, including values that the record's own writer would not be given.
std::vector<u8> Event_Bytes(const std::function<void(ByteWriter&)>& fill) {
    ByteWriter w;
    fill(w);
    return w.data();
}

// Each case damages one thing and names a part of the expected message. The events are laid out by
// hand as the kind byte, the kind's fields and, except for screens and digests, a u32 run count,
// so a change to the layout has to be made here too.
TEST(PlayRecord, DamagedEventsAreRefusedWithTheirReason) {
    std::vector<u8> noCount = Input_Record_File(InputRecord{PLAY_RECORD_VERSION}).data();
    // Ends the file right where the event count should begin, which must be told apart from a
    // count of 0.
    noCount.resize(noCount.size() - 4);
    const struct {
        const char* what;
        std::vector<u8> bytes;
        const char* reason;
    } cases[] = {
        {"kind 0", Play_Events_Image(1, Event_Bytes([](ByteWriter& w) { w.u8(0).u32(1); })),
         "event 0: event kind 0 is unknown"},
        {"kind 12", Play_Events_Image(1, Event_Bytes([](ByteWriter& w) { w.u8(12).u32(1); })),
         "event kind 12 is unknown"},
        {"sound output flag 2", Play_Events_Image(1, Event_Bytes([](ByteWriter& w) {
                                                      w.u8(PLAY_SOUND_OUTPUT).u8(2).u32(1);
                                                  })),
         "the sound output's flag is 2"},
        {"message flag 2",
         Play_Events_Image(1, Event_Bytes([](ByteWriter& w) { w.u8(PLAY_MESSAGE).u8(2).u32(1); })),
         "the message flag is 2"},
        {"window flag 2", Play_Events_Image(1, Event_Bytes([](ByteWriter& w) {
                                                // Order of a found message's first fields: the found
                                                // flag, a u32, then the window flag. The first flag
                                                // has to be 1 here, or the reader would not get as
                                                // far as the window flag.
                                                w.u8(PLAY_MESSAGE).u8(1).u32(7).u8(2).u32(1);
                                            })),
         "the message's window flag is 2"},
        {"a message cut short", Play_Events_Image(1, Event_Bytes([](ByteWriter& w) {
                                                      // Every flag is valid, but the 4 bytes left cannot
                                                      // hold the rest of the message, whose wParam alone
                                                      // fills 64 bits.
                                                      w.u8(PLAY_MESSAGE).u8(1).u32(7).u8(1).u32(0);
                                                  })),
         "event 0: the event is cut short"},
        {"a run of none",
         Play_Events_Image(1, Event_Bytes([](ByteWriter& w) { w.u8(PLAY_CLOCK).u32(5).u32(0); })),
         "a run of no clock reading"},
        {"screen -1",
         Play_Events_Image(1, Event_Bytes([](ByteWriter& w) { w.u8(PLAY_SCREEN).i32(-1); })),
         "screen -1 is no screen"},
        {"screen 65536",
         Play_Events_Image(1, Event_Bytes([](ByteWriter& w) { w.u8(PLAY_SCREEN).i32(65536); })),
         "screen 65536 is no screen"},
        {"scan code 256", Play_Events_Image(1, Event_Bytes([](ByteWriter& w) {
                                                w.u8(PLAY_KEY_DOWN).i32(256).u8(0).u32(1);
                                            })),
         "scan code 256 is no key"},
        {"held 2", Play_Events_Image(1, Event_Bytes([](ByteWriter& w) {
                                         w.u8(PLAY_KEY_DOWN).i32(1).u8(2).u32(1);
                                     })),
         "not 0 or 1"},
        {"waiting 2", Play_Events_Image(1, Event_Bytes([](ByteWriter& w) {
                                            w.u8(PLAY_KEY_INPUT).u8(2).u32(1);
                                        })),
         "not 0 or 1"},
        {"cursor shown 2",
         Play_Events_Image(1, Event_Bytes([](ByteWriter& w) {
                               // A pop's head is the pointer as two i16, the buttons as u16, the
                               // cursor flag and then the popped flag. The 2 sits in the cursor
                               // flag, and the popped flag stays valid.
                               w.u8(PLAY_POP).i16(0).i16(0).u16(0).u8(2).u8(0).u32(1);
                           })),
         "the cursor's shown flag"},
        {"no user command",
         Play_Events_Image(
             1, Event_Bytes([](ByteWriter& w) {
                 // The zeros stand where the rest of the command goes, so that the expected
                 // refusal is about the code and not about missing bytes.
                 w.u8(PLAY_POP).i16(0).i16(0).u16(0).u8(1).u8(1).i32(118).zeros(15).u32(1);
             })),
         "command code 118 is no user command"},
        {"a command cut short",
         Play_Events_Image(1, Event_Bytes([](ByteWriter& w) {
                               // The opposite case: a valid command code with nothing behind it.
                               w.u8(PLAY_POP).i16(0).i16(0).u16(0).u8(1).u8(1).i32(UC_ANY_KEY);
                           })),
         "cut short"},
        {"a digest cut short",
         Play_Events_Image(1, Event_Bytes([](ByteWriter& w) { w.u8(PLAY_DIGEST).u32(1).u32(2); })),
         "event 0: the event is cut short"},
        {"more events than bytes",
         Play_Events_Image(1000, Event_Bytes([](ByteWriter& w) { w.u8(PLAY_SCREEN).i32(1); })),
         "1000 events, more than the record holds"},
        {"a byte too many",
         Play_Events_Image(1, Event_Bytes([](ByteWriter& w) { w.u8(PLAY_SCREEN).i32(1).u8(0); })),
         "1 bytes after the last event"},
        {"no event count", noCount, "the event count is cut short"},
    };
    // The map is filled in beforehand, so a parser that wrote to its output before finding the
    // damage would show up as a lost "kept". The reason is searched for as a part of the message,
    // since some cases leave out the "event 0: " in front.
    for (const auto& c : cases) {
        InputRecord out;
        out.map = "kept";
        std::string error;
        EXPECT_FALSE(Parse_Input_Record(c.bytes.data(), c.bytes.size(), &out, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(out.map, "kept") << c.what << ": a refused record leaves nothing";
    }
}

// An order with values at or near the ends of their fields, such as x and y at the limits of 16
// signed bits. Team 8 is accepted in the round trip, while badTeam's 9 is refused. The tick is the
// caller's, because the parser checks ticks across steps.
Cmd Script_Order_At(i32 tick) {
    Cmd c{};
    c.delivery = CMD_APPEND;
    c.executeTick = tick;
    c.code = 0x1234;
    c.team = 8;
    c.unit = 16383;
    c.param1 = -1;
    c.param2 = 0x7FFFFFFF;
    c.param3 = 3;
    c.x = -32768;
    c.y = 32767;
    c.z = 5;
    return c;
}

TEST(KeyScript, StepsAreWrittenAndReadBackAndBadScriptsRefused) {
    // The list itself has to obey the script's rules: at most one desync, repeats on keys and
    // clicks alone, and order ticks that never go down. Both orders are at tick 7, which shows
    // that equal ticks are allowed, even with a desync between them.
    const std::vector<KeyScriptStep> steps = {
        Script_Key(1, 0x3D, 300),
        Script_Key(KEY_SCRIPT_NO_SCREEN, 0x28, 0),
        Script_Click(37, 0, KEY_SCRIPT_MAX_POINT, 65535),
        Script_Key(KEY_SCRIPT_MAX_SCREEN, 0x29, 1),
        Script_Control(37, 0xFFFF, 3, 10),
        Script_Entry(37, 2, 0),
        Script_Repeat(Script_Key(20, 0x28, 500)),
        Script_Order(Script_Order_At(7)),
        Script_Desync(0xFFFFFFFF),
        Script_Order(Script_Order_At(7)),
        Script_Repeat(Script_Control(70, 3, 0, 0)),
        Script_Close(KEY_SCRIPT_NO_SCREEN, 2000),
    };
    const std::vector<u8> good = Key_Script_File(steps).data();
    std::vector<KeyScriptStep> back;
    std::string error;
    ASSERT_TRUE(Parse_Key_Script(good.data(), good.size(), &back, &error)) << error;
    ASSERT_EQ(back.size(), steps.size());
    for (std::size_t k = 0; k < steps.size(); ++k) {
        EXPECT_EQ(back[k].screen, steps[k].screen);
        EXPECT_EQ(back[k].action, steps[k].action);
        EXPECT_EQ(back[k].key, steps[k].key);
        EXPECT_EQ(back[k].x, steps[k].x);
        EXPECT_EQ(back[k].y, steps[k].y);
        EXPECT_EQ(back[k].waitMs, steps[k].waitMs);
        EXPECT_EQ(back[k].tick, steps[k].tick);
        // The order is compared for every step, so a step of another kind must come back with the
        // same order fields it was built with.
        const Cmd &a = back[k].order, &b = steps[k].order;
        EXPECT_TRUE(a.delivery == b.delivery && a.executeTick == b.executeTick &&
                    a.code == b.code && a.team == b.team && a.unit == b.unit &&
                    a.param1 == b.param1 && a.param2 == b.param2 && a.param3 == b.param3 &&
                    a.x == b.x && a.y == b.y && a.z == b.z)
            << k;
    }
    EXPECT_EQ(Key_Script_File(back).data(), good);
    // An order step holds the orders file's own record.
    EXPECT_EQ(std::vector<u8>(good.begin() + 8 + 8 * 13, good.begin() + 8 + 8 * 13 + 32),
              Sim_Orders_File({Script_Order_At(7)}).data());

    // Puts a valid key step first, so the step under test is number 1 and the message must name
    // the right step, not just the first.
    auto script = [](const KeyScriptStep& s) {
        return Key_Script_File({Script_Key(1, 0x28, 0), s}).data();
    };
    // From here each bad step starts as a valid one from its helper and has one field changed
    // afterwards, so that a single rule is broken at a time.
    KeyScriptStep keyAt = Script_Key(1, 0x28, 0);
    keyAt.y = 5;
    KeyScriptStep clickKey = Script_Click(1, 5, 5, 0);
    clickKey.key = 0x28;
    KeyScriptStep action = Script_Key(1, 0x28, 0);
    action.action = 7;
    KeyScriptStep orderOnScreen = Script_Order(Script_Order_At(1));
    orderOnScreen.screen = 20;
    KeyScriptStep desyncWait = Script_Desync(5);
    desyncWait.waitMs = 1;
    KeyScriptStep closeKey = Script_Close(1, 0);
    closeKey.key = 0x28;
    Cmd badTeam = Script_Order_At(3);
    badTeam.team = 9;
    // For the rules that compare one step with an earlier one: a second desync, and an order whose
    // tick is below the previous order's.
    auto twoSteps = [](const KeyScriptStep& a, const KeyScriptStep& b) {
        return Key_Script_File({a, b}).data();
    };
    // A version 1 file: its steps as they were, none of the later kinds.
    const std::vector<u8> first = [] {
        std::vector<u8> v =
            Key_Script_File({Script_Key(1, 0x28, 0), Script_Click(2, 3, 4, 5)}).data();
        // The version number starts at byte 4, behind the magic. Key and click steps are laid out
        // alike in both versions, so changing this byte is enough to make a version 1 file.
        v[4] = 1;
        return v;
    }();
    std::vector<u8> firstRepeat = first;
    // Reaches the action of the second step: 8 bytes of header, 13 of the first step and 4 of the
    // second one's screen, so byte 25. A click with the repeat bit set reads as 129, which version
    // 1 does not know.
    firstRepeat[8 + 13 + 4] |= SCRIPT_REPEAT;
    std::vector<KeyScriptStep> old;
    ASSERT_TRUE(Parse_Key_Script(first.data(), first.size(), &old, &error)) << error;
    ASSERT_EQ(old.size(), 2u);
    EXPECT_EQ(old[1].action, SCRIPT_CLICK);
    EXPECT_EQ(old[1].waitMs, 5);
    std::vector<u8> orderCut = script(Script_Order(Script_Order_At(1)));
    // An order's record follows its step head, so the last byte of this file belongs to the record
    // and the head itself stays whole. The desync below loses a byte of its tick in the same way.
    orderCut.pop_back();
    std::vector<u8> desyncCut = script(Script_Desync(1));
    desyncCut.pop_back();
    std::vector<u8> trailing = good;
    trailing.push_back(0);
    KeyScriptStep controlAt = Script_Control(1, 9, 0, 0);
    controlAt.y = 1;
    KeyScriptStep entryAt = Script_Entry(1, 0, 0);
    entryAt.x = 1;
    std::vector<u8> magic = good;
    magic[0] = 'X';
    std::vector<u8> version = good;
    // One past the newest version the parser reads; version0 below tries the other end of the
    // range.
    version[4] = 3;
    std::vector<u8> version0 = good;
    version0[4] = 0;
    std::vector<u8> cut = good;
    // The last step is a close with nothing after its 13 bytes, so one byte less leaves the 12
    // that the message for step 11 reports.
    cut.pop_back();
    const struct {
        const char* what;
        std::vector<u8> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a key script"},
        {"wrong magic", magic, "not a key script"},
        {"a later version", version, "key script version 3 (this program reads versions 1 to 2)"},
        {"version 0", version0, "key script version 0"},
        {"a step cut short", cut, "step 11: cut short (12 steps, 12 bytes left"},
        {"bytes past the steps", trailing, "1 bytes after the last step"},
        {"screen -2", script(Script_Key(-2, 0x28, 0)), "step 1: screen -2 is no screen"},
        {"screen 65536", script(Script_Key(65536, 0x28, 0)), "step 1: screen 65536"},
        {"key 0", script(Script_Key(1, 0, 0)), "key 0 is no keyboard key"},
        {"a key the keyboard lacks", script(Script_Key(1, 0xFFFF, 0)),
         "key 65535 is no keyboard key"},
        {"a key with a point", script(keyAt), "a key step with a point"},
        {"a click with a key", script(clickKey), "a click with a key"},
        {"a click off screens", script(Script_Click(1, 4096, 0, 0)), "the point 4096, 0 is off"},
        {"an unknown action", script(action), "action 7 is unknown in version 2"},
        {"a repeat in version 1", firstRepeat, "step 1: action 129 is unknown in version 1"},
        {"a repeating order", script(Script_Repeat(Script_Order(Script_Order_At(1)))),
         "only a key or a click repeats"},
        {"a repeating close", script(Script_Repeat(Script_Close(1, 0))),
         "only a key or a click repeats"},
        {"an order on a screen", script(orderOnScreen), "an order step with a screen"},
        {"a desync with a wait", script(desyncWait), "a desync step with a screen"},
        {"a close with a key", script(closeKey), "a close request with a key"},
        {"an order cut short", orderCut, "step 1: its order record is cut short"},
        {"a desync cut short", desyncCut, "step 1: its tick is cut short"},
        {"a desync at tick 0", script(Script_Desync(0)), "a desync before the first tick"},
        {"two desyncs", twoSteps(Script_Desync(3), Script_Desync(4)), "step 1: a second desync"},
        {"an order's ticks going down",
         twoSteps(Script_Order(Script_Order_At(5)), Script_Order(Script_Order_At(4))),
         "step 1: tick 4 comes after tick 5"},
        {"an order of no team", script(Script_Order(badTeam)), "step 1: team 9 is not a team"},
        {"a control's click with a point", script(controlAt), "a control's click with a point"},
        {"an entry's click with a point", script(entryAt), "an entry's click with a point"},
    };
    // out begins as a copy of the twelve good steps. Its size must not change, even where the
    // parser has already accepted step 0 before it meets the bad one.
    for (const auto& c : cases) {
        std::vector<KeyScriptStep> out = steps;
        EXPECT_FALSE(Parse_Key_Script(c.bytes.data(), c.bytes.size(), &out, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(out.size(), steps.size()) << c.what << ": a refused script leaves nothing";
    }
}

}  // namespace
