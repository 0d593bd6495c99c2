// The fields each category carries after the header and the actor list, in
// packed order: one table for packing and unpacking.
#pragma once

#include "platform/types.h"

struct Cmd;

enum TailField : u8 {
    TAIL_END = 0,
    TAIL_P1_I32,
    TAIL_P1_U16,  // an instance index, zero-extended
    TAIL_P1_I16,  // sign-extended
    TAIL_P2_I32,
    TAIL_P2_I16,
    TAIL_P3_I32,
    TAIL_P3_U16,
    TAIL_P3_I16,
    TAIL_X,
    TAIL_Y,
    TAIL_Z,
    TAIL_ACTOR_I32
};

// The tail fields of a category, ending with TAIL_END; none for a category
// outside 1..12.
const TailField* Cmd_TailFields(i32 category);
i32 Cmd_TailSize(i32 category);
// Sets the tail fields of one command from the packed tail at at.
void Cmd_UnpackTail(Cmd* c, const u8* at, i32 category);
