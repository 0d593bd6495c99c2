/*
 * Gives the lobby screens calls that work whether or not the front end has filled the hooks, and
 * requests the message and error popups.
 */
#include "online/search/lobby_search_hooks.h"

#include "control/text/text_tables.h"
#include "online/lobbystate/lobby_ui_state.h"

LobbySearchHooks Lobby_Search_Hooks;

namespace {

constexpr i32 SCREEN_MESSAGE_BOX = 50;

}  // namespace

i32 Lobby_Init_Menu_Resources() {
    // An unfilled hook answers 1, so callers go on as if the resources were loaded.
    return Lobby_Search_Hooks.initMenuResources ? Lobby_Search_Hooks.initMenuResources() : 1;
}

void Lobby_Free_Panel_Image() {
    if (Lobby_Search_Hooks.freePanelImage) Lobby_Search_Hooks.freePanelImage();
}

void Lobby_Message_Box(const char* text, i32 returnTo) {
    if (Lobby_Search_Hooks.fillMessagePopup) Lobby_Search_Hooks.fillMessagePopup(text);
    SetNextPanel(SCREEN_MESSAGE_BOX, returnTo);
}

void Lobby_Error_Box(i32 messageId) {
    // The text is left in the panel manager first, for the error box requested next.
    PanelManager.pendingErrorText = GetErrorMsg(messageId);
    SetNextPanel(SCREEN_ERROR_BOX, SCREEN_LOBBY_MAIN);
}
