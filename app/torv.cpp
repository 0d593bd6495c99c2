// torv [-tcpiphost ID [MAP]] [-tcpipjoin ID HOST] [ARENAHALL SERVER ID] [-cpN]:
// the game, started from its installation folder.
#include "core/shell/startup.h"
#include "screens/install/torv_install.h"

int main(int argc, char** argv) {
    Install_Torv_Hooks();
    return WinMain(nullptr, nullptr, argc, argv, SW_SHOWNORMAL);
}
