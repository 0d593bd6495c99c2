// The control descriptor: how owners describe a control (and a container's
// children) in static tables or on the stack, and the input record controls
// receive. Descriptors are read only while controls are created.
#pragma once

#include <cstdint>

#include "platform/types.h"

class Control;
class Picture;
struct InputEvent;

using ControlCallback = i32 (*)(const InputEvent* event, Control* control, i32 code);

enum ControlType : u8 {
    CT_CONTROL = 0,
    CT_EDIT = 1,
    CT_STATE_BUTTON = 2,
    CT_PUSH_BUTTON = 3,
    CT_RADIO_BUTTON = 4,
    CT_CHECK_BUTTON = 5,
    CT_CONTAINER = 6,
    CT_DUAL_PUSH_BUTTON = 7,
};

enum PictureType : u8 {
    PT_NONE = 0,
    PT_COLOR = 1,
    PT_IMAGE = 2,
    PT_TEXT = 6,
    PT_GAUGE = 7,
    PT_TYPING_TEXT = 10,
    PT_IMAGE_B = 11,
    PT_SHAPE = 12,
    PT_SHAPE_B = 13,
    PT_FRAME = 14,
};

// A descriptor x or y of this value centres the control on the screen.
constexpr i32 CENTRED = 0x7FFFFFFF;
constexpr i32 MAX_LABEL = 256;
constexpr i32 STATE_MAP_SIZE = 9;
constexpr i32 COLOR_COUNT = 8;

// The label field holds a text or a small integer: -1 makes the control the
// help line, 0..6 are no text (a button's initial state index).
inline const char* Label_Code(std::intptr_t code) {
    return reinterpret_cast<const char*>(code);
}
constexpr std::intptr_t LABEL_HELP_LINE = -1;
inline bool Label_Is_Text(const char* label) {
    const auto v = reinterpret_cast<std::intptr_t>(label);
    return v != LABEL_HELP_LINE && (v < 0 || v >= 7);
}

struct ControlDesc {
    u16 id = 0;
    u8 type = CT_CONTROL;
    u8 picType = PT_NONE;
    i32 x = 0;
    i32 y = 0;
    i32 width = 0;  // low 16 bits the width, high 16 bits the split mode
    i32 height = 0;
    i32 param = 0;
    i32 vAlign = 0;
    i32 textFlags = 0;
    i32 reserved = 0;
    const char* fNameToLoad = nullptr;
    // The address of a variable holding an already loaded image or shape
    // pointer, or of an int holding a font handle.
    const void* loaded = nullptr;
    const u32* colours = nullptr;  // COLOR_COUNT entries
    const u8* stateMap = nullptr;  // STATE_MAP_SIZE entries
    const char* label = nullptr;
    ControlCallback callback = nullptr;
    // The control's value (pointer-wide: a slider's value, a list's bar);
    // for a container's child also the id of a sibling to link.
    std::intptr_t value = 0;
    i32 childCount = 0;
    const ControlDesc* children = nullptr;

    // Every failure is a fatal report.
    Control* CreateControl(i32 tag) const;
    // Null when the picture cannot be allocated; a bad type or a failed
    // initialisation is a fatal report.
    Picture* CreatePicture(i32 tag) const;
};

// A description of a control's id, kinds and place; everything else keeps
// its default.
inline ControlDesc Plain_Desc(u16 id, u8 type, u8 pic, i32 x, i32 y, i32 w, i32 h) {
    ControlDesc d;
    d.id = id;
    d.type = type;
    d.picType = pic;
    d.x = x;
    d.y = y;
    d.width = w;
    d.height = h;
    return d;
}

// The same with a shape loaded by name as its picture.
inline ControlDesc Shape_Desc(u16 id, u8 type, const char* name, i32 x, i32 y, i32 w, i32 h) {
    ControlDesc d = Plain_Desc(id, type, PT_SHAPE, x, y, w, h);
    d.fNameToLoad = name;
    return d;
}

// Input record kinds the controls read.
enum InputKind : i32 {
    IK_IDLE = 0,
    IK_MOUSE_MOVE = 1,
    IK_WHEEL = 2,
    IK_LEFT_UP = 3,
    IK_LEFT_DOWN = 4,
    IK_RIGHT_UP = 5,
    IK_RIGHT_DOWN = 6,
    IK_CLOSE = 40,
    IK_MACRO_0 = 41,
    IK_MACRO_3 = 44,
    IK_DUEL_REQUEST = 103,
    IK_KEY = 117,
};

// A user command record as a control sees it.
struct InputEvent {
    i32 kind = IK_IDLE;
    i16 x = 0;
    i16 y = 0;
    i16 key = 0;
    i16 modifiers = 0;
    i32 param = 0;  // the wheel's delta in its low 16 bits
};

// Codes given to callbacks.
enum ControlCode : i32 {
    CODE_PASS = 0,
    CODE_ENABLED = 1,
    CODE_INACTIVE = 2,
    CODE_CLOSED = 3,
    CODE_ACTIVATED = 6,
    CODE_DESELECTED = 7,
    CODE_DISABLED = 11,
    CODE_SCROLL_FORWARD = 13,
    CODE_SCROLL_BACK = 14,
    CODE_SCROLL_END = 15,
    CODE_SCROLL_START = 16,
    CODE_DOUBLE_PRESS = 18,
};

enum ControlState : u8 {
    STATE_INACTIVE = 0,
    STATE_NORMAL = 1,
    STATE_CLOSED = 2,
    STATE_DISABLED = 3,
};
