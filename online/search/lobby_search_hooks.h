// What the search, ranking and guild screens call of the front end, which is
// built above the online library (its menu resources, its background image
// and its message popup). The front end fills the hooks at start-up. Empty:
// the resources are ready, there is no image to free and the popup shows
// nothing.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"
#include "ui/panel/panel_manager.h"

struct LobbySearchHooks {
    i32 (*initMenuResources)() = nullptr;
    i32 (*freePanelImage)() = nullptr;
    // Fills the message popup (screen 50): the text, the button text "OK"
    // and an empty second text; the caller then requests the popup.
    void (*fillMessagePopup)(const char* text) = nullptr;
    // The popup's button text and second text, the help labels of the
    // search screen's buttons.
    const char* (*popupButtonText)() = nullptr;
    const char* (*popupSecondText)() = nullptr;
};
extern LobbySearchHooks Lobby_Search_Hooks;

// Helpers over the hooks for the three screens.
i32 Lobby_Init_Menu_Resources();
void Lobby_Free_Panel_Image();
// The message popup with the text, returning to the screen.
void Lobby_Message_Box(const char* text, i32 returnTo);
// The error box (screen 72) with the message id's text, back to the lobby.
void Lobby_Error_Box(i32 messageId);
