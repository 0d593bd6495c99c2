// torv [-tcpiphost ID [MAP]] [-tcpipjoin ID HOST] [ARENAHALL SERVER ID] [-cpN]:
// the game, started from its installation folder.
#include "ai/install/game_hooks.h"
#include "control/repaint/repaint_shell_hooks.h"
#include "core/shell/startup.h"

int main(int argc, char** argv) {
    Install_Game_Hooks();
    Install_Repaint_Shell_Hooks();
    return WinMain(nullptr, nullptr, argc, argv, SW_SHOWNORMAL);
}
