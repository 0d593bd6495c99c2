// Fills the lobby game screens' calls into the front end (the message popup,
// the background image, the return to the lobby after a battle) and
// registers the password prompts of a game and a channel.
#pragma once

void Install_Lobby_Game_Front_Hooks();
