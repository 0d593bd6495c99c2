// The password prompts of a protected game (83) and channel (84): a wrong or
// empty password brings the prompt back without a message, close and cancel
// return to the lobby window, the right one joins.
#pragma once

#include "platform/types.h"

// The message shown when the service refused the channel.
constexpr i32 TEXT_CHANNEL_JOIN_REFUSED = 28214;

void Exit_JoinGameConfirm_Panel();
void Exit_JoinChannelConfirm_Panel();

// Registers screens 83 and 84.
void Install_Lobby_Game_Screens();
