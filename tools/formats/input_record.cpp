/*
 * Converts input records between memory and bytes, and refuses a malformed one with a message
 * saying what is wrong. Parsing goes strictly front to back through one Input_Reader: header, map
 * name, orders, ticks, then events in a play record. Counts are checked against the bytes left
 * before memory is sized by them. The result is built in a local record and handed over only at
 * the end, so a failed parse leaves the caller's record as it was. The error pointer must be
 * valid, since every refusal writes through it.
 */
#include "tools/formats/input_record.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "tools/formats/input_reader.h"

namespace {

// The smallest tick record: its fields with no command.
constexpr std::size_t INPUT_TICK_MIN_SIZE = 4 + 4 + 2 + 2 + 2 + 1 + 2 + 2 + 2 + 2;

// The parameters the ring's producers give: a digit for the groups, one of
// three view positions, a machine for a duel request; others are free.
bool Param_In_Range(const UserCmd& c) {
    // The bounds are inclusive: group 9 passes and 10 is refused, a view takes 0 to 2 and a duel
    // request 0 to 8.
    switch (c.code) {
        case UC_STORE_GROUP:
        case UC_RECALL_GROUP:
        case UC_ADD_GROUP:
        case UC_CENTRE_GROUP:
            return c.param >= 0 && c.param <= 9;
        case UC_STORE_VIEW:
        case UC_RECALL_VIEW:
            return c.param >= 0 && c.param <= 2;
        case UC_DUEL_REQUEST:
            return c.param >= 0 && c.param <= 8;
        default:
            return true;
    }
}

bool Refuse(std::string* error, const std::string& what) {
    *error = what;
    // Returning false lets a caller report and fail in one return statement.
    return false;
}

bool Refuse_Tick(std::string* error, std::size_t index, const std::string& what) {
    return Refuse(error, "tick record " + std::to_string(index) + ": " + what);
}

// Reads the fields in the order Input_Record_File writes them. On failure t may be half filled,
// which is harmless because Parse_Input_Record then drops the whole record.
bool Read_Tick(Input_Reader& r, std::size_t index, InputTick* t, std::string* error) {
    u16 count = 0;
    // The && chain stops at the first field that does not fit, so one message serves for all of
    // them.
    if (!(r.U32(&t->tick) && r.U32(&t->clock) && r.I16(&t->pointerX) && r.I16(&t->pointerY) &&
          r.U16(&t->buttons) && r.U8(&t->cursorShown) && r.U16(&t->modifiers) &&
          r.U16(&t->viewLeft) && r.U16(&t->viewTop) && r.U16(&count)))
        return Refuse_Tick(error, index, "the record is cut short");
    if (count > INPUT_RECORD_MAX_COMMANDS)
        return Refuse_Tick(error, index,
                           std::to_string(count) + " commands, more than the ring holds");
    // Checks room for all commands before the resize. The product cannot overflow, as count comes
    // from 16 bits and is already within the ring's limit.
    if (r.Left() < static_cast<std::size_t>(count) * USER_CMD_SIZE)
        return Refuse_Tick(error, index, "the record is cut short");
    t->commands.resize(count);
    std::string why;
    // Read_User_Cmd gives only the reason; the tick's index is put in front of it here.
    for (UserCmd& c : t->commands)
        if (!Read_User_Cmd(r, &c, &why)) return Refuse_Tick(error, index, why);
    return true;
}

bool Read_Events(Input_Reader& r, std::vector<PlayEvent>* events, std::string* error) {
    u32 count = 0;
    if (!r.U32(&count)) return Refuse(error, "the event count is cut short");
    // Dividing the bytes left, rather than multiplying the count, keeps a huge count from wrapping
    // round and passing. It also bounds the resize below.
    if (count > r.Left() / PLAY_EVENT_MIN_SIZE)
        return Refuse(error, std::to_string(count) + " events, more than the record holds");
    events->resize(count);
    std::string why;
    for (u32 k = 0; k < count; ++k)
        if (!Read_Play_Event(r, &(*events)[k], &why))
            return Refuse(error, "event " + std::to_string(k) + ": " + why);
    return true;
}

}  // namespace

// Reads one command and checks its values, not only its length. The fields take 4 + 1 + 5 * 2 + 4
// = 19 bytes. c may already be overwritten when this returns false.
bool Read_User_Cmd(Input_Reader& r, UserCmd* c, std::string* why) {
    if (!(r.I32(&c->code) && r.U8(&c->cursorShown) && r.I16(&c->mouseX) && r.I16(&c->mouseY) &&
          r.I16(&c->buttons) && r.I16(&c->keyCode) && r.I16(&c->modifiers) && r.I32(&c->param)))
        return Refuse(why, "the record is cut short");
    // The range test comes first because Param_In_Range accepts any parameter for a code it does
    // not list.
    if (c->code < INPUT_RECORD_FIRST_CODE || c->code > INPUT_RECORD_LAST_CODE)
        return Refuse(why, "command code " + std::to_string(c->code) + " is no user command");
    if (!Param_In_Range(*c))
        return Refuse(why, "command " + std::to_string(c->code) + " with parameter " +
                               std::to_string(c->param) + ", which no input gives");
    return true;
}

ByteWriter& Write_User_Cmd(ByteWriter& w, const UserCmd& c) {
    // The field order and widths must stay matched with Read_User_Cmd, since nothing in the bytes
    // marks where a field begins.
    return w.i32(c.code)
        .u8(c.cursorShown)
        .i16(c.mouseX)
        .i16(c.mouseY)
        .i16(c.buttons)
        .i16(c.keyCode)
        .i16(c.modifiers)
        .i32(c.param);
}

// Writes the record without checking it: ticks out of sequence or a command out of range are
// written all the same, and refused only when Parse_Input_Record reads them back.
ByteWriter Input_Record_File(const InputRecord& record) {
    ByteWriter w;
    // Both variable parts are preceded by their sizes, but the orders' bytes come after the tick
    // count and their own size, not directly after the map name.
    w.bytes(INPUT_RECORD_MAGIC, sizeof INPUT_RECORD_MAGIC)
        .u16(record.version)
        .u32(record.seed)
        .u8(record.localTeam)
        .u16(static_cast<u16>(record.map.size()))
        .bytes(record.map)
        .u32(static_cast<u32>(record.ticks.size()))
        .u32(static_cast<u32>(record.orders.size()))
        .bytes(record.orders.data(), record.orders.size());
    for (const InputTick& t : record.ticks) {
        w.u32(t.tick)
            .u32(t.clock)
            .i16(t.pointerX)
            .i16(t.pointerY)
            .u16(t.buttons)
            .u8(t.cursorShown)
            .u16(t.modifiers)
            .u16(t.viewLeft)
            .u16(t.viewTop)
            .u16(static_cast<u16>(t.commands.size()));
        for (const UserCmd& c : t.commands) Write_User_Cmd(w, c);
    }
    // Events are written for a play record alone. In the other version they are left out, because
    // its reader expects the data to end with the last tick.
    if (record.version == PLAY_RECORD_VERSION) {
        w.u32(static_cast<u32>(record.events.size()));
        for (const PlayEvent& e : record.events) Write_Play_Event(w, e);
    }
    return w;
}

// Copies what it needs out of data, so the buffer may be freed once this returns.
// Load_Input_Record relies on that, as its bytes are local.
bool Parse_Input_Record(const u8* data, std::size_t size, InputRecord* out, std::string* error) {
    Input_Reader r(data, size);
    const u8* magic = nullptr;
    // Bytes fails on an input shorter than the magic, so memcmp never reads past the end, and an
    // empty file gets this same message.
    if (!r.Bytes(sizeof INPUT_RECORD_MAGIC, &magic) ||
        std::memcmp(magic, INPUT_RECORD_MAGIC, sizeof INPUT_RECORD_MAGIC) != 0)
        return Refuse(error, "not an input record (no TVIR at its start)");
    u16 version = 0;
    if (!r.U16(&version)) return Refuse(error, "the header is cut short");
    // Checked before the rest of the header, because the version decides whether an empty map name
    // is allowed and whether events follow the ticks.
    if (version != INPUT_RECORD_VERSION && version != PLAY_RECORD_VERSION)
        return Refuse(error, "input record version " + std::to_string(version) +
                                 " (this program reads versions " +
                                 std::to_string(INPUT_RECORD_VERSION) + " and " +
                                 std::to_string(PLAY_RECORD_VERSION) + ")");
    InputRecord record;
    record.version = version;
    u16 nameSize = 0;
    const u8* name = nullptr;
    if (!r.U32(&record.seed) || !r.U8(&record.localTeam) || !r.U16(&nameSize))
        return Refuse(error, "the header is cut short");
    // A play record may leave the map name empty; the other version may not.
    if ((nameSize == 0 && version == INPUT_RECORD_VERSION) || nameSize > INPUT_RECORD_MAX_MAP_NAME)
        return Refuse(error, "a map name of " + std::to_string(nameSize) + " bytes");
    if (!r.Bytes(nameSize, &name)) return Refuse(error, "the header is cut short");
    record.map.assign(reinterpret_cast<const char*>(name), nameSize);
    // The size comes from the header, so a zero byte would pass into the string unnoticed and cut
    // the name short wherever it is used as a C string.
    if (record.map.find('\0') != std::string::npos)
        return Refuse(error, "the map name holds a zero byte");
    u32 ticks = 0;
    u32 ordersSize = 0;
    const u8* orders = nullptr;
    // Bytes compares ordersSize with what is left before giving out a pointer, so the copy below
    // stays inside data.
    if (!r.U32(&ticks) || !r.U32(&ordersSize) || !r.Bytes(ordersSize, &orders))
        return Refuse(error, "the header is cut short");
    record.orders.assign(orders, orders + ordersSize);
    // Each tick takes at least its fixed fields: a count beyond the bytes
    // left is refused before anything is reserved for it.
    if (ticks > r.Left() / INPUT_TICK_MIN_SIZE)
        return Refuse(error, std::to_string(ticks) + " ticks, more than the record holds");
    record.ticks.resize(ticks);
    for (u32 k = 0; k < ticks; ++k) {
        InputTick& t = record.ticks[k];
        if (!Read_Tick(r, k, &t, error)) return false;
        // The first tick may have any number but 0, and each later one must be exactly one more
        // than the tick before it. 5, 6, 7 is accepted; 5, 7 and 5, 5 are refused.
        if (k == 0 ? t.tick == 0 : t.tick != record.ticks[k - 1].tick + 1)
            return Refuse_Tick(
                error, k,
                "tick " + std::to_string(t.tick) +
                    (k == 0 ? " is before the first"
                            : " does not follow tick " + std::to_string(record.ticks[k - 1].tick)));
    }
    // Read_Events has already set the error when it fails. For the other version the && skips it,
    // so event bytes there count as surplus below.
    if (version == PLAY_RECORD_VERSION && !Read_Events(r, &record.events, error)) return false;
    // Every byte must be accounted for: surplus ones mean a count in the record does not match its
    // contents.
    if (r.Left() != 0)
        return Refuse(error, std::to_string(r.Left()) + " bytes after the last " +
                                 (version == PLAY_RECORD_VERSION ? "event" : "tick"));
    *out = std::move(record);
    return true;
}

// Reads the whole file into memory and parses it there, so out changes only when both steps
// succeed.
bool Load_Input_Record(const std::string& path, InputRecord* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Refuse(error, "cannot open the input record " + path);
    // Stream-buffer iterators take the bytes raw; formatted reading with >> would skip those that
    // look like white space.
    const std::vector<u8> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
    if (in.bad()) return Refuse(error, "cannot read the input record " + path);
    // The parser knows nothing of files, so the path is put in front of its message here.
    if (!Parse_Input_Record(bytes.data(), bytes.size(), out, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}
