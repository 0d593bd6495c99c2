// torv-sim's battle in a window on a private X server with SDL's disk
// audio driver: what the window's audio device plays (battle music, the
// fight's sounds) reaches the file, and it is not silence.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "tests/app/app_support.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb.h"
#include "tools/demo/demo_fight.h"

using app_test::Run_Program;

TEST(TorvSimAudio, TheWindowsAudioDeviceHearsTheBattle) {
    if (!Platform_Has_Sdl2()) GTEST_SKIP() << "built without SDL2";
    if (!Have_Program("Xvfb")) GTEST_SKIP() << "no Xvfb";
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    pid_t server = 0;
    const int display = Start_Xvfb(&server, 1024, 768);
    ASSERT_GE(display, 0);
    const std::string raw = dir.file("audio.raw");
    // SDL's audio start leaves blocks of a client library it unloads again;
    // their stacks name no module a suppression could match. The battle's
    // own leaks are the headless runs' business.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = std::string(asan ? asan : "") + ":detect_leaks=0";
    const ChildResult r =
        Run_Program("torv-sim",
                    {"--data", dir.file("demo"), "--map", "DEMO.MAP", "--orders",
                     dir.file("demo/") + DEMO_FIGHT_ORDERS, "--ticks", "150", "--view"},
                    {{"DISPLAY", ":" + std::to_string(display)},
                     {"TORV_BACKEND", "sdl2"},
                     {"SDL_AUDIODRIVER", "disk"},
                     {"SDL_DISKAUDIOFILE", raw},
                     {"RENDER3D", "SOFTWARE"},
                     {"ASAN_OPTIONS", asanOptions}});
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bytes = Whole_File(raw);
    long audible = 0;
    for (std::size_t k = 0; k + 1 < bytes.size(); k += 2)
        if (bytes[k] != 0 || bytes[k + 1] != 0) ++audible;
    EXPECT_GT(bytes.size(), 22050u);  // more than a quarter second of stereo
    EXPECT_GT(audible, static_cast<long>(bytes.size() / 8));
}
