/*
 * Connects the lobby game screens to the front end by storing functions in two hook records, then
 * registers the screens. Popup text travels through shared buffers, and the return after a battle
 * hangs on ReturnToLobbyFlag.
 */
#include "screens/install/lobby_game_front_hooks.h"

#include "core/shell/outer_loop.h"
#include "online/lobbygame/lobby_confirm_screens.h"
#include "online/lobbygame/lobby_front_hooks.h"
#include "online/lobbygame/lobby_game.h"
#include "screens/frame/front_frame.h"
#include "screens/ingame/game_over_panel.h"
#include "screens/popup/message_popup.h"
#include "ui/lists/tree_helpers.h"

namespace {

void Lobby_Fill_Popup(const char* text, const char* button) {
    Copy_Limited_String(Popup_Message, text, POPUP_TEXT_SIZE);
    Copy_Limited_String(Popup_Button_Help, button, POPUP_TEXT_SIZE);
    Popup_Cancel_Help[0] = 0;
}

i32 Lobby_Return_If_Online() {
    if (!ReturnToLobbyFlag) return 0;
    // Cleared before the call, so one request is served once; the next call returns 0 unless the
    // flag was set again.
    ReturnToLobbyFlag = 0;
    return Lobby_Return_After_Battle();
}

}  // namespace

void Install_Lobby_Game_Front_Hooks() {
    Lobby_Game_Front_Hooks.fillMessagePopup = Lobby_Fill_Popup;
    Lobby_Game_Front_Hooks.freePanelImage = [] { Free_Panel_Image(); };
    Front_End_Hooks.returnToLobby = Lobby_Return_If_Online;
    Install_Lobby_Game_Screens();
}
