/*
 * Packs and unpacks the frame header, and moves text in and out of frames either as zero-padded
 * fixed fields or as a string that ends at a NUL. The answer and record code builds on these.
 */
#include "online/protocol/lobby_message.h"

#include "core/defs/le_bytes.h"

void Write_Lobby_Header(const LobbyMessage& header, u8* out) {
    Poke_I32(out, header.marker);
    out[4] = header.type;
    Poke_U16(out + 5, header.length);
}

void Read_Lobby_Header(const u8* in, LobbyMessage* header) {
    header->marker = Peek_I32(in);
    header->type = in[4];
    header->length = Peek_U16(in + 5);
}

void Put_Lobby_Header(u8* out, u8 type, i32 length) {
    Write_Lobby_Header({LOBBY_MARKER, type, static_cast<u16>(length)}, out);
}

void Write_Text_Field(const char* text, i32 width, u8* out) {
    i32 i = 0;
    // A null text leaves i at 0, so the whole field becomes zeros.
    for (; text && i < width - 1 && text[i] != '\0'; ++i) out[i] = static_cast<u8>(text[i]);
    for (; i < width; ++i) out[i] = 0;
}

void Read_Text_Field(const u8* in, i32 width, char* out) {
    i32 i = 0;
    for (; i < width - 1 && in[i] != 0; ++i) out[i] = static_cast<char>(in[i]);
    for (; i < width; ++i) out[i] = '\0';
}

bool Read_Trailing_Text(const u8* msg, i32 length, i32 at, char* out, i32 max) {
    i32 end = at;
    while (end < length && msg[end] != 0) ++end;
    if (end >= length) return false;
    // Longer text is cut, not refused. out needs max + 1 bytes, since the terminator may land at
    // out[max].
    i32 n = end - at < max ? end - at : max;
    for (i32 i = 0; i < n; ++i) out[i] = static_cast<char>(msg[at + i]);
    out[n] = '\0';
    return true;
}
