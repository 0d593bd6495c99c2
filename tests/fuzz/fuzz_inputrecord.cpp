// torv-sim's input record reader on arbitrary bytes: each input is read or
// refused with a reason; what is read writes back to the same bytes, and its
// first ticks are replayed on the demo battle of torv-sim's view (without a
// window): the clock, pointer and view each tick restored and its user
// commands run by the battle executor, then the battle saved. A fatal
// report while the record runs is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "sim/sim_input.h"
#include "sim/sim_run.h"
#include "sim/sim_view.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tools/demo/demo_data.h"
#include "tools/formats/input_record.h"

namespace {

constexpr std::size_t REPLAY_TICKS = 24;

std::string g_data;
std::string g_againPath;
Sim_Battle* g_battle = nullptr;

[[noreturn]] void Finding(i32 code) {
    std::fprintf(stderr, "fuzz_inputrecord: fatal report %d while a record ran: %s\n", code,
                 SystemErrorText);
    std::abort();
}
[[noreturn]] void Finding_Report(i32 code, const char*) {
    Finding(code);
}

bool Setup() {
    const std::string work = fuzz::Make_Work_Dir("inputrecord");
    g_data = work + "/demo";
    g_againPath = work + "/AGAIN.SAV";
    std::string error;
    if (!Demo_Write_Installation(g_data, &error)) {
        std::fprintf(stderr, "fuzz_inputrecord: %s\n", error.c_str());
        return false;
    }
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return false;
    SimOptions options;
    options.data = g_data;
    options.map = "DEMO.MAP";
    options.view = true;
    // A picture's view is the one without a window, as a replay's is.
    options.pngAt = 1;
    options.pngFile = work + "/unused.png";
    System_Error_Msg_Hook = Finding;
    Fatal_Report_Hooks.sendErrorReport = Finding_Report;
    g_battle = new Sim_Battle;
    const bool begun = g_battle->Begin(options, stderr);
    if (begun) {
        Sim_View_Start();
        Sim_Input_Start();
        // The game mouse's device thread must end before the program's
        // statics go, or the exit waits on it for ever.
        std::atexit(Sim_View_Close);
    }
    if (chdir(cwd) != 0) return false;
    return begun;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    InputRecord record;
    std::string error;
    if (!Parse_Input_Record(data, size, &record, &error)) {
        if (error.empty() || !record.ticks.empty()) __builtin_trap();
        return 0;
    }
    const std::vector<u8> back = Input_Record_File(record).data();
    if (back.size() != size || !std::equal(back.begin(), back.end(), data)) __builtin_trap();
    fuzz::InDir inside(g_data);
    const std::vector<Cmd> none;
    std::size_t next = 0;
    for (std::size_t k = 0; k < record.ticks.size() && k < REPLAY_TICKS; ++k)
        g_battle->Tick(none, &next, [&] { Sim_Input_Replay(record.ticks[k]); });
    if (!g_battle->Save(g_againPath)) Finding(0);
    return 0;
}
