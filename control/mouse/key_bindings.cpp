/*
 * Maps key presses to user commands through one constant table of modifier mask, key number and
 * handler. RegisterKeyBindings hands the table to the keyboard in order, and from then on the
 * keyboard calls the handlers. Nearly every handler is a template instance with its command code,
 * and sometimes a parameter, built in, and it does no more than append to gCommandQueue. The
 * handlers keep no state of their own; Escape also looks at the focused text box before it pushes.
 * Table order matters where the same key and mask occur twice.
 */
#include "control/mouse/key_bindings.h"

#include "control/command/command_queue.h"
#include "engine/input/keyboard_api.h"
#include "ui/edit/edit_box.h"

namespace {

// DirectInput key numbers of the bound keys.
enum BoundKey : u8 {
    // Keys with an extended scan code have 0x80 added, so the arrow DIK_UP is 0xC8 while
    // DIK_NUMPAD8 is 0x48. The two are different keys here, and a command wanted on both needs an
    // entry for each. The values must fit the u8 key field of KeyBinding.
    DIK_ESCAPE = 0x01,
    DIK_1 = 0x02,
    DIK_0 = 0x0B,
    DIK_TAB = 0x0F,
    DIK_Q = 0x10,
    DIK_W = 0x11,
    DIK_E = 0x12,
    DIK_R = 0x13,
    DIK_T = 0x14,
    DIK_Y = 0x15,
    DIK_U = 0x16,
    DIK_I = 0x17,
    DIK_O = 0x18,
    DIK_P = 0x19,
    DIK_RETURN = 0x1C,
    DIK_A = 0x1E,
    DIK_S = 0x1F,
    DIK_D = 0x20,
    DIK_F = 0x21,
    DIK_G = 0x22,
    DIK_H = 0x23,
    DIK_J = 0x24,
    DIK_K = 0x25,
    DIK_L = 0x26,
    DIK_Z = 0x2C,
    DIK_X = 0x2D,
    DIK_C = 0x2E,
    DIK_V = 0x2F,
    DIK_B = 0x30,
    DIK_N = 0x31,
    DIK_M = 0x32,
    DIK_SPACE = 0x39,
    DIK_F1 = 0x3B,
    DIK_F2 = 0x3C,
    DIK_F3 = 0x3D,
    DIK_F4 = 0x3E,
    DIK_F5 = 0x3F,
    DIK_NUMLOCK = 0x45,
    DIK_NUMPAD7 = 0x47,
    DIK_NUMPAD8 = 0x48,
    DIK_SUBTRACT = 0x4A,
    DIK_NUMPAD4 = 0x4B,
    DIK_NUMPAD5 = 0x4C,
    DIK_NUMPAD6 = 0x4D,
    DIK_ADD = 0x4E,
    DIK_NUMPAD1 = 0x4F,
    DIK_NUMPAD2 = 0x50,
    DIK_NUMPAD3 = 0x51,
    DIK_NUMPAD0 = 0x52,
    DIK_SYSRQ = 0xB7,
    DIK_RMENU = 0xB8,
    DIK_HOME = 0xC7,
    DIK_UP = 0xC8,
    DIK_PRIOR = 0xC9,
    DIK_LEFT = 0xCB,
    DIK_RIGHT = 0xCD,
    DIK_END = 0xCF,
    DIK_DOWN = 0xD0,
    DIK_NEXT = 0xD1,
    DIK_INSERT = 0xD2,
    DIK_DELETE = 0xD3,
};

// Every modifier constant stands for one side of the keyboard. A binding that should work with
// either the left or the right key therefore needs two entries.
constexpr u16 M_NONE = 0;
constexpr u16 M_RSHIFT = MOD_RIGHT_SHIFT;
constexpr u16 M_LSHIFT = MOD_LEFT_SHIFT;
constexpr u16 M_RCTRL = MOD_RIGHT_CTRL;
constexpr u16 M_LCTRL = MOD_LEFT_CTRL;
constexpr u16 M_RALT = MOD_RIGHT_ALT;
constexpr u16 M_LALT = MOD_LEFT_ALT;

// The keyboard's handler type takes no arguments, so the command code has to be part of the
// function itself. Each distinct CODE gives a separate function whose address fits the table.
template <i32 CODE>
void Push() {
    gCommandQueue.Push(CODE);
}

// Same scheme as Push for commands that carry a value: Param<66, 1> is a function that queues code
// 66 with parameter 1.
template <i32 CODE, i32 PARAM>
void Param() {
    gCommandQueue.PushParam(CODE, PARAM);
}

// Bound to S with either Ctrl key. The combination is registered like the others but puts no
// command in the ring.
void Nothing() {}

// Escape belongs to a focused text box while one has the focus.
void Escape() {
    // The focus is tested at the moment of the key press, not at registration, so one binding
    // serves both situations.
    if (!Focused_Edit_Box) gCommandQueue.Push(UC_ESCAPE);
}

// The digits in their bound order, 1 to 9 and then 0.
constexpr u8 Digit(i32 n) {
    // The key numbers run 1 to 9 and then 0, so 0 needs its own case. Digit(1) is 0x02, Digit(9)
    // is 0x02 + 9 - 1 = 0x0A, and Digit(0) is 0x0B; the plain formula would give 0x01 for 0, which
    // is Escape.
    return n == 0 ? DIK_0 : static_cast<u8>(DIK_1 + n - 1);
}

}  // namespace

// clang-format off
#define DIGITS(mask, code)                                                                    \
    {mask, Digit(1), Param<code, 1>}, {mask, Digit(2), Param<code, 2>},                       \
    {mask, Digit(3), Param<code, 3>}, {mask, Digit(4), Param<code, 4>},                       \
    {mask, Digit(5), Param<code, 5>}, {mask, Digit(6), Param<code, 6>},                       \
    {mask, Digit(7), Param<code, 7>}, {mask, Digit(8), Param<code, 8>},                       \
    {mask, Digit(9), Param<code, 9>}, {mask, Digit(0), Param<code, 0>}
// A handler with two template arguments must be wrapped in parentheses when passed here, as in
// (Param<66, 0>). The preprocessor would otherwise split it at the comma and see three macro
// arguments.
#define BOTH_CTRL(key, handler) {M_RCTRL, key, handler}, {M_LCTRL, key, handler}

// Later entries for the same key and mask are called before earlier ones, so moving a line can
// change behaviour. Plain F2 is listed with Push<42> and further down with Param<67, 0>, which
// makes the handler for 67 the first one called. DIGITS expands to ten entries: with M_NONE and
// 63, key 3 queues 63 with parameter 3. The number of entries must equal KEY_BINDING_COUNT, or
// this definition conflicts with the header's declaration.
const KeyBinding Key_Bindings[] = {
    {KEY_MASK_ANY, 0, Push<UC_ANY_KEY>},
    {M_NONE, DIK_SPACE, Push<7>}, {M_NONE, DIK_RETURN, Push<10>}, {M_NONE, DIK_LEFT, Push<8>},
    {M_NONE, DIK_RIGHT, Push<9>}, {M_NONE, DIK_DOWN, Push<60>}, {M_NONE, DIK_UP, Push<61>},
    {M_NONE, DIK_NUMPAD4, Push<8>}, {M_NONE, DIK_NUMPAD6, Push<9>},
    {M_NONE, DIK_NUMPAD2, Push<60>}, {M_NONE, DIK_NUMPAD8, Push<61>},
    {M_NONE, DIK_PRIOR, Push<11>}, {M_NONE, DIK_NEXT, Push<12>}, {M_NONE, DIK_ESCAPE, Escape},
    {M_NONE, DIK_F1, Push<41>}, {M_NONE, DIK_F2, Push<42>}, {M_NONE, DIK_F3, Push<43>},
    {M_NONE, DIK_F4, Push<44>},
    BOTH_CTRL(DIK_F2, (Param<66, 0>)), BOTH_CTRL(DIK_F3, (Param<66, 1>)),
    BOTH_CTRL(DIK_F4, (Param<66, 2>)),
    {M_NONE, DIK_F2, Param<67, 0>}, {M_NONE, DIK_F3, Param<67, 1>},
    {M_NONE, DIK_F4, Param<67, 2>}, {M_NONE, DIK_TAB, Push<111>}, {M_NONE, DIK_SYSRQ, Push<53>},
    {M_NONE, DIK_RMENU, Push<56>}, {M_NONE, DIK_RMENU, Push<57>},
    {M_NONE, DIK_A, Push<14>}, {M_LALT, DIK_A, Push<14>}, {M_RSHIFT, DIK_A, Push<14>},
    {M_LSHIFT, DIK_A, Push<14>},
    {M_NONE, DIK_B, Push<15>}, {M_NONE, DIK_C, Push<16>},
    {M_NONE, DIK_D, Push<17>}, {M_LALT, DIK_D, Push<17>},
    {M_NONE, DIK_E, Push<18>}, {M_LALT, DIK_E, Push<18>},
    {M_NONE, DIK_F, Push<19>}, {M_LALT, DIK_F, Push<19>},
    {M_NONE, DIK_G, Push<20>}, {M_NONE, DIK_H, Push<21>}, {M_NONE, DIK_I, Push<22>},
    {M_NONE, DIK_J, Push<23>}, {M_NONE, DIK_K, Push<24>}, {M_NONE, DIK_L, Push<25>},
    {M_NONE, DIK_M, Push<26>}, {M_NONE, DIK_N, Push<27>}, {M_NONE, DIK_O, Push<28>},
    {M_NONE, DIK_P, Push<29>},
    {M_NONE, DIK_Q, Push<30>}, {M_LALT, DIK_Q, Push<30>},
    {M_NONE, DIK_R, Push<31>}, {M_LALT, DIK_R, Push<31>},
    {M_NONE, DIK_S, Push<32>}, {M_LALT, DIK_S, Push<32>},
    {M_NONE, DIK_T, Push<33>}, {M_NONE, DIK_U, Push<34>}, {M_NONE, DIK_V, Push<35>},
    {M_NONE, DIK_W, Push<36>}, {M_LALT, DIK_W, Push<36>},
    {M_NONE, DIK_X, Push<37>}, {M_NONE, DIK_Y, Push<38>}, {M_NONE, DIK_Z, Push<39>},
    DIGITS(M_RCTRL, 62), DIGITS(M_LCTRL, 62),
    DIGITS(M_RSHIFT, 64), DIGITS(M_LSHIFT, 64),
    DIGITS(M_RALT, 65), DIGITS(M_LALT, 65),
    DIGITS(M_NONE, 63),
    BOTH_CTRL(DIK_A, (Param<73, 0>)), BOTH_CTRL(DIK_B, (Param<68, 0>)),
    BOTH_CTRL(DIK_C, (Param<69, 0>)), BOTH_CTRL(DIK_F, (Param<74, 0>)),
    BOTH_CTRL(DIK_G, (Param<71, 0>)), BOTH_CTRL(DIK_H, (Param<75, 0>)),
    BOTH_CTRL(DIK_P, (Param<77, 0>)), BOTH_CTRL(DIK_S, Nothing),
    BOTH_CTRL(DIK_M, (Param<112, 0>)), BOTH_CTRL(DIK_N, (Param<113, 0>)),
    BOTH_CTRL(DIK_R, (Param<70, 0>)), BOTH_CTRL(DIK_T, (Param<76, 0>)),
    BOTH_CTRL(DIK_V, (Param<78, 0>)), BOTH_CTRL(DIK_W, (Param<72, 0>)),
    {M_RALT, DIK_E, Param<79, 0>}, {M_LALT, DIK_S, Param<100, 0>},
    {M_LALT, DIK_L, Param<101, 0>}, {M_RALT, DIK_S, Param<100, 0>},
    {M_RALT, DIK_L, Param<101, 0>},
    {M_NONE, DIK_ADD, Param<114, 0>}, {M_NONE, DIK_SUBTRACT, Param<115, 0>},
    {M_NONE, DIK_NUMPAD1, Push<80>}, {M_NONE, DIK_NUMPAD2, Push<81>},
    {M_NONE, DIK_NUMPAD3, Push<82>}, {M_NONE, DIK_NUMPAD4, Push<83>},
    {M_NONE, DIK_NUMPAD5, Push<84>}, {M_NONE, DIK_NUMPAD6, Push<85>},
    {M_NONE, DIK_NUMPAD0, Push<86>}, {M_NONE, DIK_NUMPAD7, Push<87>},
    {M_NONE, DIK_NUMPAD8, Push<88>}, {M_NONE, DIK_NUMLOCK, Push<91>},
    {M_LCTRL, DIK_NUMPAD5, Push<92>}, {M_LCTRL, DIK_NUMPAD6, Push<93>},
    {M_LSHIFT, DIK_NUMPAD5, Push<94>}, {M_LSHIFT, DIK_NUMPAD6, Push<95>},
    {M_LALT, DIK_NUMPAD5, Push<96>}, {M_LALT, DIK_NUMPAD6, Push<97>},
    {M_LCTRL, DIK_NUMPAD0, Push<98>}, {M_LALT, DIK_NUMPAD0, Push<99>},
    {M_NONE, DIK_DELETE, Push<102>}, {M_NONE, DIK_F5, Push<45>}, {M_NONE, DIK_HOME, Push<104>},
    {M_NONE, DIK_PRIOR, Push<105>}, {M_NONE, DIK_INSERT, Push<106>},
    {M_NONE, DIK_END, Push<107>},
};
// clang-format on
#undef DIGITS
#undef BOTH_CTRL

// Call this once the keyboard can accept registrations; the table itself is constant and needs no
// preparation.
i32 RegisterKeyBindings() {
    // Walks forward through the table because registration order decides which handler of a
    // repeated key is called first. The first failure ends the loop, and the entries registered
    // before it are not taken back here.
    for (const KeyBinding& b : Key_Bindings)
        if (!Keyboard_Register_Function(b.mask, b.key, b.handler)) return 0;
    // Reached only when the keyboard accepted every entry.
    return 1;
}
