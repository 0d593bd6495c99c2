/*
 * Builds the eight-byte version request and reads the four-byte head of the answer, whose fields
 * are filled in even when the announced length makes the result false.
 */
#include "online/protocol/update_exchange.h"

#include "core/defs/le_bytes.h"

void Build_Update_Request(i32 version, u8 out[UPDATE_REQUEST_LENGTH]) {
    out[0] = UPDATE_REQUEST_TYPE;
    Poke_U16(out + 1, UPDATE_REQUEST_LENGTH);
    out[3] = 0;
    Poke_I32(out + 4, version);
}

bool Read_Update_Answer(const u8* in, i32 available, UpdateAnswer* out) {
    if (available < UPDATE_ANSWER_HEADER) return false;
    out->type = in[0];
    out->length = Peek_U16(in + 1);
    out->updateFlag = in[3];
    return out->length >= UPDATE_ANSWER_HEADER && out->length <= UPDATE_ANSWER_MAX;
}
