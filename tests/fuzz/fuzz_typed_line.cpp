// Typed lines of arbitrary bytes during the demo battle of torv-sim, with
// its real teams and definitions: each line goes through the chat line's
// command parser, then the set/show parser alone, and the battle runs the
// commands they issued. Byte 0 chooses the game type (bit 0: a network
// game, where no line may be consumed); the rest is lines split at line
// feeds. Nothing may stop the game. One battle serves the whole run, so
// each input meets the world the inputs before it left.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "engine/base/engine_clock.h"
#include "engine/base/game_services.h"
#include "netgame/machine/machine_hooks.h"
#include "screens/chat/typed_commands.h"
#include "sim/sim_run.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tools/demo/demo_data.h"

namespace {

constexpr u32 FRAMES = 4;
constexpr std::size_t MAX_LINE = 256;

std::string g_data;
// Kept for the whole process and never ended: its end at exit would run
// after the game's own statics are gone.
Sim_Battle* g_battle = nullptr;

[[noreturn]] void Stop(i32) {
    std::abort();
}

bool Setup() {
    g_data = fuzz::Make_Work_Dir("typed_line") + "/demo";
    std::string error;
    if (!Demo_Write_Installation(g_data, &error)) std::abort();
    fuzz::InDir here(g_data);
    SimOptions options;
    options.data = g_data;
    options.map = "DEMO.MAP";
    g_battle = new Sim_Battle;
    if (!g_battle->Begin(options, stderr)) std::abort();
    System_Error_Msg_Hook = Stop;
    Fatal_Report_Hooks.sendErrorReport = [](i32, const char*) { std::abort(); };
    Machine_Hooks.informCheater = [](i32, i32) {};
    return true;
}

// The lines of the input, each cut as the chat bar's buffer cuts it.
std::vector<std::string> Lines_Of(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.emplace_back();
        } else if (data[i] != 0 && lines.back().size() < MAX_LINE) {
            lines.back() += static_cast<char>(data[i]);
        }
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready || size < 1) return 0;
    fuzz::InDir here(g_data);
    const bool network = data[0] & 1;
    GetGameInfoManager()->gameType = network ? GAME_NETWORK : GAME_SKIRMISH;
    for (const std::string& line : Lines_Of(data + 1, size - 1)) {
        if (TypedCommand_Parse(line.c_str()) && network) std::abort();
        TypedSetShow_Parse(line.c_str());
    }
    const std::vector<Cmd> none;
    std::size_t next = 0;
    for (u32 frame = 0; frame < FRAMES; ++frame) g_battle->Tick(none, &next);
    GetGameInfoManager()->gameType = GAME_SKIRMISH;
    Set_Frame_Rate(30);
    return 0;
}
