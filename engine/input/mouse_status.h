// The public mouse record: written by the mouse's input thread (position,
// wheel, buttons) and by the main thread (present, shown, cursor size), read
// by the game from either. Every field is atomic so readers on other threads
// always see whole values.
#pragma once

#include <atomic>

#include "platform/types.h"

struct MouseStatusRec {
    std::atomic<u16> x{0};
    std::atomic<u16> y{0};
    std::atomic<u16> wheel{0};    // signed movement of the last wheel record
    std::atomic<u16> buttons{0};  // bit 0 left down, bit 1 right down
    std::atomic<u8> present{0};   // a mouse object exists
    std::atomic<u8> shown{0};     // the cursor is drawn on the page
    std::atomic<u16> cursorWidth{0};
    std::atomic<u16> cursorHeight{0};
};

extern MouseStatusRec MouseStatus;
