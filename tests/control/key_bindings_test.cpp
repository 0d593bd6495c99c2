// The battle's keys through the real keyboard: what each press pushes into
// the ring, in the order the handlers fire (the latest registration of a key
// and mask first, the any-key binding last).
#include "control/mouse/key_bindings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/command/command_queue.h"
#include "engine/input/keyboard_api.h"
#include "engine/memory/heap.h"
#include "platform/input_feed.h"
#include "ui/edit/edit_box.h"

namespace {

// Injects scan codes into the platform input and reads back the commands that the registered
// bindings push into gCommandQueue. Press holds the modifiers, strikes a key and returns the
// drained pushes as text, which the tests compare in order. The heap, keyboard and bindings must
// be set up in that sequence, because registrations need a running keyboard and take their nodes
// from the heap. Each injected key is waited for, so a drain never races the handlers.
constexpr u8 SC_LSHIFT = 0x2A, SC_RSHIFT = 0x36, SC_LCTRL = 0x1D, SC_RCTRL = 0x9D, SC_LALT = 0x38,
             SC_RALT = 0xB8, SC_S = 0x1F, SC_A = 0x1E, SC_F2 = 0x3C, SC_NUMPAD4 = 0x4B, SC_1 = 0x02,
             SC_0 = 0x0B, SC_ESCAPE = 0x01, SC_PRIOR = 0xC9, SC_L = 0x26, SC_B = 0x30,
             SC_DELETE = 0xD3, SC_NUMPAD5 = 0x4C, SC_F4 = 0x3E, SC_ADD = 0x4E, SC_TAB = 0x0F,
             SC_Z = 0x2C;

using Pushes = std::vector<std::string>;

class KeyBindingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(4 << 20, 4 << 20, 4000), 0u);
        Platform_Input_Reset();
        ASSERT_EQ(Keyboard_Init(nullptr, nullptr), 1);
        // Must follow Keyboard_Init; without a keyboard it registers nothing and returns 0.
        ASSERT_EQ(RegisterKeyBindings(), 1);
        gCommandQueue.Reset(0);
        gCommandQueue.Open();
    }
    void TearDown() override {
        // The focused box may be a local of the test that just ended, so the pointer must not
        // outlive it.
        Focused_Edit_Box = nullptr;
        // The keyboard goes before the heap, since its bindings are heap nodes.
        Keyboard_Shutdown();
        Platform_Input_Reset();
        gCommandQueue.Reset(0);
        End_Mem();
    }
    static void Key(u8 scanCode, bool down) {
        Platform_Input_Inject_Key(scanCode, down);
        // Without this wait the pushes might not yet be in the ring when Drain reads it. A failed
        // assertion leaves only this helper, not the test.
        ASSERT_TRUE(Platform_Input_Wait_Handled());
    }
    // What the ring holds: a bare code, or code:param for a pushed parameter
    // (which carries no key).
    static Pushes Drain() {
        Pushes out;
        // Pops until the ring is empty, so a drain also clears it for the next step. A push with
        // code 63, parameter 1 and no key reads "63:1"; one with a key reads just "32".
        while (UserCmd* c = gCommandQueue.Pop())
            out.push_back(c->keyCode ? std::to_string(c->code)
                                     : std::to_string(c->code) + ":" + std::to_string(c->param));
        return out;
    }
    // Holds the modifiers, drains what they pushed, presses and releases the
    // key, and gives what that pushed; then lets the modifiers go.
    static Pushes Press(std::vector<u8> modifiers, u8 key) {
        for (u8 m : modifiers) Key(m, true);
        // Each modifier press pushes 117 through the any-key binding, which would otherwise appear
        // in front of the key's own result.
        Drain();
        Key(key, true);
        // Released before draining, so a push made by the release would show up in the result too.
        Key(key, false);
        Pushes out = Drain();
        for (u8 m : modifiers) Key(m, false);
        Drain();
        return out;
    }
};

}  // namespace

TEST_F(KeyBindingsTest, EachPressPushesItsBindingsLatestFirstAndTheAnyKeyLast) {
    // Masks tell left from right. Plain S pushes 32, and so does left alt + S after its own 100:0,
    // but right alt + S does not. Both shifts with 1 match neither shift's binding, leaving only
    // 117. Parameters follow the key: 1 gives 1, 0 gives 0, and F4 gives 2.
    struct Case {
        const char* what;
        std::vector<u8> modifiers;
        u8 key;
        Pushes expected;
    } cases[] = {
        {"F2", {}, SC_F2, {"67:0", "42", "117"}},
        {"left alt + S", {SC_LALT}, SC_S, {"100:0", "32", "117"}},
        {"right alt + S", {SC_RALT}, SC_S, {"100:0", "117"}},
        {"NUMPAD4", {}, SC_NUMPAD4, {"83", "8", "117"}},
        {"PRIOR", {}, SC_PRIOR, {"105", "11", "117"}},
        {"S", {}, SC_S, {"32", "117"}},
        {"right ctrl + S", {SC_RCTRL}, SC_S, {"117"}},
        {"left ctrl + S", {SC_LCTRL}, SC_S, {"117"}},
        {"both shifts + 1", {SC_LSHIFT, SC_RSHIFT}, SC_1, {"117"}},
        {"1", {}, SC_1, {"63:1", "117"}},
        {"0", {}, SC_0, {"63:0", "117"}},
        {"right ctrl + 0", {SC_RCTRL}, SC_0, {"62:0", "117"}},
        {"left shift + 1", {SC_LSHIFT}, SC_1, {"64:1", "117"}},
        {"right alt + 1", {SC_RALT}, SC_1, {"65:1", "117"}},
        {"left ctrl + F4", {SC_LCTRL}, SC_F4, {"66:2", "117"}},
        {"right shift + A", {SC_RSHIFT}, SC_A, {"14", "117"}},
        {"left ctrl + A", {SC_LCTRL}, SC_A, {"73:0", "117"}},
        {"left ctrl + B", {SC_LCTRL}, SC_B, {"68:0", "117"}},
        {"left alt + L", {SC_LALT}, SC_L, {"101:0", "117"}},
        {"L", {}, SC_L, {"25", "117"}},
        {"Z", {}, SC_Z, {"39", "117"}},
        {"TAB", {}, SC_TAB, {"111", "117"}},
        {"ADD", {}, SC_ADD, {"114:0", "117"}},
        {"left ctrl + NUMPAD5", {SC_LCTRL}, SC_NUMPAD5, {"92", "117"}},
        {"left alt + NUMPAD5", {SC_LALT}, SC_NUMPAD5, {"96", "117"}},
        {"DELETE", {}, SC_DELETE, {"102", "117"}},
        {"ESCAPE", {}, SC_ESCAPE, {"40", "117"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Press(c.modifiers, c.key), c.expected) << c.what;
}

TEST_F(KeyBindingsTest, AModifierAloneFiresOnlyTheAnyKeyBinding) {
    for (u8 m : {SC_LSHIFT, SC_RSHIFT, SC_LCTRL, SC_RCTRL, SC_LALT, SC_RALT}) {
        Key(m, true);
        EXPECT_EQ(Drain(), Pushes{"117"}) << int(m);
        Key(m, false);
        // Releasing a modifier pushes nothing; the any-key binding answers presses only.
        EXPECT_EQ(Drain(), Pushes{}) << int(m);
    }
}

TEST_F(KeyBindingsTest, EscapeBelongsToAFocusedTextBox) {
    // Raw storage of the right size and alignment with no constructor run. Its contents are
    // indeterminate, so it serves only as a non-null focus.
    alignas(EditBox) unsigned char box[sizeof(EditBox)];
    Focused_Edit_Box = reinterpret_cast<EditBox*>(box);
    // The escape binding's 40 is held back while a box has the focus, but the any-key binding
    // still fires.
    EXPECT_EQ(Press({}, SC_ESCAPE), Pushes{"117"});
    Focused_Edit_Box = nullptr;
    EXPECT_EQ(Press({}, SC_ESCAPE), (Pushes{"40", "117"}));
}

TEST_F(KeyBindingsTest, EveryBindingIsRegisteredAndNoneWithoutAKeyboard) {
    // Each registration takes one node of the engine heap.
    Keyboard_Shutdown();
    // Restarting the keyboard discards the bindings made in SetUp, so the count starts from none.
    ASSERT_EQ(Keyboard_Init(nullptr, nullptr), 1);
    // Taken after the restart, so blocks the keyboard itself uses are not counted as bindings.
    const u32 before = Mem_Get_Used_Blocks();
    ASSERT_EQ(RegisterKeyBindings(), 1);
    // Adding or removing a binding changes this number, and it has to be updated with it.
    EXPECT_EQ(Mem_Get_Used_Blocks() - before, 196u);
    // TearDown shuts the keyboard down once more, so a repeated shutdown has to be harmless.
    Keyboard_Shutdown();
    EXPECT_EQ(RegisterKeyBindings(), 0);
}
