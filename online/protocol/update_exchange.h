// The short exchange with the update server on a connection of its own:
// no marker, a 1-byte type and a u16 total length.
#pragma once

#include "platform/types.h"

constexpr i32 UPDATE_REQUEST_LENGTH = 8;
constexpr u8 UPDATE_REQUEST_TYPE = 12;
// The answer's type, length and update flag.
constexpr i32 UPDATE_ANSWER_HEADER = 4;
// The longest answer taken; a longer one means no update.
constexpr i32 UPDATE_ANSWER_MAX = 1024;

void Build_Update_Request(i32 version, u8 out[UPDATE_REQUEST_LENGTH]);
struct UpdateAnswer {
    u8 type;
    u16 length;
    // Non-zero: the installation must be updated.
    u8 updateFlag;
};
// The first bytes of an answer: false when fewer than 4 bytes came or the
// announced length is below 4 or above UPDATE_ANSWER_MAX.
bool Read_Update_Answer(const u8* in, i32 available, UpdateAnswer* out);
