// A reference to a control that knows whether the control still lives:
// callbacks may delete or detach controls while an event is dispatched
// through them, and dispatch must not touch those afterwards.
#pragma once

#include "platform/types.h"

class Control;

struct ControlRef {
    Control* control = nullptr;
    u64 serial = 0;

    ControlRef() = default;
    explicit ControlRef(Control* c);
    // The control exists and is the one referred to (not a later one at the
    // same address).
    bool Alive() const;
};

// Every control registers itself at construction and leaves at destruction.
void Control_Register(Control* c);
void Control_Unregister(Control* c);
