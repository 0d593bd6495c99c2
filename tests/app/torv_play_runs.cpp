#include "tests/app/torv_play_runs.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/shell/startup.h"
#include "screens/profile/user_profile.h"
#include "sim/play_record.h"
#include "sim/play_script.h"
#include "tests/app/app_support.h"
#include "tests/support/demo_install.h"
#include "tools/formats/profile_writer.h"

namespace app_test {

namespace fs = std::filesystem;

namespace {
constexpr unsigned RUN_LIMIT_S = 300;
}

std::string TorvRuns::Prepare(const std::string& name) {
    const std::string root = work_.file(name);
    Copy_Demo_Installation(root + "/install");
    for (const char* dir : {"/config/torv", "/data", "/runtime"})
        fs::create_directories(root + dir);
    ProfileFile seen;
    seen.options[OPTION_INTRO_SEEN] = 1;
    Save_Profile(seen, root + "/config/torv/TORV.usr");
    return root;
}

void TorvRuns::Set_Environment(const std::string& root) {
    setenv("TORV_BACKEND", "headless", 1);
    setenv("TORV_AUDIO", "null", 1);
    setenv("TORV_REGISTRY", (root + "/runtime/registry").c_str(), 1);
    setenv("TORV_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    for (const char* v : {"TORV_RECORD", "TORV_REPLAY", "TORV_SCRIPT"}) unsetenv(v);
}

ChildResult TorvRuns::Run(const std::string& name,
                          const std::vector<std::pair<std::string, std::string>>& env) {
    const std::string root = Prepare(name);
    const std::string program = Program("torv");
    return Run_In_Child([&] {
        if (chdir((root + "/install").c_str()) != 0) std::_Exit(90);
        Set_Environment(root);
        for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        ::execv(program.c_str(), argv);
        std::_Exit(127);
    });
}

ChildResult TorvRuns::Run_Inside(const std::string& name, const std::function<void()>& setUp,
                                 const std::vector<std::pair<std::string, std::string>>& env) {
    const std::string root = Prepare(name);
    return Run_In_Child([&] {
        if (chdir((root + "/install").c_str()) != 0) std::_Exit(90);
        Set_Environment(root);
        // A run that goes wrong ends rather than waiting for ever; what it
        // printed is kept.
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        alarm(RUN_LIMIT_S);
        for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
        setUp();
        if (!Play_Script_Start(stderr) || !Play_Record_Start(stderr)) std::_Exit(2);
        char program[] = "torv";
        char* argv[] = {program, nullptr};
        const int code =
            Play_Record_Finish(WinMain(nullptr, nullptr, 1, argv, SW_SHOWNORMAL), stderr);
        std::printf("exit %d\n", code);
        std::fflush(nullptr);
        std::_Exit(code);
    });
}

ChildResult TorvRuns::Record(const std::string& name, const std::vector<KeyScriptStep>& script) {
    const std::string scriptFile = work_.file(name + ".tvks");
    Key_Script_File(script).save(scriptFile);
    return Run(name, {{"TORV_SCRIPT", scriptFile}, {"TORV_RECORD", work_.file(name + ".rec")}});
}

ChildResult TorvRuns::Replay(const std::string& name, const std::string& record) {
    return Run(name, {{"TORV_REPLAY", record}});
}

std::vector<i32> Recorded_Screens(const InputRecord& record) {
    std::vector<i32> screens;
    for (const PlayEvent& e : record.events)
        if (e.kind == PLAY_SCREEN) screens.push_back(e.screen);
    return screens;
}

u32 Recorded_Ticks(const InputRecord& record) {
    u32 ticks = 0;
    for (const PlayEvent& e : record.events) ticks += e.kind == PLAY_DIGEST;
    return ticks;
}

}  // namespace app_test
