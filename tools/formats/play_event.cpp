/*
 * Turns play events into bytes and back, and compares and names them. Write_Play_Event and
 * Read_Body switch on the same kinds, so a field changed in one must change in the other, at the
 * same place in the order. A read fills a local event, checks flags and ranges on the way, and
 * reaches the caller only when the whole event came through. A refused event leaves its reason in
 * the caller's string. The run kinds end with their count, which both sides handle outside the
 * switch.
 */
#include "tools/formats/play_event.h"

#include <cstring>

#include "tools/formats/input_record.h"

namespace {

// Returns false in every case, so a check can store its reason and fail in one return statement.
// The string pointer is written without a test and must be valid.
bool Event_Refuse(std::string* why, const std::string& what) {
    *why = what;
    return false;
}

bool Event_Cut(std::string* why) {
    return Event_Refuse(why, "the event is cut short");
}

// A byte such as 2 is refused rather than taken as true, and the target stays untouched on
// failure. The result is a u32 because the event's value and extra fields are.
bool Read_Flag(Input_Reader& r, u32* value, const char* what, std::string* why) {
    u8 b = 0;
    if (!r.U8(&b)) return Event_Cut(why);
    if (b > 1)
        return Event_Refuse(why, std::string(what) + " is " + std::to_string(b) + ", not 0 or 1");
    *value = b;
    return true;
}

// The temporaries are needed because the reader fills 16-bit values while the event keeps both as
// u32.
bool Read_U16_Pair(Input_Reader& r, PlayEvent* e, std::string* why) {
    u16 value = 0;
    u16 extra = 0;
    if (!r.U16(&value) || !r.U16(&extra)) return Event_Cut(why);
    e->value = value;
    e->extra = extra;
    return true;
}

// The fixed part takes 2 + 2 + 2 + 1 + 1 = 8 bytes. A command follows only when the last of them
// is 1; otherwise the event's command keeps its zero default.
bool Read_Pop(Input_Reader& r, PlayEvent* e, std::string* why) {
    u32 popped = 0;
    if (!r.I16(&e->pointerX) || !r.I16(&e->pointerY) || !r.U16(&e->buttons) ||
        !r.U8(&e->cursorShown))
        return Event_Cut(why);
    // Tested by hand because this field is a u8 and was filled directly, while Read_Flag fills a
    // u32.
    if (e->cursorShown > 1) return Event_Refuse(why, "the cursor's shown flag is not 0 or 1");
    if (!Read_Flag(r, &popped, "the command flag", why)) return false;
    e->popped = static_cast<u8>(popped);
    return !e->popped || Read_User_Cmd(r, &e->command, why);
}

// With no message the body is the single flag byte. With one it is 1 + 4 + 1 + 8 + 8 = 22 bytes;
// the message number lands in question and the window flag in extra.
bool Read_Message(Input_Reader& r, PlayEvent* e, std::string* why) {
    if (!Read_Flag(r, &e->value, "the message flag", why)) return false;
    if (!e->value) return true;
    u32 message = 0;
    if (!r.U32(&message)) return Event_Cut(why);
    e->question = static_cast<i32>(message);
    if (!Read_Flag(r, &e->extra, "the message's window flag", why)) return false;
    u64 lParam = 0;
    if (!r.U64(&e->wParam) || !r.U64(&lParam)) return Event_Cut(why);
    e->lParam = static_cast<i64>(lParam);
    return true;
}

// Expects the kind to be set already and reads only what lies between the kind byte and the count.
bool Read_Body(Input_Reader& r, PlayEvent* e, std::string* why) {
    switch (e->kind) {
        case PLAY_SCREEN:
            if (!r.I32(&e->screen)) return Event_Cut(why);
            // The id is read as signed, so both ends need a test: -1 and 65536 are refused, 0 and
            // 65535 pass.
            if (e->screen < 0 || e->screen > PLAY_MAX_SCREEN)
                return Event_Refuse(why, "screen " + std::to_string(e->screen) + " is no screen");
            return true;
        case PLAY_DIGEST:
            // Event_Cut runs only when a read failed, and its false then becomes the result; a
            // full read short-circuits to true.
            return (r.U32(&e->tick) && r.U64(&e->digest)) || Event_Cut(why);
        case PLAY_CLOCK:
            return r.U32(&e->value) || Event_Cut(why);
        case PLAY_KEY_DOWN:
            if (!r.I32(&e->question)) return Event_Cut(why);
            if (e->question < 0 || e->question > PLAY_MAX_SCAN_CODE)
                return Event_Refuse(why, "scan code " + std::to_string(e->question) + " is no key");
            return Read_Flag(r, &e->value, "a key's held flag", why);
        case PLAY_KEY_INPUT:
            return Read_Flag(r, &e->value, "the waiting key's flag", why);
        case PLAY_KEY_READ:
        case PLAY_KEY_PEEK:
            return Read_U16_Pair(r, e, why);
        case PLAY_MODIFIERS: {
            u16 value = 0;
            if (!r.U16(&value)) return Event_Cut(why);
            e->value = value;
            return true;
        }
        case PLAY_POP:
            return Read_Pop(r, e, why);
        case PLAY_MESSAGE:
            return Read_Message(r, e, why);
        case PLAY_SOUND_OUTPUT:
            return Read_Flag(r, &e->value, "the sound output's flag", why);
        default:
            // An unknown kind has no known length, so there is no way to step over it to the next
            // event.
            return Event_Refuse(why, "event kind " + std::to_string(e->kind) + " is unknown");
    }
}

}  // namespace

// Relies on the order of the enum: SCREEN and DIGEST come before CLOCK, and the kinds from CLOCK
// to the last have a count. A new kind without a count placed after CLOCK would need a change
// here, or it would be written and read with one.
bool Play_Event_Is_Run(u8 kind) {
    return kind >= PLAY_CLOCK && kind <= PLAY_LAST_KIND;
}

// Compares the fields whatever the kind, so those a kind does not use must hold equal values too,
// as they do in freshly made events. Two clock readings that differ only in a leftover tick would
// not match.
bool Same_Play_Answer(const PlayEvent& a, const PlayEvent& b) {
    if (a.kind != b.kind || a.screen != b.screen || a.tick != b.tick || a.digest != b.digest ||
        a.question != b.question || a.value != b.value || a.extra != b.extra ||
        a.pointerX != b.pointerX || a.pointerY != b.pointerY || a.buttons != b.buttons ||
        a.cursorShown != b.cursorShown || a.popped != b.popped || a.wParam != b.wParam ||
        a.lParam != b.lParam)
        return false;
    const UserCmd& x = a.command;
    const UserCmd& y = b.command;
    // Both popped values are equal by now, so testing one is enough. Without a pop the commands
    // mean nothing and are left out of the comparison.
    return !a.popped ||
           (x.code == y.code && x.cursorShown == y.cursorShown && x.mouseX == y.mouseX &&
            x.mouseY == y.mouseY && x.buttons == y.buttons && x.keyCode == y.keyCode &&
            x.modifiers == y.modifiers && x.param == y.param);
}

// Takes just the kind, so the name fits a refusal text such as "a run of no key read". A kind
// outside the enum is named by its number.
std::string Play_Event_Name(u8 kind) {
    switch (kind) {
        case PLAY_SCREEN:
            return "screen";
        case PLAY_DIGEST:
            return "tick digest";
        case PLAY_CLOCK:
            return "clock reading";
        case PLAY_KEY_DOWN:
            return "held-key look";
        case PLAY_KEY_INPUT:
            return "waiting-key look";
        case PLAY_KEY_READ:
            return "key read";
        case PLAY_KEY_PEEK:
            return "key peek";
        case PLAY_MODIFIERS:
            return "modifier look";
        case PLAY_POP:
            return "command ring pop";
        case PLAY_MESSAGE:
            return "window message look";
        case PLAY_SOUND_OUTPUT:
            return "sound output open";
        default:
            return "event of kind " + std::to_string(kind);
    }
}

// Ranges are not checked here: an event that breaks the reader's limits is written all the same
// and refused on reading.
void Write_Play_Event(ByteWriter& w, const PlayEvent& e) {
    w.u8(e.kind);
    switch (e.kind) {
        case PLAY_SCREEN:
            w.i32(e.screen);
            break;
        case PLAY_DIGEST:
            // The 64-bit digest goes out as two halves, low one first, which gives the same bytes
            // as one little-endian u64: 0x1122334455667788 starts with 88 and ends with 11.
            w.u32(e.tick).u32(static_cast<u32>(e.digest)).u32(static_cast<u32>(e.digest >> 32));
            break;
        case PLAY_CLOCK:
            w.u32(e.value);
            break;
        case PLAY_KEY_DOWN:
            w.i32(e.question).u8(static_cast<u8>(e.value));
            break;
        case PLAY_KEY_INPUT:
            w.u8(static_cast<u8>(e.value));
            break;
        case PLAY_KEY_READ:
        case PLAY_KEY_PEEK:
            w.u16(static_cast<u16>(e.value)).u16(static_cast<u16>(e.extra));
            break;
        case PLAY_MODIFIERS:
            w.u16(static_cast<u16>(e.value));
            break;
        case PLAY_POP:
            w.i16(e.pointerX).i16(e.pointerY).u16(e.buttons).u8(e.cursorShown).u8(e.popped);
            // Must follow the popped byte and depend on it, since Read_Pop looks for a command
            // only after a 1.
            if (e.popped) Write_User_Cmd(w, e.command);
            break;
        case PLAY_MESSAGE:
            // Any nonzero value is written as 1, because the reader refuses flags above 1.
            w.u8(e.value ? 1 : 0);
            if (e.value)
                w.u32(static_cast<u32>(e.question))
                    .u8(e.extra ? 1 : 0)
                    .u32(static_cast<u32>(e.wParam))
                    .u32(static_cast<u32>(e.wParam >> 32))
                    .u32(static_cast<u32>(static_cast<u64>(e.lParam)))
                    .u32(static_cast<u32>(static_cast<u64>(e.lParam) >> 32));
            break;
        case PLAY_SOUND_OUTPUT:
            w.u8(e.value ? 1 : 0);
            break;
        default:
            break;
    }
    // The count comes after the whole answer, so a clock event is 1 + 4 + 4 = 9 bytes with the
    // count in the last four.
    if (Play_Event_Is_Run(e.kind)) w.u32(e.count);
}

// The caller's event changes only on success; after a failure it still holds what it held before.
bool Read_Play_Event(Input_Reader& r, PlayEvent* e, std::string* why) {
    PlayEvent read;
    if (!r.U8(&read.kind)) return Event_Cut(why);
    if (!Read_Body(r, &read, why)) return false;
    if (Play_Event_Is_Run(read.kind)) {
        if (!r.U32(&read.count)) return Event_Cut(why);
        // A run stands for at least one answer, so a count of 0 is refused.
        if (read.count == 0) return Event_Refuse(why, "a run of no " + Play_Event_Name(read.kind));
    }
    *e = read;
    return true;
}
