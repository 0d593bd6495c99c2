/*
 * Holds three lobby messages in a table built once, on the first call.
 */
#include "tools/demo/demo_lobby_game_texts.h"

const std::vector<DemoText>& Demo_Lobby_Game_Texts() {
    static const std::vector<DemoText> texts = {
        {4505, "Could not join the game."},
        {4622, "Password"},
        {28214, "Could not enter the channel."},
    };
    return texts;
}
