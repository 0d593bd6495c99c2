// The pieces the diplomacy panels build their player and hero rows from:
// a player's name, the box in his colour, the frame around a button and
// the round and square choice buttons.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

// The back and OK buttons' help texts.
constexpr i32 TEXT_DIPLOMACY_BACK = 4021;
constexpr i32 TEXT_DIPLOMACY_CONFIRM = 4002;
constexpr i16 SCAN_DIPLOMACY_ESCAPE = 1;

// A check button: 0 unchecked, 3 checked; frame 1 while pressed or checked.
constexpr u8 CHECK_STATE_MAP[STATE_MAP_SIZE] = {0, 1, 0, 1, 1, 0, 0, 0, 0};
constexpr std::intptr_t CHECK_STATE_ON = 3;
constexpr std::intptr_t CHECK_STATE_OFF = 0;

// The shapes of the row buttons and the frame around them.
constexpr char ROW_BUTTON_SHAPE[] = "MBACK05";
constexpr char ROW_FRAME_SHAPE[] = "MTITLCH";

struct PlayerRow;

// The row's player name; "Player k" (k from 1) for a player without one.
const char* Player_Row_Name(i32 i, const PlayerRow* row);
// A one-line text in the panels' font.
ControlDesc Row_Text(i32 x, i32 y, i32 w, i32 h, const char* text);
// A 32 x 16 box in the player colour of the index (0..7); another index
// keeps the first colour.
ControlDesc Row_Colour_Box(i32 row, i32 x, i32 y, i32 colour);
ControlDesc Row_Frame(i32 x, i32 y);
ControlDesc Row_Radio(u16 id, i32 x, i32 y, ControlCallback callback);
ControlDesc Row_Check(u16 id, i32 x, i32 y, bool checked, ControlCallback callback);
// The rows a panel shows of n, and the spacing that keeps them all clear of
// the button strip: the normal step up to seven rows, the tight one beyond.
i32 Rows_Shown(i32 n);
i32 Row_Step(i32 n, i32 normal, i32 tight);
// The hot keys of a panel's back (1002: key 1, Escape) and OK (1000: key 2,
// Enter) buttons.
void Bind_Back_And_Ok();
// The panels' frame, 370 x 320 at y 50, with the title of the text id and
// the children; the arrow cursor and the back and OK keys. Null when the
// board can't be made.
Control* Build_Row_Panel(i32 titleText, const ControlDesc* children, i32 count);
// The board's control of the id, or null.
Control* Board_Control(u16 id);

// Where a panel puts its partner rows: the rows' first line, their step
// and the size of the names.
struct PartnerLayout {
    i32 top;
    i32 step;
    i32 nameWidth;
    i32 nameHeight;
};
constexpr i32 PARTNER_ROW_CONTROLS = 4;
// The partner rows as the panels show them: a radio button per row into
// radios, and per row its name, colour box, the frame over that box and the
// frame behind the button into rows. The number of rows shown.
i32 Partner_Row_Controls(ControlDesc* radios, ControlDesc* rows, const PartnerLayout& layout);
// A container of row buttons (a radio group) or of row texts.
ControlDesc Row_Group(u16 id, i32 x, i32 y, i32 w, i32 h, const ControlDesc* radios, i32 n);
