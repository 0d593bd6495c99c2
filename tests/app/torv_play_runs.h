// Headless runs of the game program for its end-to-end tests: each run on a
// fresh copy of the demo installation with user folders of its own (whose
// profile has seen the intro, unless they are to start empty), with a key
// script, recording or replaying.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/net_machines.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/input_record.h"
#include "tools/formats/key_script.h"

namespace app_test {

// USB keyboard usages the backend reports.
constexpr u16 USB_ENTER = 0x28;
constexpr u16 USB_ESC = 0x29;
constexpr u16 USB_F1 = 0x3A;
constexpr u16 USB_F4 = 0x3D;
constexpr u16 USB_F5 = 0x3E;
constexpr u16 USB_F6 = 0x3F;
constexpr u16 USB_DOWN = 0x51;
constexpr u16 USB_UP = 0x52;

class TorvRuns {
  public:
    // The runs that follow start with empty user folders, as a new user's:
    // no profile, so the intro plays.
    void Empty_User_Folders() { emptyUser_ = true; }
    // The runs that follow start with this saved game in the user's SAVE
    // folder, under the name.
    void Saved_Game(const std::string& file, const std::string& name) { savedGame_ = {file, name}; }
    // Runs torv in a fresh folder named `name` with the variables set.
    ChildResult Run(const std::string& name,
                    const std::vector<std::pair<std::string, std::string>>& env);
    // Runs the game in a child of this process in such a folder, as torv's
    // main() does, with the variables set: setUp installs the game's hooks
    // (and whatever watches them), then the game runs; "exit N" ends the
    // output.
    ChildResult Run_Inside(const std::string& name, const std::function<void()>& setUp,
                           const std::vector<std::pair<std::string, std::string>>& env = {});
    // Writes the script and the run's record path: a scripted run that
    // records into file(name + ".rec").
    ChildResult Record(const std::string& name, const std::vector<KeyScriptStep>& script);
    ChildResult Replay(const std::string& name, const std::string& record);
    // One process of a test of several: torv with the arguments in a fresh
    // folder `name` of its own (the installation's copy it starts in, user
    // folders, runtime folder with the single-copy lock, registry file),
    // its sockets bound at address, with the variables added; for
    // net_machines::Run_Together.
    net_machines::Process Machine(const std::string& name, const std::string& address,
                                  const std::vector<std::string>& args,
                                  const std::vector<std::pair<std::string, std::string>>& env);
    std::string file(const std::string& name) const { return work_.file(name); }

  private:
    // The folder's installation and user folders; the installation's path.
    std::string Prepare(const std::string& name);
    static std::vector<std::pair<std::string, std::string>> Environment(const std::string& root);
    static void Set_Environment(const std::string& root);

    TempDir work_;
    bool emptyUser_ = false;
    std::pair<std::string, std::string> savedGame_;
};

// The game as the long runs play it (after Install_Torv_Hooks): the clock
// moved on by the battle's loop, a tick's worth a pass, and by a little a
// front-end pass; the battle's drawing left out (no digest covers it, and
// it takes most of the time).
void Install_Fast_Game();
// The team's units die the way the game kills one.
void Destroy_Team_Units(i32 team);
// Once the battle has run to the tick, the team's units die (after
// `first`, when given, has run): a battle won early. Hooks the battle's
// tick, after the game's hooks are installed.
void Defeat_Team_At(i32 team, u32 tick, void (*first)() = nullptr);

// Campaign A-1 from the main menu: chosen, briefed, started; its game-over
// box and score screen passed; then Esc back from the next briefing through
// the campaign choice and out of the main menu.
std::vector<KeyScriptStep> First_Stage_Script();

// The screens the record's run started, in order.
std::vector<i32> Recorded_Screens(const InputRecord& record);
// The same, as "1 36 37 ".
std::string Recorded_Screen_Line(const InputRecord& record);
// The ticks whose digests the record holds.
u32 Recorded_Ticks(const InputRecord& record);

}  // namespace app_test
