/*
 * Keeps the one lobby client state and the hooks beside it, and hands out its fields through small
 * functions. StartHVNet must run before either reply queue is touched, because both queues lock
 * through the critical section it creates. StopHVNet undoes this in the reverse order, and both
 * return 1 when there is nothing left to do.
 */
#include "online/client/lobby_state.h"

#include "core/shell/fatal_error.h"

LobbyClientState Lobby_Client;
LobbyClientHooks Lobby_Client_Hooks;

i32 StartHVNet() {
    if (Lobby_Client.started) {
        if (Fatal_Report_Hooks.sendErrorReport)
            Fatal_Report_Hooks.sendErrorReport(ERROR_HVNET_STARTED, "StartHVNet, hvNetStarted");
        return 1;
    }
    // Created before the resets below, since ReplyQueue::Reset enters it.
    InitializeCriticalSection(&Lobby_Client.replyLock);
    Lobby_Client.generalQueue.Reset();
    Lobby_Client.listReplyQueue.Reset();
    File_Transfer_Reset();
    Lobby_Client.started = 1;
    return 1;
}

i32 StopHVNet() {
    if (!Lobby_Client.started) return 1;
    File_Transfer_Reset();
    Lobby_Client.generalQueue.Reset();
    Lobby_Client.listReplyQueue.Reset();
    // Deleted after the resets, which still enter it.
    DeleteCriticalSection(&Lobby_Client.replyLock);
    Lobby_Client.started = 0;
    return 1;
}

i32 Lobby_IsConnected() {
    return Lobby_Client.connected.load();
}
void Lobby_SetAlternateServer(i32 on) {
    Lobby_Client.alternateServer = on;
}

i32 Lobby_GetState() {
    return Lobby_Client.channelId.load();
}
i32 Lobby_IsSmallValue() {
    // The bound belongs to the small side: 500 gives 1, 501 gives 0, and the initial 0 gives 1.
    return Lobby_Client.channelId.load() <= 500 ? 1 : 0;
}
void Lobby_SetCurrentChannel(i32 id) {
    Lobby_Client.channelId = id;
}
i32 Lobby_GetTitleChannel() {
    return Lobby_Client.titleChannel.load();
}
void Lobby_SetTitleChannel(i32 id) {
    Lobby_Client.titleChannel = id;
}
i32 Lobby_GetCurrentGame() {
    return Lobby_Client.gameId.load();
}
void Lobby_SetCurrentGame(i32 id) {
    Lobby_Client.gameId = id;
}
i32 Lobby_GetValue7() {
    return Lobby_Client.guildId.load();
}
void Lobby_SetCurrentGuild(i32 id) {
    Lobby_Client.guildId = id;
}

ReplyQueue& Lobby_GeneralQueue() {
    return Lobby_Client.generalQueue;
}
ReplyQueue& Lobby_ListReplyQueue() {
    return Lobby_Client.listReplyQueue;
}

CRITICAL_SECTION* Lobby_ReplyLock() {
    return &Lobby_Client.replyLock;
}
