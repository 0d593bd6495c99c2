/*
 * Keeps the chat pane's title in step with the current channel. Update_Channel_Title writes prefix
 * and name, then records the channel id that Lobby_IsChannelTitleStale compares with the current
 * one. Id 0 stands for no title shown, so LobbyLists_Reset makes the next refresh write it again
 * and also empties the shown list copies.
 */
#include <cstdio>

#include "control/text/text_tables.h"
#include "online/client/lobby_client.h"
#include "online/lists/lobby_lists.h"
#include "online/lobbylists/lobby_lists_internal.h"
#include "online/lobbylists/lobby_lists_view.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"

// A title whose name was not known yet (the channel list only just asked
// for) stays stale and is tried on the next refresh.
i32 Lobby_IsChannelTitleStale() {
    const i32 shown = Lobby_GetTitleChannel();
    return shown == 0 || shown != Lobby_GetState();
}

void Lobby_MarkChannelTitleShown(i32 channelId) {
    Lobby_SetTitleChannel(channelId);
}

i32 Update_Channel_Title(Control* board, i32 force) {
    if (!force && !Lobby_IsChannelTitleStale()) return 0;
    const i32 channel = Lobby_GetState();
    char name[LOBBY_NAME_FIELD] = {};
    if (!Lobby_GetChannelName(channel, name)) return 0;
    Control* chat = Lobby_Find(board, LOBBY_CTRL_CHAT_PANE);
    // With a chat pane present, the title is looked for only inside it; the whole board is
    // searched just when there is no such pane.
    Control* title =
        chat ? FindCtrl(chat, LOBBY_CTRL_CHAT_TITLE) : Lobby_Find(board, LOBBY_CTRL_CHAT_TITLE);
    if (title == nullptr) return 0;
    char text[MAX_LABEL + 1];
    const char* prefix = GetErrorMsg(TEXT_CHANNEL_TITLE);
    std::snprintf(text, sizeof text, "%s%s", prefix ? prefix : "", name);
    Lobby_Set_Control_Text(title, text);
    Lobby_MarkChannelTitleShown(channel);
    return 1;
}

void LobbyLists_Reset() {
    Lobby_SetTitleChannel(0);
    Lobby_Users_Shown().clear();
    Lobby_Games_Shown().clear();
    Lobby_Channels_Shown().clear();
    Lobby_Guilds_Shown().clear();
}
