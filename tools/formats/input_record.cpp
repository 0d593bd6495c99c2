#include "tools/formats/input_record.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "core/defs/le_bytes.h"

namespace {

// Reads fields in order from a byte image; a read past the end fails and
// leaves the field as it was.
class Input_Reader {
  public:
    Input_Reader(const u8* data, std::size_t size) : at_(data), left_(size) {}
    bool Bytes(std::size_t n, const u8** out) {
        if (n > left_) return false;
        *out = at_;
        at_ += n;
        left_ -= n;
        return true;
    }
    bool U8(u8* v) {
        const u8* b = nullptr;
        if (!Bytes(1, &b)) return false;
        *v = b[0];
        return true;
    }
    bool U16(u16* v) {
        const u8* b = nullptr;
        if (!Bytes(2, &b)) return false;
        *v = Peek_U16(b);
        return true;
    }
    bool I16(i16* v) {
        u16 u = 0;
        if (!U16(&u)) return false;
        *v = static_cast<i16>(u);
        return true;
    }
    bool U32(u32* v) {
        const u8* b = nullptr;
        if (!Bytes(4, &b)) return false;
        *v = Peek_U32(b);
        return true;
    }
    bool I32(i32* v) {
        u32 u = 0;
        if (!U32(&u)) return false;
        *v = static_cast<i32>(u);
        return true;
    }
    std::size_t Left() const { return left_; }

  private:
    const u8* at_;
    std::size_t left_;
};

// The smallest tick record: its fields with no command.
constexpr std::size_t INPUT_TICK_MIN_SIZE = 4 + 4 + 2 + 2 + 2 + 1 + 2 + 2 + 2 + 2;

bool Read_User_Cmd(Input_Reader& r, UserCmd* c) {
    return r.I32(&c->code) && r.U8(&c->cursorShown) && r.I16(&c->mouseX) && r.I16(&c->mouseY) &&
           r.I16(&c->buttons) && r.I16(&c->keyCode) && r.I16(&c->modifiers) && r.I32(&c->param);
}

// The parameters the ring's producers give: a digit for the groups, one of
// three view positions, a machine for a duel request; others are free.
bool Param_In_Range(const UserCmd& c) {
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
    return false;
}

bool Refuse_Tick(std::string* error, std::size_t index, const std::string& what) {
    return Refuse(error, "tick record " + std::to_string(index) + ": " + what);
}

bool Read_Tick(Input_Reader& r, std::size_t index, InputTick* t, std::string* error) {
    u16 count = 0;
    if (!(r.U32(&t->tick) && r.U32(&t->clock) && r.I16(&t->pointerX) && r.I16(&t->pointerY) &&
          r.U16(&t->buttons) && r.U8(&t->cursorShown) && r.U16(&t->modifiers) &&
          r.U16(&t->viewLeft) && r.U16(&t->viewTop) && r.U16(&count)))
        return Refuse_Tick(error, index, "the record is cut short");
    if (count > INPUT_RECORD_MAX_COMMANDS)
        return Refuse_Tick(error, index,
                           std::to_string(count) + " commands, more than the ring holds");
    if (r.Left() < static_cast<std::size_t>(count) * USER_CMD_SIZE)
        return Refuse_Tick(error, index, "the record is cut short");
    t->commands.resize(count);
    for (UserCmd& c : t->commands) {
        Read_User_Cmd(r, &c);
        if (c.code < INPUT_RECORD_FIRST_CODE || c.code > INPUT_RECORD_LAST_CODE)
            return Refuse_Tick(error, index,
                               "command code " + std::to_string(c.code) + " is no user command");
        if (!Param_In_Range(c))
            return Refuse_Tick(error, index,
                               "command " + std::to_string(c.code) + " with parameter " +
                                   std::to_string(c.param) + ", which no input gives");
    }
    return true;
}

}  // namespace

ByteWriter& Write_User_Cmd(ByteWriter& w, const UserCmd& c) {
    return w.i32(c.code)
        .u8(c.cursorShown)
        .i16(c.mouseX)
        .i16(c.mouseY)
        .i16(c.buttons)
        .i16(c.keyCode)
        .i16(c.modifiers)
        .i32(c.param);
}

ByteWriter Input_Record_File(const InputRecord& record) {
    ByteWriter w;
    w.bytes(INPUT_RECORD_MAGIC, sizeof INPUT_RECORD_MAGIC)
        .u16(INPUT_RECORD_VERSION)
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
    return w;
}

bool Parse_Input_Record(const u8* data, std::size_t size, InputRecord* out, std::string* error) {
    Input_Reader r(data, size);
    const u8* magic = nullptr;
    if (!r.Bytes(sizeof INPUT_RECORD_MAGIC, &magic) ||
        std::memcmp(magic, INPUT_RECORD_MAGIC, sizeof INPUT_RECORD_MAGIC) != 0)
        return Refuse(error, "not an input record (no TVIR at its start)");
    u16 version = 0;
    if (!r.U16(&version)) return Refuse(error, "the header is cut short");
    if (version != INPUT_RECORD_VERSION)
        return Refuse(error, "input record version " + std::to_string(version) +
                                 " (this program reads version " +
                                 std::to_string(INPUT_RECORD_VERSION) + ")");
    InputRecord record;
    u16 nameSize = 0;
    const u8* name = nullptr;
    if (!r.U32(&record.seed) || !r.U8(&record.localTeam) || !r.U16(&nameSize))
        return Refuse(error, "the header is cut short");
    if (nameSize == 0 || nameSize > INPUT_RECORD_MAX_MAP_NAME)
        return Refuse(error, "a map name of " + std::to_string(nameSize) + " bytes");
    if (!r.Bytes(nameSize, &name)) return Refuse(error, "the header is cut short");
    record.map.assign(reinterpret_cast<const char*>(name), nameSize);
    if (record.map.find('\0') != std::string::npos)
        return Refuse(error, "the map name holds a zero byte");
    u32 ticks = 0;
    u32 ordersSize = 0;
    const u8* orders = nullptr;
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
        if (k == 0 ? t.tick == 0 : t.tick != record.ticks[k - 1].tick + 1)
            return Refuse_Tick(
                error, k,
                "tick " + std::to_string(t.tick) +
                    (k == 0 ? " is before the first"
                            : " does not follow tick " + std::to_string(record.ticks[k - 1].tick)));
    }
    if (r.Left() != 0)
        return Refuse(error, std::to_string(r.Left()) + " bytes after the last tick");
    *out = std::move(record);
    return true;
}

bool Load_Input_Record(const std::string& path, InputRecord* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Refuse(error, "cannot open the input record " + path);
    const std::vector<u8> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
    if (in.bad()) return Refuse(error, "cannot read the input record " + path);
    if (!Parse_Input_Record(bytes.data(), bytes.size(), out, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}
