/*
 * Makes key-script steps, writes them as a TVKS file image and reads such an image back. The
 * Script_ functions each fill one step, Key_Script_File lays the steps out field by field, and
 * Parse_Key_Script takes the fields in that same order, so the two must change together. The
 * checks are made on reading: Step_Fault judges the plain fields by the file's version, then the
 * parser reads and checks what follows an order or a desync. Load_Key_Script reads a whole file
 * and hands it to the parser.
 */
#include "tools/formats/key_script.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/input_feed.h"
#include "tools/formats/input_reader.h"
#include "tools/formats/sim_order_record.h"
#include "tools/formats/sim_orders_writer.h"

namespace {

// The 13 bytes every step has: screen 4, action 1, then key, x, y and wait at 2 each. An order's
// record or a desync's tick comes on top.
constexpr std::size_t KEY_SCRIPT_STEP_SIZE = 4 + 1 + 2 + 2 + 2 + 2;

// Gives false back so that a caller can set the reason and leave in one return.
bool Script_Refuse(std::string* error, const std::string& what) {
    *error = what;
    return false;
}

// An empty string means no fault. The kind comes without its repeat flag and is at most
// SCRIPT_ENTRY.
std::string Click_Fault(const KeyScriptStep& s, u8 kind) {
    if (kind == SCRIPT_KEY) {
        if (Input_Key_Number(s.key) == 0)
            return "key " + std::to_string(s.key) + " is no keyboard key";
        return s.x || s.y ? "a key step with a point" : "";
    }
    // x is the child's number here, so only y has to be 0.
    if (kind == SCRIPT_CONTROL) return s.y ? "a control's click with a point" : "";
    if (kind == SCRIPT_ENTRY) return s.x || s.y ? "an entry's click with a point" : "";
    // Only a click at a point is left. Its coordinates are unsigned, so the upper bound is enough:
    // 4095 passes, 4096 is refused.
    if (s.key) return "a click with a key";
    if (s.x > KEY_SCRIPT_MAX_POINT || s.y > KEY_SCRIPT_MAX_POINT)
        return "the point " + std::to_string(s.x) + ", " + std::to_string(s.y) +
               " is off any screen";
    return "";
}

// The step's own fields; an order's record and a desync's tick are checked
// where they are read.
std::string Step_Fault(const KeyScriptStep& s, u16 version) {
    if (s.screen < KEY_SCRIPT_NO_SCREEN || s.screen > KEY_SCRIPT_MAX_SCREEN)
        return "screen " + std::to_string(s.screen) + " is no screen";
    // The flag and the kind share one byte: 0x83 is kind 3, repeated.
    const u8 kind = s.action & ~SCRIPT_REPEAT;
    const bool repeat = (s.action & SCRIPT_REPEAT) != 0;
    // Version 1 knows only the plain kinds 0 to 3, so 0x81 and 4 are both refused there and known
    // in version 2.
    if (kind > SCRIPT_CLOSE || (version == 1 && (repeat || kind > SCRIPT_ENTRY)))
        return "action " + std::to_string(s.action) + " is unknown in version " +
               std::to_string(version);
    // These kinds may repeat, so they leave before the flag is refused below.
    if (kind <= SCRIPT_ENTRY) return Click_Fault(s, kind);
    if (repeat) return "only a key or a click repeats";
    // A close request keeps its screen and wait, so neither counts as a fault.
    if (kind == SCRIPT_CLOSE) return s.key || s.x || s.y ? "a close request with a key" : "";
    if (s.screen != KEY_SCRIPT_NO_SCREEN || s.key || s.x || s.y || s.waitMs)
        return std::string(kind == SCRIPT_ORDER ? "an order" : "a desync") +
               " step with a screen, key, point or wait";
    return "";
}

}  // namespace

KeyScriptStep Script_Key(i32 screen, u16 key, u16 waitMs) {
    // The action stays at its default, SCRIPT_KEY; the makers that start from this function set
    // their own afterwards.
    KeyScriptStep s;
    s.screen = screen;
    s.key = key;
    s.waitMs = waitMs;
    return s;
}

KeyScriptStep Script_Click(i32 screen, u16 x, u16 y, u16 waitMs) {
    KeyScriptStep s;
    s.screen = screen;
    s.action = SCRIPT_CLICK;
    s.x = x;
    s.y = y;
    s.waitMs = waitMs;
    return s;
}

KeyScriptStep Script_Control(i32 screen, u16 id, u16 child, u16 waitMs) {
    // The id travels in the key field and the child in x, as Click_Fault expects.
    KeyScriptStep s = Script_Key(screen, id, waitMs);
    s.action = SCRIPT_CONTROL;
    s.x = child;
    return s;
}

KeyScriptStep Script_Entry(i32 screen, u16 entry, u16 waitMs) {
    KeyScriptStep s = Script_Key(screen, entry, waitMs);
    s.action = SCRIPT_ENTRY;
    return s;
}

KeyScriptStep Script_Repeat(KeyScriptStep step) {
    // Adds the flag and keeps the kind: an entry step's 3 becomes 0x83.
    step.action |= SCRIPT_REPEAT;
    return step;
}

KeyScriptStep Script_Order(const Cmd& order) {
    // No screen and zeros elsewhere, since Step_Fault refuses an order with any of these set.
    KeyScriptStep s = Script_Key(KEY_SCRIPT_NO_SCREEN, 0, 0);
    s.action = SCRIPT_ORDER;
    s.order = order;
    return s;
}

KeyScriptStep Script_Desync(u32 tick) {
    KeyScriptStep s = Script_Key(KEY_SCRIPT_NO_SCREEN, 0, 0);
    s.action = SCRIPT_DESYNC;
    s.tick = tick;
    return s;
}

KeyScriptStep Script_Close(i32 screen, u16 waitMs) {
    KeyScriptStep s = Script_Key(screen, 0, waitMs);
    s.action = SCRIPT_CLOSE;
    return s;
}

ByteWriter Key_Script_File(const std::vector<KeyScriptStep>& steps) {
    ByteWriter w;
    w.bytes(KEY_SCRIPT_MAGIC, sizeof KEY_SCRIPT_MAGIC)
        .u16(KEY_SCRIPT_VERSION)
        .u16(static_cast<u16>(steps.size()));
    for (const KeyScriptStep& s : steps) {
        w.i32(s.screen).u8(s.action).u16(s.key).u16(s.x).u16(s.y).u16(s.waitMs);
        if (s.action == SCRIPT_ORDER) Write_Sim_Order(w, s.order);
        if (s.action == SCRIPT_DESYNC) w.u32(s.tick);
    }
    return w;
}

bool Parse_Key_Script(const u8* data, std::size_t size, std::vector<KeyScriptStep>* out,
                      std::string* error) {
    Input_Reader r(data, size);
    const u8* magic = nullptr;
    if (!r.Bytes(sizeof KEY_SCRIPT_MAGIC, &magic) ||
        std::memcmp(magic, KEY_SCRIPT_MAGIC, sizeof KEY_SCRIPT_MAGIC) != 0)
        return Script_Refuse(error, "not a key script (no TVKS at its start)");
    u16 version = 0;
    u16 count = 0;
    if (!r.U16(&version) || !r.U16(&count)) return Script_Refuse(error, "the header is cut short");
    if (version < KEY_SCRIPT_FIRST_VERSION || version > KEY_SCRIPT_VERSION)
        return Script_Refuse(error, "key script version " + std::to_string(version) +
                                        " (this program reads versions " +
                                        std::to_string(KEY_SCRIPT_FIRST_VERSION) + " to " +
                                        std::to_string(KEY_SCRIPT_VERSION) + ")");
    // Sized once and not grown again, so lastOrder may point into it throughout the loop. The
    // steps go to *out only after the last check, which leaves the caller's vector untouched on a
    // refusal.
    std::vector<KeyScriptStep> steps(count);
    const Cmd* lastOrder = nullptr;
    bool desync = false;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const std::string step = "step " + std::to_string(k) + ": ";
        KeyScriptStep& s = steps[k];
        // One check covers the whole fixed part, which is why the results of the seven reads below
        // are not looked at.
        if (r.Left() < KEY_SCRIPT_STEP_SIZE)
            return Script_Refuse(error, step + "cut short (" + std::to_string(count) + " steps, " +
                                            std::to_string(r.Left()) + " bytes left for this one)");
        r.I32(&s.screen);
        r.U8(&s.action);
        r.U16(&s.key);
        r.U16(&s.x);
        r.U16(&s.y);
        r.U16(&s.waitMs);
        std::string fault = Step_Fault(s, version);
        // Step_Fault has refused a repeated order by now, so comparing the whole action byte is
        // enough. The record is read only when the step's own fields are good.
        if (fault.empty() && s.action == SCRIPT_ORDER) {
            const u8* record = nullptr;
            if (!r.Bytes(SIM_ORDER_SIZE, &record))
                return Script_Refuse(error, step + "its order record is cut short");
            s.order = Read_Sim_Order(record);
            // Null for the first order. Later ones are held against the order before them, even
            // with other kinds of step in between.
            fault = Sim_Order_Fault(s.order, lastOrder);
            lastOrder = &s.order;
        }
        if (fault.empty() && s.action == SCRIPT_DESYNC) {
            if (!r.U32(&s.tick)) return Script_Refuse(error, step + "its tick is cut short");
            // Tick 0 is refused, 1 is the lowest. When both faults apply, the second desync is the
            // one reported.
            if (s.tick < 1) fault = "a desync before the first tick";
            if (desync) fault = "a second desync";
            desync = true;
        }
        if (!fault.empty()) return Script_Refuse(error, step + fault);
    }
    // The steps must fill the image exactly.
    if (r.Left())
        return Script_Refuse(error, std::to_string(r.Left()) + " bytes after the last step");
    *out = std::move(steps);
    return true;
}

bool Load_Key_Script(const std::string& path, std::vector<KeyScriptStep>* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Script_Refuse(error, "cannot open the key script " + path);
    const std::vector<u8> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
    if (in.bad()) return Script_Refuse(error, "cannot read the key script " + path);
    if (!Parse_Key_Script(bytes.data(), bytes.size(), out, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}
