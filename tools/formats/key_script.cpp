#include "tools/formats/key_script.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/input_feed.h"
#include "tools/formats/input_reader.h"

namespace {

constexpr std::size_t KEY_SCRIPT_STEP_SIZE = 4 + 1 + 2 + 2 + 2 + 2;

bool Script_Refuse(std::string* error, const std::string& what) {
    *error = what;
    return false;
}

std::string Step_Fault(const KeyScriptStep& s) {
    if (s.screen < KEY_SCRIPT_NO_SCREEN || s.screen > KEY_SCRIPT_MAX_SCREEN)
        return "screen " + std::to_string(s.screen) + " is no screen";
    if (s.action == SCRIPT_KEY) {
        if (Input_Key_Number(s.key) == 0)
            return "key " + std::to_string(s.key) + " is no keyboard key";
        if (s.x || s.y) return "a key step with a point";
        return "";
    }
    if (s.action == SCRIPT_CONTROL) return s.y ? "a control's click with a point" : "";
    if (s.action == SCRIPT_ENTRY) return s.x || s.y ? "an entry's click with a point" : "";
    if (s.action != SCRIPT_CLICK) return "action " + std::to_string(s.action) + " is unknown";
    if (s.key) return "a click with a key";
    if (s.x > KEY_SCRIPT_MAX_POINT || s.y > KEY_SCRIPT_MAX_POINT)
        return "the point " + std::to_string(s.x) + ", " + std::to_string(s.y) +
               " is off any screen";
    return "";
}

}  // namespace

KeyScriptStep Script_Key(i32 screen, u16 key, u16 waitMs) {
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

ByteWriter Key_Script_File(const std::vector<KeyScriptStep>& steps) {
    ByteWriter w;
    w.bytes(KEY_SCRIPT_MAGIC, sizeof KEY_SCRIPT_MAGIC)
        .u16(KEY_SCRIPT_VERSION)
        .u16(static_cast<u16>(steps.size()));
    for (const KeyScriptStep& s : steps)
        w.i32(s.screen).u8(s.action).u16(s.key).u16(s.x).u16(s.y).u16(s.waitMs);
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
    if (version != KEY_SCRIPT_VERSION)
        return Script_Refuse(error, "key script version " + std::to_string(version) +
                                        " (this program reads version " +
                                        std::to_string(KEY_SCRIPT_VERSION) + ")");
    if (r.Left() != static_cast<std::size_t>(count) * KEY_SCRIPT_STEP_SIZE)
        return Script_Refuse(error, std::to_string(count) + " steps in " +
                                        std::to_string(r.Left()) + " bytes (each takes " +
                                        std::to_string(KEY_SCRIPT_STEP_SIZE) + ")");
    std::vector<KeyScriptStep> steps(count);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        KeyScriptStep& s = steps[k];
        r.I32(&s.screen);
        r.U8(&s.action);
        r.U16(&s.key);
        r.U16(&s.x);
        r.U16(&s.y);
        r.U16(&s.waitMs);
        const std::string fault = Step_Fault(s);
        if (!fault.empty()) return Script_Refuse(error, "step " + std::to_string(k) + ": " + fault);
    }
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
