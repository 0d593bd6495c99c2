// The cursor slots: which shape of the cursor pack each one shows and with
// what tint when it is drawn as a sprite.
#include "control/mouse/game_mouse_slots.h"

const CursorSlotSpec Cursor_Slot_Specs[GAME_MOUSE_SLOTS] = {
    {nullptr, 0, 0, 0, 0},          {"ZCURDEF", 0, 128, 255, 128},  {"ZCURNOM0", 0, 255, 255, 255},
    {"ZCURSPL", 0, 255, 0, 0},      {nullptr, 3, 0, 255, 0},        {"ZCURDEF", 0, 128, 255, 128},
    {"ZCURATT", 0, 255, 255, 255},  {"ZCURMOV", 0, 0, 255, 0},      {nullptr, 7, 255, 0, 0},
    {"ZCURN000", 0, 255, 255, 255}, {"ZCURS000", 0, 255, 255, 255}, {"ZCURW000", 0, 255, 255, 255},
    {"ZCURN000", 0, 255, 255, 255}, {"ZCURS000", 0, 255, 255, 255}, {"ZCURE000", 0, 255, 255, 255},
    {"ZCURN000", 0, 255, 255, 255}, {"ZCURS000", 0, 255, 255, 255}, {"ZCURMDE", 0, 255, 255, 255},
    {"ZCURWAI", 0, 255, 255, 255},  {"ZSENMY", 0, 255, 150, 150},   {"ZSNTRL", 0, 255, 255, 0},
};
