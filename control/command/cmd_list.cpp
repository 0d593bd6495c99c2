/*
 * Packs commands of one code into the byte list that is sent and queued, and reads its parts back.
 * A list is an 11-byte header, then a 16-bit index per actor where the category has an actor list,
 * then one tail shared by all the commands. The rows of TAILS decide which fields a tail has and
 * in what order. Packing, unpacking and sizing all walk the same row, so a change to a row changes
 * the packed form for all three at once.
 */
#include "control/command/cmd_list.h"

#include <cstring>

#include "control/command/cmd_list_tail.h"
#include "core/defs/le_bytes.h"
#include "core/object/cmd.h"
#include "core/object/cmd_refs.h"

namespace {

// Category 7 names two objects, param1 and param3 (they are what validation
// and the references check), so its two 16-bit indexes carry those two.
constexpr TailField TAILS[13][8] = {
    {TAIL_END},
    {TAIL_P1_I32, TAIL_X, TAIL_Y, TAIL_Z, TAIL_END},
    {TAIL_P1_U16, TAIL_P2_I32, TAIL_END},
    {TAIL_X, TAIL_Y, TAIL_Z, TAIL_END},
    {TAIL_P1_U16, TAIL_END},
    {TAIL_P1_I32, TAIL_END},
    {TAIL_END},
    {TAIL_P1_U16, TAIL_P3_U16, TAIL_END},
    {TAIL_P1_U16, TAIL_X, TAIL_Y, TAIL_Z, TAIL_END},
    {TAIL_X, TAIL_Y, TAIL_Z, TAIL_P1_I32, TAIL_END},
    {TAIL_P1_I32, TAIL_P3_I32, TAIL_END},
    {TAIL_ACTOR_I32, TAIL_P1_I16, TAIL_P2_I16, TAIL_P3_I16, TAIL_X, TAIL_Y, TAIL_Z, TAIL_END},
    {TAIL_P2_I32, TAIL_X, TAIL_Y, TAIL_Z, TAIL_END},
};

// The packed width in bytes, coordinates included. It must match what Pack_Field writes and
// Cmd_UnpackTail reads, or every later field of the row shifts.
i32 Field_Size(TailField f) {
    switch (f) {
        case TAIL_P1_I32:
        case TAIL_P2_I32:
        case TAIL_P3_I32:
        case TAIL_ACTOR_I32:
            return 4;
        case TAIL_END:
            return 0;
        default:
            return 2;
    }
}

void Pack_Field(u8* at, TailField f, const Cmd& c) {
    switch (f) {
        case TAIL_P1_I32:
            Poke_I32(at, c.param1);
            break;
        case TAIL_P2_I32:
            Poke_I32(at, c.param2);
            break;
        case TAIL_P3_I32:
            Poke_I32(at, c.param3);
            break;
        case TAIL_ACTOR_I32:
            Poke_I32(at, c.unit);
            break;
        // Packing keeps the low 16 bits for both kinds; only unpacking tells them apart. A param1
        // of -1 goes out as 0xFFFF and comes back as 65535 from TAIL_P1_U16 but as -1 from
        // TAIL_P1_I16.
        case TAIL_P1_U16:
        case TAIL_P1_I16:
            Poke_U16(at, static_cast<u16>(c.param1));
            break;
        case TAIL_P2_I16:
            Poke_U16(at, static_cast<u16>(c.param2));
            break;
        case TAIL_P3_U16:
        case TAIL_P3_I16:
            Poke_U16(at, static_cast<u16>(c.param3));
            break;
        case TAIL_X:
            Poke_U16(at, static_cast<u16>(c.x));
            break;
        case TAIL_Y:
            Poke_U16(at, static_cast<u16>(c.y));
            break;
        case TAIL_Z:
            Poke_U16(at, static_cast<u16>(c.z));
            break;
        case TAIL_END:
            break;
    }
}

}  // namespace

// Other categories get row 0, which holds only TAIL_END, so callers can walk the result without a
// null check and find a tail of 0 bytes.
const TailField* Cmd_TailFields(i32 category) {
    return category >= 1 && category <= 12 ? TAILS[category] : TAILS[0];
}

i32 Cmd_TailSize(i32 category) {
    i32 size = 0;
    for (const TailField* f = Cmd_TailFields(category); *f != TAIL_END; ++f) size += Field_Size(*f);
    return size;
}

// Writes only the fields in the category's row and leaves the rest of c as it was, so c should be
// cleared first, as CmdList2Cmd does. There is no length to check against: the caller must know
// that the whole tail lies in the buffer.
void Cmd_UnpackTail(Cmd* c, const u8* at, i32 category) {
    // The step uses the size of the field just read, so at has to move before f does.
    for (const TailField* f = Cmd_TailFields(category); *f != TAIL_END; at += Field_Size(*f), ++f) {
        switch (*f) {
            case TAIL_P1_I32:
                c->param1 = Peek_I32(at);
                break;
            case TAIL_P2_I32:
                c->param2 = Peek_I32(at);
                break;
            case TAIL_P3_I32:
                c->param3 = Peek_I32(at);
                break;
            case TAIL_ACTOR_I32:
                c->unit = Peek_I32(at);
                break;
            case TAIL_P1_U16:
                c->param1 = Peek_U16(at);
                break;
            case TAIL_P1_I16:
                c->param1 = Peek_I16(at);
                break;
            case TAIL_P2_I16:
                c->param2 = Peek_I16(at);
                break;
            case TAIL_P3_U16:
                c->param3 = Peek_U16(at);
                break;
            case TAIL_P3_I16:
                c->param3 = Peek_I16(at);
                break;
            case TAIL_X:
                c->x = Peek_I16(at);
                break;
            case TAIL_Y:
                c->y = Peek_I16(at);
                break;
            case TAIL_Z:
                c->z = Peek_I16(at);
                break;
            case TAIL_END:
                break;
        }
    }
}

i32 CmdList_Count(const u8* list) {
    return list[CMD_LIST_N];
}
i32 CmdList_Issuer(const u8* list) {
    return list[CMD_LIST_ISSUER];
}
i32 CmdList_Tick(const u8* list) {
    return Peek_I32(list + CMD_LIST_TICK);
}
i32 CmdList_Code(const u8* list) {
    return Peek_I32(list + CMD_LIST_CODE);
}

// Category 1 packs no actor at all, and category 11 carries its one actor as a 32-bit tail field
// instead.
i32 Cmd_HasActorList(i32 code) {
    i32 c = Cmd_Category(code);
    return c >= 2 && c <= 12 && c != 11;
}

// Reads the count and the code, so the whole header must be present. Category 7 with 3 actors
// gives 11 + 2 * 3 + 4 = 21 bytes.
i32 Cmd_PacketSize(const u8* list) {
    i32 code = CmdList_Code(list);
    i32 actors = Cmd_HasActorList(code) ? 2 * CmdList_Count(list) : 0;
    return CMD_LIST_HEADER_SIZE + actors + Cmd_TailSize(Cmd_Category(code));
}

// Header and tail come from cmds[0] alone, so n must be at least 1. Of the other commands only
// unit is packed; whatever else differs in them is lost.
void Cmd2CmdList(const Cmd* cmds, u8* out, i32 n) {
    const Cmd& first = cmds[0];
    out[CMD_LIST_N] = static_cast<u8>(n);
    out[CMD_LIST_ISSUER] = first.team;
    Poke_I32(out + CMD_LIST_TICK, first.executeTick);
    out[CMD_LIST_KIND] = first.delivery;
    Poke_I32(out + CMD_LIST_CODE, first.code);
    u8* at = out + CMD_LIST_HEADER_SIZE;
    if (Cmd_HasActorList(first.code)) {
        for (i32 i = 0; i < n; ++i, at += 2) Poke_U16(at, static_cast<u16>(cmds[i].unit));
    }
    for (const TailField* f = Cmd_TailFields(Cmd_Category(first.code)); *f != TAIL_END; ++f) {
        Pack_Field(at, *f, first);
        at += Field_Size(*f);
    }
}

// The length comes from the source's own header, so source must be a complete list and destination
// must have room for it.
void CopyCmdList(u8* destination, const u8* source) {
    std::memcpy(destination, source, static_cast<size_t>(Cmd_PacketSize(source)));
}

void ClearCmd(Cmd* cmd) {
    *cmd = Cmd{};
}

void CmdList_SetVoid(u8* list) {
    // The zeros cover the code's bytes too, so the code has to be written after them.
    std::memset(list, 0, CMD_LIST_HEADER_SIZE + 1);
    Poke_I32(list + CMD_LIST_CODE, CMD_LIST_VOID_CODE);
}
