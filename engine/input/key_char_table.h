// Characters of the keys, plain and with Shift, sorted by scan code.
#pragma once

#include "platform/types.h"

struct KeyCharRow {
    u8 scanCode;
    u32 plain;
    u32 shifted;
};

constexpr int KEY_CHAR_ROWS = 80;
extern const KeyCharRow KeyCharTable[KEY_CHAR_ROWS];
