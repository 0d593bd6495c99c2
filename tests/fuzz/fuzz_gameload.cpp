// Loads arbitrary bytes as a saved game into the stand-in battle. Each input
// loads or is refused: not a saved game (-1), or a fatal report, which the
// harness turns into a rejection and clears up after.
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/core/standin_world.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "world/registry/deattack_regions.h"
#include "world/registry/destealth_units.h"
#include "world/registry/registry_install.h"
#include "world/registry/sdi_registry.h"

namespace {
// The file goes to a folder of its own, named by absolute path: libFuzzer
// reads corpus folders by relative path, so the working folder stays put.
std::string g_savePath;

bool Setup() {
    g_savePath = fuzz::Make_Work_Dir("gameload") + "/FUZZ";
    standin::Start();
    Install_Registry_Hooks();
    fuzz::Reject_On_System_Error();
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::Write_Input(g_savePath + ".SAV", data, size);

    standin::Reset();
    try {
        GameLoadFile(g_savePath.c_str());
    } catch (const fuzz::Rejected&) {
    }
    DeAttack_FreeAll();
    DeStealth_FreeAll();
    SDI_FreeAll();
    standin::Reset();
    return 0;
}
