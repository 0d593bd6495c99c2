// The matrix-stack walk shared by the draws: one entry pushed per frame, the
// frame's (animated) transform composed with its parent's entry, and the
// frame's pop count taken off after it. Each draw names its own fatal codes
// for a full stack and for a pop with no level left.
#pragma once

#include "platform/types.h"
#include "render3d/models/model.h"

struct WalkCodes {
    i32 push;
    i32 pop;
    i32 finalPop;
};

// Pushes a level for the frame and makes it the CombinedMatrix.
void Walk_Enter(ModelFrame* frame, const WalkCodes& codes);
// Pops the frame's levels.
void Walk_Leave(ModelFrame* frame, const WalkCodes& codes);
void Walk_Push(const WalkCodes& codes);
void Walk_Pop(i32 code);
