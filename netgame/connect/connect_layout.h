// The layout the connection screens share: their own container, placed as
// the only child of the front-end board's side frame, starting with a title
// picture; a row of 26 x 26 picture buttons at the bottom; lists of text
// lines with a scroll bar and its two arrows.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

// Control ids of the shared layout.
constexpr u16 ID_CONNECT_PANEL = 1396;
constexpr u16 ID_CONNECT_LIST = 1200;
constexpr u16 ID_CONNECT_INFO = 1201;
constexpr u16 ID_CONNECT_GAME_NAME = 1220;
constexpr u16 ID_CONNECT_SECOND_TEXT = 1221;
constexpr u16 ID_CONNECT_SCROLL_UP = 1230;
constexpr u16 ID_CONNECT_SCROLL_DOWN = 1231;
constexpr u16 ID_CONNECT_SCROLL_BAR = 1232;
constexpr u16 ID_CONNECT_CONFIRM = 1000;
constexpr u16 ID_CONNECT_EXIT = 1002;
constexpr u16 ID_CONNECT_HOST = 1015;
// The control without picture that takes the hot keys of typing.
constexpr u16 ID_CONNECT_ANY_KEY = 1406;

constexpr i32 CONNECT_PANEL_WIDTH = 367;
constexpr i32 CONNECT_PANEL_HEIGHT = 375;
constexpr i32 CONNECT_LIST_WIDTH = 250;
constexpr i32 CONNECT_LIST_HEIGHT = 96;
// The button row: slot n stands at x 79 + 60n.
constexpr i32 CONNECT_BUTTON_Y = 324;
constexpr i32 CONNECT_BUTTON_SIZE = 26;
enum ConnectButtonSlot : i32 {
    SLOT_EXIT = 0,
    SLOT_CONFIRM = 1,
    SLOT_HOST = 2,
    SLOT_EDIT = 3,
    SLOT_DELETE = 4
};
// A text field stands on its picture, inset by this much.
constexpr i32 CONNECT_FIELD_HEIGHT = 20;
constexpr i32 CONNECT_FIELD_INSET = 3;
constexpr i32 CONNECT_RADIO_HEIGHT = 20;
constexpr i32 CONNECT_RADIO_MAX = 4;

// The text colours of list lines: normal, and marked in entry 1.
extern u32 Connect_Line_Colours[COLOR_COUNT];

// Starts a new declaration with the title picture; the descriptors live
// until the next one begins.
void ConnectLayout_Begin(const char* title, i32 width, i32 height);
// Appends a picture button: id, picture, slot of the row, help text id.
void ConnectLayout_Button(u16 id, const char* picture, i32 slot, i32 helpText,
                          ControlCallback callback);
// Appends list 1200 at x, y with its scroll bar and arrows.
void ConnectLayout_List(i32 x, i32 y);
// Appends a line of text (copied into the declaration) at x, y.
void ConnectLayout_Label(const char* text, i32 x, i32 y, i32 width);
// Appends a text field over the "mjmidb" picture, showing text (copied).
void ConnectLayout_Field(u16 id, i32 x, i32 y, i32 width, const char* text);
// Appends container id at x, y holding one radio line per id, labelled by
// the message ids, one under the other.
void ConnectLayout_Radios(u16 id, i32 x, i32 y, i32 width, const u16* ids, const i32* labels,
                          i32 count, ControlCallback callback);
// Appends a control without picture that only acts on its hot keys.
void ConnectLayout_KeyControl(u16 id, ControlCallback callback);
// Places the panel into the front-end board; the board's root descriptor,
// or null when the front end cannot place it.
const ControlDesc* ConnectLayout_Place();
