// One player input or game event as the battle executor receives it, and the
// codes of those records.
#pragma once

#include "platform/types.h"

struct UserCmd {
    i32 code;
    u8 cursorShown;
    i16 mouseX;
    i16 mouseY;
    i16 buttons;  // bit 0 left, bit 1 right
    i16 keyCode;
    i16 modifiers;
    i32 param;
};

// The packed form of a record, in a saved ring.
constexpr u32 USER_CMD_SIZE = 19;

enum UserCmdCode : i32 {
    UC_MOUSE_MOVE = 1,
    UC_WHEEL = 2,
    UC_LEFT_UP = 3,
    UC_LEFT_DOWN = 4,
    UC_RIGHT_UP = 5,
    UC_RIGHT_DOWN = 6,
    UC_SPACE = 7,
    UC_SCROLL_LEFT = 8,
    UC_SCROLL_RIGHT = 9,
    UC_RETURN = 10,
    UC_DEBUG_DUMP_CELL = 11,
    UC_FREEZE = 12,
    UC_NET_PAUSE = 29,
    UC_ISSUE_6018 = 37,
    UC_ESCAPE = 40,
    UC_OPTION_SWITCH = 45,
    UC_ATTACK_MODE_A = 56,
    UC_ATTACK_MODE_B = 57,
    UC_SCROLL_DOWN = 60,
    UC_SCROLL_UP = 61,
    UC_STORE_GROUP = 62,
    UC_RECALL_GROUP = 63,
    UC_ADD_GROUP = 64,
    UC_CENTRE_GROUP = 65,
    UC_STORE_VIEW = 66,
    UC_RECALL_VIEW = 67,
    UC_NEXT_STRUCTURE_FIRST = 68,  // 68..72: ctrl + B, C, R, G, W
    UC_NEXT_STRUCTURE_LAST = 72,
    UC_SELECT_ON_SCREEN = 73,
    UC_SELECT_FLYING = 74,
    UC_NEXT_HERO = 75,
    UC_SELECT_FIGHTERS = 76,
    UC_SELECT_WORKERS = 77,
    UC_SELECT_LISTED = 78,
    UC_RELOAD_SOUNDS = 79,
    UC_TOGGLE_SFX_QUIET = 89,
    UC_TOGGLE_MUSIC_QUIET = 90,
    UC_QUICK_SAVE = 100,
    UC_QUICK_LOAD = 101,
    UC_DESTROY_SELECTED = 102,
    UC_DUEL_REQUEST = 103,
    UC_GAME_OVER = 109,
    UC_NET_WAIT = 110,
    UC_CYCLE_SELECTION = 111,
    UC_TOGGLE_MUSIC = 112,
    UC_TOGGLE_SFX = 113,
    UC_SPEED_UP = 114,
    UC_SPEED_DOWN = 115,
    UC_ITEM_SHOP = 116,
    UC_ANY_KEY = 117
};
