// What the lobby's game and prompt screens call of the front end, which is
// built above this library. The front end fills these at start-up. Empty:
// no popup text is kept and there is no background image to release.
#pragma once

#include "platform/types.h"

struct LobbyGameFrontHooks {
    // Fills the message popup (screen 50): the text, the button text and an
    // empty second text; the caller then requests the popup.
    void (*fillMessagePopup)(const char* text, const char* button) = nullptr;
    // Releases the current screen's background image.
    void (*freePanelImage)() = nullptr;
};
extern LobbyGameFrontHooks Lobby_Game_Front_Hooks;
