// torv [-tcpiphost ID [MAP]] [-tcpipjoin ID HOST] [ARENAHALL SERVER ID] [-cpN]:
// the game, started from its installation folder. TORV_RECORD=FILE records
// the run, TORV_REPLAY=FILE replays one headless, TORV_SCRIPT=FILE presses
// a key script's keys, TORV_DIGESTS=FILE writes each tick's state digest.
#include <cstdio>

#include "app/program_help.h"
#include "core/shell/startup.h"
#include "screens/install/online_install.h"
#include "screens/install/torv_install.h"
#include "sim/play_digests.h"
#include "sim/play_record.h"
#include "sim/play_script.h"

namespace {
constexpr char USAGE[] =
    "usage: torv [-tcpiphost ID [MAP]] [-tcpipjoin ID HOST] [ARENAHALL SERVER ID] [-cpN]\n"
    "  run from the installation folder; TORV_RECORD=FILE records the run,\n"
    "  TORV_REPLAY=FILE replays one, TORV_SCRIPT=FILE presses a key script's keys,\n"
    "  TORV_DIGESTS=FILE writes each battle tick's state digest\n";
}  // namespace

int main(int argc, char** argv) {
    if (Help_Asked(argc, argv, USAGE)) return 0;
    Install_Torv_Hooks();
    if (!Play_Script_Start(stderr) || !Play_Digests_Start(stderr) || !Play_Record_Start(stderr))
        return 2;
    const int code = WinMain(nullptr, nullptr, argc, argv, SW_SHOWNORMAL);
    Leave_Online_Service_At_Exit();
    Play_Digests_Finish();
    return Play_Record_Finish(code, stderr);
}
