// Loads arbitrary bytes as a saved game into the battle world of torv-sim on
// the demo installation (its definitions, map, units and teams), runs a game
// that loads 1,000 ticks through the task ring (past the deletion delay, a
// mist's linger and the command groups' waits), saves it and loads that save
// again. A load of the input that refuses it, with -1, 0 or a fatal report,
// is a pass; a fatal report once the game has loaded, while it runs or
// saves, and a refusal of the game's own save, are findings. Each input
// loads into the world the one before left, as a player's next load does
// after a refused one.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "sim/sim_run.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tools/demo/demo_data.h"

namespace {

constexpr u32 RUN_TICKS = 1000;

std::string g_data;
std::string g_savePath;
std::string g_againPath;
Sim_Battle* g_battle = nullptr;

// Once the game has loaded every fatal report is a broken invariant: the
// input that led there is kept by the fuzzer as a crash.
[[noreturn]] void Finding(i32 code) {
    std::fprintf(stderr, "fuzz_gameload: fatal report %d after a successful load: %s\n", code,
                 SystemErrorText);
    std::abort();
}
[[noreturn]] void Finding_Report(i32 code, const char*) {
    Finding(code);
}

// While a load runs, the report refuses the input and the harness goes on.
void Refuse_Fatal_Reports() {
    fuzz::Reject_On_System_Error();
    fuzz::Reject_On_Fatal_Report();
}

void Fatal_Reports_Are_Findings() {
    System_Error_Msg_Hook = Finding;
    Fatal_Report_Hooks.sendErrorReport = Finding_Report;
}

bool Setup() {
    const std::string work = fuzz::Make_Work_Dir("gameload");
    g_data = work + "/demo";
    g_savePath = work + "/FUZZ.SAV";
    g_againPath = work + "/AGAIN.SAV";
    std::string error;
    if (!Demo_Write_Installation(g_data, &error)) {
        std::fprintf(stderr, "fuzz_gameload: %s\n", error.c_str());
        return false;
    }
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return false;
    SimOptions options;
    options.data = g_data;
    options.map = "DEMO.MAP";
    // The battle lives as long as the process: its world is the one each
    // input loads into.
    g_battle = new Sim_Battle;
    Fatal_Reports_Are_Findings();
    const bool begun = g_battle->Begin(options, stderr);
    // Begin enters the installation; libFuzzer reads its folders by
    // relative path.
    if (chdir(cwd) != 0) return false;
    return begun;
}

}  // namespace

// The installation and the battle are made before the first input, so that
// their time never counts against an input's time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!Setup()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Write_Input(g_savePath, data, size);
    fuzz::InDir inside(g_data);
    Refuse_Fatal_Reports();
    i32 loaded = 0;
    try {
        loaded = g_battle->Load(g_savePath);
    } catch (const fuzz::Rejected&) {
        // A fatal report stopped the load part-way: the table is left as a
        // refused load leaves it, so that the next input's load starts from
        // the game's end and reset as it would after "Can't load the saved
        // game.".
        InstTbl_LoadFailed();
    }
    Fatal_Reports_Are_Findings();
    if (loaded != 1) return 0;
    std::vector<Cmd> none;
    std::size_t next = 0;
    for (u32 k = 0; k < RUN_TICKS; ++k) g_battle->Tick(none, &next);
    if (!g_battle->Save(g_againPath)) Finding(0);
    // What the game saved it loads again, whole.
    if (g_battle->Load(g_againPath) != 1) {
        std::fprintf(stderr, "fuzz_gameload: the game refused its own save\n");
        std::abort();
    }
    return 0;
}
