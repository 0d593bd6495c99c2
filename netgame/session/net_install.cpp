#include "netgame/session/net_install.h"

#include "control/command/net_commands.h"
#include "core/shell/game_reset.h"
#include "core/shell/shell_hooks.h"
#include "netgame/machine/machine_hooks.h"
#include "netgame/message/net_message.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"

namespace {

// Making a machine starts its game: no drop yet, not leaving.
void Reset_For_New_Machine() {
    Net_Session.lastDropFrame = 0;
    Net_Session.leaving = 0;
    Net_Session.dropConcluded = 0;
}

// The once-a-second and every-15-seconds jobs have no setting that asks for
// them and no work described, so nothing is scheduled.
i32 Start_Combat_Timers(i32) {
    return 1;
}

}  // namespace

void Install_Net_Session() {
    Net_Message_Source.gameStamp = [] { return Net_Session.gameStamp; };
    Net_Message_Source.commandFrame = NetCommandFrame;
    Net_Message_Source.sender = Net_Local_Sender;
    Machine_Hooks.localPlayerId = [] { return Net_Session.localPlayerId; };
    Machine_Hooks.currentTransport = [] { return static_cast<i32>(Net_Session.transport); };
    Machine_Hooks.resetSession = Reset_For_New_Machine;
    Net_Command_Hooks.sendCommandLists = Net_Send_Command_Lists;
    Battle_Hooks.networkSeed = [] { return Net_Session.gameStamp; };
    Shell_Hooks.NetSendLoadProgress = [](i32 percentage) {
        NetSendLoadProgress(percentage);
        return 1;
    };
    Shell_Hooks.Wait_All_Loaded = [](i32) { return NetAllLoaded(); };
    Shell_Hooks.Clear_Net_Started = [](i32) {
        Net_Session.gameStarted = 0;
        return 1;
    };
    Shell_Hooks.StartCombatTimers = Start_Combat_Timers;
}
