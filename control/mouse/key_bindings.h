// The battle's keys: one small handler per binding, each pushing one user
// command into the ring; what the command does is the executor's business.
#pragma once

#include "platform/types.h"

struct KeyBinding {
    u16 mask;
    u8 key;
    void (*handler)();
};

constexpr i32 KEY_BINDING_COUNT = 196;
// Every binding in the order it is registered (the keyboard calls the most
// recently registered of one key and mask first).
extern const KeyBinding Key_Bindings[KEY_BINDING_COUNT];

// Registers every binding with the keyboard; 1, or 0 when one could not be.
i32 RegisterKeyBindings();
