// The key script's reader (TORV_SCRIPT) on arbitrary bytes: each input is
// read or refused with a reason, nothing kept; what is read writes back to
// the same bytes (a version 1 script to a version 2 one that reads back to
// the same steps), its orders' ticks never go down, at most one desync is
// there, and the script is taken up with its orders and desync set apart.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/shell/net_calls.h"
#include "core/shell/shell_hooks.h"
#include "sim/play_script.h"
#include "tools/formats/key_script.h"

namespace {

bool Same(const KeyScriptStep& a, const KeyScriptStep& b) {
    return a.screen == b.screen && a.action == b.action && a.key == b.key && a.x == b.x &&
           a.y == b.y && a.waitMs == b.waitMs && a.tick == b.tick &&
           std::memcmp(&a.order, &b.order, sizeof a.order) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<KeyScriptStep> steps;
    std::string error;
    if (!Parse_Key_Script(data, size, &steps, &error)) {
        if (error.empty() || !steps.empty()) __builtin_trap();
        return 0;
    }
    const std::vector<u8> back = Key_Script_File(steps).data();
    const bool firstVersion = size >= 6 && data[4] == 1 && data[5] == 0;
    if (!firstVersion && (back.size() != size || std::memcmp(back.data(), data, size) != 0))
        __builtin_trap();
    std::vector<KeyScriptStep> again;
    if (!Parse_Key_Script(back.data(), back.size(), &again, &error) || again.size() != steps.size())
        __builtin_trap();
    std::size_t screenSteps = 0, desyncs = 0;
    i32 lastTick = 0;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        if (!Same(steps[k], again[k])) __builtin_trap();
        desyncs += steps[k].action == SCRIPT_DESYNC;
        screenSteps += steps[k].action != SCRIPT_DESYNC && steps[k].action != SCRIPT_ORDER;
        if (steps[k].action != SCRIPT_ORDER) continue;
        if (steps[k].order.executeTick < lastTick) __builtin_trap();
        lastTick = steps[k].order.executeTick;
    }
    if (desyncs > 1) __builtin_trap();
    Play_Script_Begin(steps);
    if (Play_Script_Left() != screenSteps) __builtin_trap();
    Play_Script_Begin({});
    return 0;
}
