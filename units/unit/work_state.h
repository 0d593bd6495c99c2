// The unit's current work as the battle panel shows it.
#pragma once

#include "platform/types.h"

class K2Object;

// A unit's work as the battle panel's event number for it.
enum WorkEvent : i32 {
    WORKEV_IDLE = 5,
    WORKEV_CONSTRUCTION = 7,
    WORKEV_RESEARCH = 9,
    WORKEV_UPGRADE = 11,
    WORKEV_MUTATION = 13,
    WORKEV_CLONING = 15,
    // A change of kind whose only button is its cancel.
    WORKEV_CANCEL_ONLY = 20,
    WORKEV_PRODUCTION = 22,
    WORKEV_STEALING = 26,
    WORKEV_RECYCLING = 28,
};

// Whether the event number names a work (idle does not).
bool Is_Work_Event(i32 event);

// The work as a WorkEvent; values[0] the progress 0..1 (or an id),
// values[1] the work's object id.
i32 GetWorkState(K2Object* unit, float values[2]);
