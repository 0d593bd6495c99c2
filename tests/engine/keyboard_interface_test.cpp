/*
 * Tests the keyboard at two levels. The Keyboard fixture drives an HVKeyboard without a thread, so
 * injected records take effect when a call reads them, and several can fall into one read.
 * KeyboardThreads goes through the Keyboard_ functions and the global Keyboard_Device, whose input
 * thread handles the records; there Key injects one record and waits until it is handled, so
 * counters can be checked straight after it. Tests directly on InputTest cover failed creation and
 * calls made with no keyboard. Registered functions count their calls in globals, which are set
 * back to zero before use.
 */
#include <atomic>
#include <thread>

#include "engine/input/key_char_table.h"
#include "tests/engine/input_fixture.h"

namespace {

constexpr u8 KEY_A = 0x1E, KEY_B = 0x30, KEY_C = 0x2E, KEY_ESC = 0x01, KEY_LSHIFT = 0x2A,
             KEY_RSHIFT = 0x36, KEY_LCTRL = 0x1D, KEY_RCTRL = 0x9D, KEY_UP = 0xC8;

// A keyboard without an input thread: records are processed when read.
class Keyboard : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        keyboard = new HVKeyboard(16);
        ASSERT_NE(keyboard, nullptr);
        ASSERT_EQ(keyboard->Create(nullptr, nullptr, 0), 1);
        ASSERT_FALSE(keyboard->Has_Thread());
    }
    void TearDown() override {
        // The base class noted the number of used blocks before the keyboard was made, so the
        // keyboard must go before the base compares that number and closes the heap.
        delete keyboard;
        InputTest::TearDown();
    }
    // Feeds the records, then lets a read process them.
    void Process(std::initializer_list<std::pair<u8, bool>> keys) {
        // All records are queued before the single read, so a press and its release can reach the
        // keyboard together.
        for (auto [key, down] : keys) Platform_Input_Inject_Key(key, down);
        keyboard->Process_Buffered_Data();
    }
    HVKeyboard* keyboard = nullptr;
};

}  // namespace

TEST_F(Keyboard, ScanCodesGiveTheirCharacterInBothShiftStates) {
    // A key without a character gives 0, and Escape has one only without Shift. The slash at 0x35
    // turns into a question mark, while the one at 0xB5 stays a slash.
    struct Case {
        u8 scanCode;
        u32 plain, shifted;
    } cases[] = {{KEY_A, 'a', 'A'},
                 {KEY_ESC, 27, 0},
                 {0x02, '1', '!'},
                 {0x0B, '0', ')'},
                 {0x28, '\'', '"'},
                 {0x29, '`', '~'},
                 {0x35, '/', '?'},
                 {0x39, ' ', ' '},
                 {0x1C, 13, 13},
                 {0x0E, 8, 8},
                 {0x4E, '+', '+'},
                 {0xB5, '/', '/'},
                 {KEY_UP, 0xFF48, 0xFF48},
                 {0xD2, 0x0200, 0x0200},
                 {0x3B, 0, 0},
                 {0, 0, 0},
                 {0xFF, 0, 0}};
    for (u8 shift : {KEY_LSHIFT, KEY_RSHIFT}) {
        for (const Case& c : cases) EXPECT_EQ(keyboard->Scan_To_Char(c.scanCode), c.plain);
        Process({{shift, true}});
        for (const Case& c : cases)
            EXPECT_EQ(keyboard->Scan_To_Char(c.scanCode), c.shifted) << int(c.scanCode);
        Process({{shift, false}});
    }
}

TEST_F(Keyboard, EveryRowOfTheCharacterTableIsFound) {
    for (const KeyCharRow& row : KeyCharTable)
        EXPECT_EQ(keyboard->Scan_To_Char(row.scanCode), row.plain) << int(row.scanCode);
    // Cut to a byte, 0x11E would be KEY_A, so the full value must be looked up and not found.
    EXPECT_EQ(keyboard->Scan_To_Char(0x100 + KEY_A), 0u);
}

TEST_F(Keyboard, ModifierFlagsFollowTheHeldKeys) {
    struct Case {
        u8 key;
        u16 flag;
    } cases[] = {{0x36, 0x001}, {0x2A, 0x002}, {0x9D, 0x004}, {0x1D, 0x008}, {0xB8, 0x010},
                 {0x38, 0x020}, {0x3A, 0x040}, {0x29, 0x080}, {0x46, 0x100}};
    u16 expected = 0;
    for (const Case& c : cases) {
        Process({{c.key, true}});
        // The keys stay held, so the flags add up from 0x001 over 0x003 to 0x1FF after the ninth
        // key; the last flag, 0x100, no longer fits in a byte.
        expected |= c.flag;
        EXPECT_EQ(keyboard->Get_Modifiers(), expected);
    }
    Process({{0x3A, false}});  // Caps Lock counts while held, not by its toggle
    EXPECT_EQ(keyboard->Get_Modifiers(), expected & ~0x040);
}

int g_tapA = 0, g_heldB = 0, g_anyTap = 0;

// A tap whose press and release come in one read fires its plain key and
// the any-key function once; a key held through that read fires once too.
TEST_F(Keyboard, AKeyPressedAndReleasedInOneReadStillFiresOnce) {
    g_tapA = g_heldB = g_anyTap = 0;
    keyboard->RegisterFunction(0, KEY_A, [] { ++g_tapA; });
    keyboard->RegisterFunction(0, KEY_B, [] { ++g_heldB; });
    keyboard->RegisterFunction(KEY_MASK_ANY, 0, [] { ++g_anyTap; });
    Process({{KEY_A, true}, {KEY_A, false}});
    EXPECT_EQ(g_tapA, 1);
    EXPECT_EQ(g_anyTap, 1);
    EXPECT_EQ(keyboard->Key_State(KEY_A), 0);
    Process({{KEY_B, true}, {KEY_A, true}, {KEY_A, false}});
    EXPECT_EQ(g_tapA, 2);
    EXPECT_EQ(g_heldB, 1);
    EXPECT_EQ(keyboard->Key_State(KEY_B), 0x80);
    Process({{KEY_B, false}});
    EXPECT_EQ(g_heldB, 1);
    // A release without its press in the read fires nothing.
    Process({{KEY_A, true}});
    Process({{KEY_A, false}});
    EXPECT_EQ(g_tapA, 3);
}

TEST_F(Keyboard, PeekLeavesTheKeyAndReadConsumesIt) {
    // No Process call follows: with no thread, Peek_Key itself has to fetch the waiting record.
    Platform_Input_Inject_Key(KEY_A, true);
    u16 scanCode = 0;
    EXPECT_EQ(keyboard->Peek_Key(&scanCode), u32('a'));
    EXPECT_EQ(scanCode, KEY_A);
    EXPECT_EQ(keyboard->Peek_Key(&scanCode), u32('a'));
    EXPECT_EQ(scanCode, KEY_A);
    EXPECT_EQ(keyboard->Read_Key(&scanCode), u32('a'));
    EXPECT_EQ(keyboard->Peek_Key(&scanCode), 0u);
    EXPECT_EQ(scanCode, 0);
    // A release is not a key.
    Platform_Input_Inject_Key(KEY_A, false);
    EXPECT_EQ(keyboard->Read_Key(&scanCode), 0u);
}

TEST_F(Keyboard, UnreadKeyCountsAsInputWithNoRecordWaiting) {
    EXPECT_EQ(keyboard->Is_Idle(), 1);
    Platform_Input_Inject_Key(KEY_B, true);
    EXPECT_EQ(keyboard->Is_Idle(), 0);  // a record waits
    keyboard->Process_Buffered_Data();
    EXPECT_EQ(keyboard->Is_Idle(), 0);  // none waits, but b is unread
    keyboard->Read_Key(nullptr);
    EXPECT_EQ(keyboard->Is_Idle(), 1);
}

TEST_F(Keyboard, ImmediateReadTakesTheStatesAfreshAndForgetsTheLastKey) {
    Process({{KEY_A, true}, {KEY_LCTRL, true}});
    keyboard->Deactivate();
    Platform_Input_Inject_Key(KEY_LCTRL, false);  // released while the focus was away
    Platform_Input_Inject_Key(KEY_C, true);
    keyboard->Activate();
    keyboard->Read_State();
    EXPECT_EQ(keyboard->Peek_Key(nullptr), 0u);
    // Key a was down before and never released, and c went down while the keyboard was inactive.
    // Both show as down because the states come from the device as it is now, not from records,
    // and neither becomes an unread key.
    EXPECT_EQ(keyboard->Key_State(KEY_A), 0x80);
    EXPECT_EQ(keyboard->Key_State(KEY_C), 0x80);
    EXPECT_EQ(keyboard->Key_State(KEY_LCTRL), 0);
    EXPECT_EQ(keyboard->Get_Modifiers(), 0);
}

TEST_F(Keyboard, LostDeviceIsAcquiredAgainByTheNextRead) {
    Platform_Input_Lose(GUID_SysKeyboard);
    EXPECT_EQ(keyboard->Process_Buffered_Data(), 0);  // re-acquired, nothing read
    Platform_Input_Inject_Key(KEY_A, true);
    EXPECT_EQ(keyboard->Read_Key(nullptr), u32('a'));
    // When it cannot be acquired, the read fails and nothing arrives.
    Platform_Input_Lose(GUID_SysKeyboard);
    Platform_Input_Fail(InputCall::Acquire, DIERR_OTHERAPPHASPRIO);
    // The result is 0 here as it was for the recovered device above, so it does not tell the two
    // apart; the next read does.
    EXPECT_EQ(keyboard->Process_Buffered_Data(), 0);
    EXPECT_EQ(keyboard->Key_State(KEY_A), 0x80);
}

// Failures of the creation steps.
TEST_F(InputTest, KeyboardCreationFailuresShowTheirBox) {
    struct Case {
        InputCall call;
        const char* box;
        // What Create returns. It is 1 for SetCooperativeLevel although the keyboard does not
        // count as created, so Is_Created has to be asked as well.
        i32 result;
        bool created;
    } cases[] = {
        {InputCall::DirectInputCreate, "DirectInputCreate", 0, false},
        {InputCall::CreateDevice, "CreateDevice", 0, false},
        {InputCall::SetDataFormat, "SetDataFormat", 0, false},
        {InputCall::SetCooperativeLevel, "SetCooperativeLevel", 1, false},
        {InputCall::SetProperty, "Set buffer size(SysMouse)", 0, false},
        {InputCall::SetEventNotification, "SetEventNotification Error", 1, true},
    };
    for (const Case& c : cases) {
        Platform_Input_Reset();
        Platform_Clear_Message_Boxes();
        Platform_Input_Fail(c.call, DIERR_OUTOFMEMORY);
        auto* keyboard = new HVKeyboard(16);
        EXPECT_EQ(keyboard->Create(nullptr, nullptr, 1), c.result) << c.box;
        EXPECT_EQ(keyboard->Is_Created(), c.created) << c.box;
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
        delete keyboard;
    }
}

TEST_F(InputTest, KeyboardFunctionsDoNothingWithoutAKeyboard) {
    u16 modifiers = 7;
    EXPECT_EQ(Keyboard_Register_Function(0, KEY_A, [] {}), 0);
    EXPECT_EQ(Keyboard_Get_Modifiers(), 0);
    EXPECT_EQ(Key_Is_Down(KEY_A), 0);
    EXPECT_EQ(Keyboard_Has_Input(), 0);
    EXPECT_EQ(Keyboard_Read_Key(&modifiers), 0);
    EXPECT_EQ(Keyboard_Peek_Key(&modifiers), 0);
    EXPECT_EQ(modifiers, 7);
    Keyboard_Discard_Key();
    // Returns at once instead of waiting, as no key could ever end the wait.
    EXPECT_EQ(Keyboard_Wait_Key(), 0);
    EXPECT_EQ(Keyboard_Shutdown(), 1);
}

// The keyboard with its input thread, through the game's interface.

namespace {

// Counted on the input thread and read by the test's thread, hence atomic.
std::atomic<int> g_plainA{0}, g_ctrlA{0}, g_anyKey{0}, g_shiftCtrlB{0};

class KeyboardThreads : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        g_plainA = g_ctrlA = g_anyKey = g_shiftCtrlB = 0;
        // Creates the global Keyboard_Device with its thread, after the counters are zeroed.
        // InputTest::TearDown calls Keyboard_Shutdown, so this fixture needs no TearDown of its
        // own.
        ASSERT_EQ(Keyboard_Init(nullptr, nullptr), 1);
        ASSERT_TRUE(Keyboard_Device->Has_Thread());
    }
};

}  // namespace

TEST_F(KeyboardThreads, SecondInitKeepsTheFirstKeyboard) {
    HVKeyboard* first = Keyboard_Device;
    EXPECT_EQ(Keyboard_Init(nullptr, nullptr), 1);
    EXPECT_EQ(Keyboard_Device, first);
    EXPECT_EQ(Platform_Input_Device_Count(GUID_SysKeyboard), 1);
    Keyboard_Shutdown();
    EXPECT_EQ(Keyboard_Device, nullptr);
    EXPECT_EQ(Platform_Input_Device_Count(GUID_SysKeyboard), 0);
}

TEST_F(KeyboardThreads, PlainKeyFiresOncePerPress) {
    Keyboard_Register_Function(0, KEY_A, [] { ++g_plainA; });
    Key(KEY_A, true);
    EXPECT_EQ(g_plainA, 1);
    Key(KEY_B, true);  // a later read while a is still down
    EXPECT_EQ(g_plainA, 1);
    Key(KEY_B, false);
    Key(KEY_A, false);
    Key(KEY_A, true);
    EXPECT_EQ(g_plainA, 2);
    Key(KEY_A, false);
    Key(KEY_LCTRL, true);  // not with a modifier held
    Key(KEY_A, true);
    EXPECT_EQ(g_plainA, 2);
}

TEST_F(KeyboardThreads, CombinationFiresOnEveryReadWhileItsKeyAndExactlyItsModifiersAreDown) {
    // Unlike a plain key, a combination counts reads, not presses. The count rises at left Ctrl,
    // at b and at the release of left Shift, the three reads that find a down with left Ctrl as
    // the sole modifier.
    Keyboard_Register_Function(MOD_LEFT_CTRL, KEY_A, [] { ++g_ctrlA; });
    Key(KEY_RCTRL, true);
    Key(KEY_A, true);
    EXPECT_EQ(g_ctrlA, 0);  // right Ctrl is not left Ctrl
    Key(KEY_RCTRL, false);
    Key(KEY_LCTRL, true);  // the modifier last: fires as well
    EXPECT_EQ(g_ctrlA, 1);
    Key(KEY_B, true);
    EXPECT_EQ(g_ctrlA, 2);
    Key(KEY_LSHIFT, true);  // more modifiers than its own
    EXPECT_EQ(g_ctrlA, 2);
    Key(KEY_LSHIFT, false);
    EXPECT_EQ(g_ctrlA, 3);
    Key(KEY_A, false);
    EXPECT_EQ(g_ctrlA, 3);
}

TEST_F(KeyboardThreads, MaskIsReducedToItsLowByte) {
    // 0x10A has Scroll Lock's bit, which no registered mask keeps.
    Keyboard_Register_Function(0x100 | MOD_LEFT_CTRL | MOD_LEFT_SHIFT, KEY_B,
                               [] { ++g_shiftCtrlB; });
    // The registered mask 0x10A is reduced to 0x0A, left Ctrl and left Shift. Kept whole it would
    // also ask for Scroll Lock, which is not pressed here, and the count would stay 0.
    Key(KEY_LCTRL, true);
    Key(KEY_LSHIFT, true);
    Key(KEY_B, true);
    EXPECT_EQ(g_shiftCtrlB, 1);
    EXPECT_EQ(Keyboard_Get_Modifiers(), MOD_LEFT_CTRL | MOD_LEFT_SHIFT);
}

TEST_F(KeyboardThreads, AnyKeyFunctionFiresOnEveryReadWhileTheLastKeyIsDown) {
    Keyboard_Register_Function(KEY_MASK_ANY, 0, [] { ++g_anyKey; });
    Key(KEY_A, true);
    EXPECT_EQ(g_anyKey, 1);
    Key(KEY_B, true);
    EXPECT_EQ(g_anyKey, 2);
    Key(KEY_C, false);  // a record for a key never pressed: b is still down
    EXPECT_EQ(g_anyKey, 3);
    // Key b was the last one; a is still down but does not take its place.
    Key(KEY_B, false);
    EXPECT_EQ(g_anyKey, 3);
    Keyboard_Read_Key(nullptr);  // consumed: nothing is the last key now
    Key(KEY_A, false);
    EXPECT_EQ(g_anyKey, 3);
}

TEST_F(KeyboardThreads, InterfaceReadsKeysWithTheirModifiers) {
    Key(KEY_RSHIFT, true);
    Key(KEY_A, true);
    EXPECT_EQ(Key_Is_Down(KEY_A), 1);
    EXPECT_EQ(Key_Is_Down(KEY_B), 0);
    // Codes outside 0 to 0xFF count as not down; 0x11E must not be taken for KEY_A, which is held.
    EXPECT_EQ(Key_Is_Down(-1), 0);
    EXPECT_EQ(Key_Is_Down(0x100 + KEY_A), 0);
    EXPECT_EQ(Keyboard_Has_Input(), 1);
    u16 modifiers = 0;
    // The peek returns the scan code, while the read further down returns the character with Shift
    // applied.
    EXPECT_EQ(Keyboard_Peek_Key(&modifiers), KEY_A);
    EXPECT_EQ(modifiers, MOD_RIGHT_SHIFT);
    EXPECT_EQ(Keyboard_Peek_Key(nullptr), KEY_A);
    modifiers = 0;
    EXPECT_EQ(Keyboard_Read_Key(&modifiers), u16('A'));
    EXPECT_EQ(modifiers, MOD_RIGHT_SHIFT);
    EXPECT_EQ(Keyboard_Peek_Key(nullptr), 0);
    EXPECT_EQ(Keyboard_Has_Input(), 0);
    Key(KEY_B, true);
    Keyboard_Discard_Key();
    EXPECT_EQ(Keyboard_Has_Input(), 0);
}

TEST_F(KeyboardThreads, WaitKeySkipsAKeyReleasedBeforeItWasRead) {
    // Leaves a as an unread key that is no longer down, which the wait must drop instead of
    // returning.
    Key(KEY_A, true);
    Key(KEY_A, false);
    std::atomic<u16> got{0};
    std::thread waiter([&] { got = Keyboard_Wait_Key(); });
    // The waiter consumes the released a first; only then does b arrive.
    while (Keyboard_Peek_Key(nullptr) != 0) std::this_thread::yield();
    // Sent earlier, b would replace a as the last key, and the skip would go untested.
    Key(KEY_B, true);
    waiter.join();
    EXPECT_EQ(got, u16('b'));
}

TEST_F(KeyboardThreads, FocusLossStopsInputAndRegainingItReadsTheKeysAfresh) {
    Keyboard_Register_Function(0, KEY_A, [] { ++g_plainA; });
    Key(KEY_B, true);
    EXPECT_EQ(Keyboard_Device->Deactivate(), 1);
    EXPECT_FALSE(Keyboard_Device->Is_Active());
    Key(KEY_A, true);  // while away: no record
    EXPECT_EQ(g_plainA, 0);
    EXPECT_EQ(Key_Is_Down(KEY_A), 0);
    EXPECT_EQ(Keyboard_Device->Activate(), 1);
    EXPECT_EQ(Key_Is_Down(KEY_A), 1);
    EXPECT_EQ(Keyboard_Peek_Key(nullptr), 0);  // b is not reported again
    // Key a already counts as down since the focus came back, so its function needs a release and
    // a new press. The final count of 1 shows that regaining the focus did not fire it.
    Key(KEY_A, false);
    Key(KEY_A, true);
    EXPECT_EQ(g_plainA, 1);
}

TEST_F(InputTest, KeyboardThatFailedToCreateStaysUntilShutdown) {
    Platform_Input_Fail(InputCall::CreateDevice, DIERR_OUTOFMEMORY);
    EXPECT_EQ(Keyboard_Init(nullptr, nullptr), 0);
    ASSERT_NE(Keyboard_Device, nullptr);
    EXPECT_FALSE(Keyboard_Device->Is_Created());
    // The result 1 says that a keyboard object is there, not that it works: the queries below
    // report no key down and no input, and Keyboard_Shutdown is what removes the object.
    EXPECT_EQ(Keyboard_Init(nullptr, nullptr), 1);  // a keyboard exists
    EXPECT_EQ(Key_Is_Down(KEY_A), 0);
    EXPECT_EQ(Keyboard_Has_Input(), 0);
    EXPECT_EQ(Keyboard_Shutdown(), 1);
    EXPECT_EQ(Keyboard_Device, nullptr);
}
