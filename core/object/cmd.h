// The 32-byte order record that commands deliver to a game object (in memory
// the fields are native; the 32 bytes are their packed form).
#pragma once

#include "platform/types.h"

enum CmdDelivery : u8 {
    CMD_REPLACE = 0,    // replace the order queue
    CMD_APPEND = 1,     // append to it
    CMD_PUSH = 2,       // put it first
    CMD_NO_FORWARD = 5  // never forwarded between a rider and its carrier
};

struct Cmd {
    u8 delivery;
    i32 executeTick;
    i32 code;  // code / 1000 is the order's category
    u8 team;
    i32 unit;  // the actor's instance index
    i32 param1;
    i32 param2;
    i32 param3;
    i16 x;
    i16 y;
    i16 z;
};
