// Loads arbitrary bytes as a saved game into the stand-in battle. Each input
// loads or is refused: not a saved game (-1), or a fatal report, which the
// harness turns into a rejection and clears up after.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/core/standin_world.h"

namespace {
struct Refused {};

[[noreturn]] void Refuse(i32) {
    throw Refused{};
}

// The file goes to a folder of its own, named by absolute path: libFuzzer
// reads corpus folders by relative path, so the working folder stays put.
std::string g_savePath;

bool Setup() {
    char pattern[] = "/tmp/torv-fuzz-gameload-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    g_savePath = std::string(pattern) + "/FUZZ";
    standin::Start();
    System_Error_Msg_Hook = Refuse;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    FILE* f = std::fopen((g_savePath + ".SAV").c_str(), "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    standin::Reset();
    try {
        GameLoadFile(g_savePath.c_str());
    } catch (const Refused&) {
    }
    standin::Reset();
    return 0;
}
