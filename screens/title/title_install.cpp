/*
 * Binds the shell's loading-screen hooks to one owned LoadScreen: create replaces it, show and
 * stop forward to it or answer 0 while there is none, and destroy frees it through WaitScreen's
 * destructor, which calls Stop.
 */
#include <memory>

#include "core/shell/shell_hooks.h"
#include "screens/title/title_screen.h"

namespace {

// The program's loading screen, from the start of WinMain to its end.
std::unique_ptr<LoadScreen> Load_Screen;

}  // namespace

void Install_TitleScreen() {
    ShellHooks& h = Shell_Hooks;
    h.LoadScreen_Create = [](i32) {
        Load_Screen = std::make_unique<LoadScreen>();
        return 1;
    };
    h.LoadScreen_Show = [](i32) { return Load_Screen ? Load_Screen->Show() : 0; };
    h.LoadScreen_Stop = [](i32) { return Load_Screen ? Load_Screen->Stop() : 0; };
    h.LoadScreen_Destroy = [](i32) {
        Load_Screen.reset();
        return 1;
    };
    h.Draw_Progress = [](i32 percent) { return Draw_Progress(percent); };
}
