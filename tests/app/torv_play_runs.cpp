/*
 * Gives each test run of the game a private folder tree under the temporary directory, then starts
 * the game on it in one of three ways. Run replaces a child process with the built program,
 * Run_Inside calls WinMain in the child so that a test can install hooks first, and Machine only
 * describes a process for its caller to start. The three build on Prepare and Environment, whose
 * paths have to agree. The free functions after them speed up or steer a game from inside its
 * process, and read back what a record holds.
 */
#include "tests/app/torv_play_runs.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "core/shell/startup.h"
#include "platform/clock.h"
#include "screens/frame/front_frame.h"
#include "screens/profile/user_profile.h"
#include "screens/score/score_screen.h"
#include "sim/play_digests.h"
#include "sim/play_record.h"
#include "sim/play_script.h"
#include "tests/app/app_support.h"
#include "tests/support/demo_install.h"
#include "tools/formats/profile_writer.h"

namespace app_test {

namespace fs = std::filesystem;

namespace {

constexpr unsigned RUN_LIMIT_S = 300;
constexpr u32 BATTLE_PASS_MS = 50;
constexpr u32 FRONT_END_PASS_MS = 1;
constexpr i32 RELEASE_SITE = 7;

// The hook that Install_Fast_Game replaced; Fast_Clock passes each call on to it.
ShellHookFn realRunCommands = nullptr;

// The front end's waits are timed by the script's own clock: its passes
// move the game's on only a little.
i32 Fast_Clock(i32 arg) {
    // The first pass takes the clock over at its present reading, so game time carries on from
    // there without a jump.
    if (!Platform_Clock_Is_Driven()) Platform_Clock_Drive(timeGetTime());
    // The clock moves before the real hook runs, so the commands see the new time. Twenty battle
    // passes make one second; the front end needs a thousand.
    Platform_Clock_Advance(battleRunning ? BATTLE_PASS_MS : FRONT_END_PASS_MS);
    return realRunCommands ? realRunCommands(arg) : 0;
}

}  // namespace

// Returns the root of the run's tree; callers append "/install" themselves.
std::string TorvRuns::Prepare(const std::string& name) {
    const std::string root = work_.file(name);
    Copy_Demo_Installation(root + "/install");
    for (const char* dir : {"/config/torv", "/data", "/runtime"})
        fs::create_directories(root + dir);
    // copy_file throws when its target exists, so with a saved game set each run needs a name of
    // its own.
    if (!savedGame_.first.empty()) {
        fs::create_directories(root + "/data/torv/SAVE");
        fs::copy_file(savedGame_.first, root + "/data/torv/SAVE/" + savedGame_.second);
    }
    // Only the profile is left out for an empty user: a saved game has already been copied by now.
    if (emptyUser_) return root;
    ProfileFile seen;
    seen.options[OPTION_INTRO_SEEN] = 1;
    Save_Profile(seen, root + "/config/torv/TORV.usr");
    return root;
}

// XDG_CONFIG_HOME has to stay root + "/config", since Prepare writes the profile to config/torv
// below it.
std::vector<std::pair<std::string, std::string>> TorvRuns::Environment(const std::string& root) {
    return {{"TORV_BACKEND", "headless"},
            {"TORV_AUDIO", "null"},
            {"TORV_REGISTRY", root + "/runtime/registry"},
            {"TORV_RUNTIME_DIR", root + "/runtime"},
            {"XDG_CONFIG_HOME", root + "/config"},
            {"XDG_DATA_HOME", root + "/data"},
            {"ASAN_OPTIONS", "detect_leaks=0"}};
}

// Changes the environment of the calling process, so it is called only within a child.
void TorvRuns::Set_Environment(const std::string& root) {
    for (const auto& [key, value] : Environment(root)) setenv(key.c_str(), value.c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Cleared before the caller's own variables are set, so a value inherited from the test's
    // shell cannot turn a plain run into a replay, while one passed in env survives.
    for (const char* v : {"TORV_RECORD", "TORV_REPLAY", "TORV_SCRIPT", "TORV_DIGESTS"}) unsetenv(v);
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
        // Reached only when execv fails, as it does not return on success.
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
        // SIGALRM is left to end the child, so an overlong run dies by a signal and gives no exit
        // code.
        alarm(RUN_LIMIT_S);
        for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
        setUp();
        // The first start that fails ends the child with status 2, before WinMain is entered.
        if (!Play_Script_Start(stderr) || !Play_Digests_Start(stderr) || !Play_Record_Start(stderr))
            std::_Exit(2);
        char program[] = "torv";
        char* argv[] = {program, nullptr};
        const int game = WinMain(nullptr, nullptr, 1, argv, SW_SHOWNORMAL);
        Play_Digests_Finish();
        // The record has the last word on the exit status: it is given the game's result and
        // returns the code to leave with.
        const int code = Play_Record_Finish(game, stderr);
        std::printf("exit %d\n", code);
        // _Exit need not flush stdio, so buffered output is written out first.
        std::fflush(nullptr);
        std::_Exit(code);
    });
}

net_machines::Process TorvRuns::Machine(
    const std::string& name, const std::string& address, const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& env) {
    net_machines::Process p;
    const std::string root = Prepare(name);
    p.folder = root + "/install";
    p.args = args;
    p.env = Environment(root);
    // What this process was given for its own runs is not passed on.
    for (const char* v : {"TORV_RECORD", "TORV_REPLAY", "TORV_SCRIPT", "TORV_DIGESTS",
                          "TORV_LOADED", "DBUS_SESSION_BUS_ADDRESS"})
        p.env.emplace_back(v, "");
    p.env.emplace_back("TORV_NET_ADDRESS", address);
    p.env.emplace_back("TORV_LINK_ADDRESS", address);
    // A caller's variable replaces the entry of the same key, so no key is listed twice:
    // TORV_SCRIPT overwrites the empty value set above, while an unknown key is appended.
    for (const auto& kv : env) {
        bool replaced = false;
        for (auto& have : p.env)
            if (have.first == kv.first) have.second = kv.second, replaced = true;
        if (!replaced) p.env.push_back(kv);
    }
    return p;
}

// Script and record lie beside the run's folder: "live" gives live.tvks and live.rec next to
// live/.
ChildResult TorvRuns::Record(const std::string& name, const std::vector<KeyScriptStep>& script) {
    const std::string scriptFile = work_.file(name + ".tvks");
    Key_Script_File(script).save(scriptFile);
    return Run(name, {{"TORV_SCRIPT", scriptFile}, {"TORV_RECORD", work_.file(name + ".rec")}});
}

// The child has made its install folder current, so a relative record path would be looked up
// there.
ChildResult TorvRuns::Replay(const std::string& name, const std::string& record) {
    return Run(name, {{"TORV_REPLAY", record}});
}

// Call it once per process: a second call would save Fast_Clock as the real hook, and it would
// then call itself without end.
void Install_Fast_Game() {
    realRunCommands = Shell_Hooks.RunUserCommands;
    Shell_Hooks.RunUserCommands = Fast_Clock;
    Shell_Hooks.RepaintFrame = [](i32) { return 1; };
}

void Destroy_Team_Units(i32 team) {
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        // Empty slots are skipped, and the object is not touched again after its Release.
        if (o && o->GetTeam() == team && o->IsUnit()) {
            o->Destroy();
            o->Release(0, RELEASE_SITE);
        }
    }
}

// The briefing, campaign and main menu each come twice: the first key goes forward, the second is
// the Esc on the way back.
std::vector<KeyScriptStep> First_Stage_Script() {
    return {
        Script_Key(SCREEN_MAIN_MENU, USB_F1, 300),   Script_Key(SCREEN_CAMPAIGN, USB_ENTER, 300),
        Script_Key(SCREEN_BRIEFING, USB_ENTER, 300), Script_Key(PANEL_GAME_OVER, USB_ENTER, 300),
        Script_Key(SCREEN_SCORE, USB_ESC, 300),      Script_Key(SCREEN_BRIEFING, USB_ESC, 300),
        Script_Key(SCREEN_CAMPAIGN, USB_ESC, 300),   Script_Key(SCREEN_MAIN_MENU, USB_ESC, 300),
    };
}

std::vector<i32> Recorded_Screens(const InputRecord& record) {
    std::vector<i32> screens;
    // Repeats are kept: main menu, campaign and back gives three entries.
    for (const PlayEvent& e : record.events)
        if (e.kind == PLAY_SCREEN) screens.push_back(e.screen);
    return screens;
}

// Each number is followed by a space, the last one too, so expected strings end in one, as in "1 2
// 10 2 1 "; a record without screens gives an empty string.
std::string Recorded_Screen_Line(const InputRecord& record) {
    std::string line;
    for (i32 s : Recorded_Screens(record)) line += std::to_string(s) + " ";
    return line;
}

u32 Recorded_Ticks(const InputRecord& record) {
    u32 ticks = 0;
    // The comparison adds 1 for a digest event and 0 for other kinds.
    for (const PlayEvent& e : record.events) ticks += e.kind == PLAY_DIGEST;
    return ticks;
}

}  // namespace app_test
