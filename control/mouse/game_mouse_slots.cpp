// The cursor slots: which shape of the cursor pack each one shows and with
// what tint when it is drawn as a sprite.
#include "control/mouse/game_mouse_slots.h"

// clang-format off
const CursorSlotSpec Cursor_Slot_Specs[] = {
    {nullptr,    0,   0,   0,   0},  // 0: empty
    {"ZCURDEF",  0, 128, 255, 128},  // 1: default
    {"ZCURNOM0", 0, 255, 255, 255},  // 2: building placement
    {"ZCURSPL",  0, 255,   0,   0},  // 3: targeted order pending
    {nullptr,    3,   0, 255,   0},  // 4: slot 3's shape, green
    {"ZCURDEF",  0, 128, 255, 128},  // 5: over an own or allied object
    {"ZCURATT",  0, 255, 255, 255},  // 6: attack
    {"ZCURMOV",  0,   0, 255,   0},  // 7: move
    {nullptr,    7, 255,   0,   0},  // 8: slot 7's shape, red
    {"ZCURN000", 0, 255, 255, 255},  // 9: scroll, top-left corner
    {"ZCURS000", 0, 255, 255, 255},  // 10: scroll, bottom-left corner
    {"ZCURW000", 0, 255, 255, 255},  // 11: scroll, left edge
    {"ZCURN000", 0, 255, 255, 255},  // 12: scroll, top-right corner
    {"ZCURS000", 0, 255, 255, 255},  // 13: scroll, bottom-right corner
    {"ZCURE000", 0, 255, 255, 255},  // 14: scroll, right edge
    {"ZCURN000", 0, 255, 255, 255},  // 15: scroll, top edge
    {"ZCURS000", 0, 255, 255, 255},  // 16: scroll, bottom edge
    {"ZCURMDE",  0, 255, 255, 255},  // 17: outside the battle view
    {"ZCURWAI",  0, 255, 255, 255},  // 18: wait
    {"ZSENMY",   0, 255, 150, 150},  // 19: over an enemy object
    {"ZSNTRL",   0, 255, 255,   0},  // 20: over a neutral object
};
// clang-format on
