#include <cstring>

#include "core/shell/command_line.h"
#include "engine/text/font.h"
#include "online/client/lobby_client.h"
#include "online/lists/list_snapshots.h"
#include "online/protocol/lobby_answers.h"
#include "online/requests/online_requests.h"
#include "online/requests/request_buffers.h"
#include "platform/clock.h"

OnlineRecords Online_Records;

namespace {

constexpr i32 CHECK_CONNECTION_TRIES = 2;

// The statuses of answer 148 and what the login and the new account make
// of them; a status that maps to nothing means "wait on".
constexpr i32 WAIT_ON = -1;
i32 Login_Result(i8 status, bool account) {
    switch (status) {
        case 0:
            return LOGIN_UNKNOWN_USER;
        case 1:
            return LOGIN_REFUSED;
        case LOGIN_STATUS_SUCCESS:
            return LOGIN_OK;
        case 3:
            return LOGIN_REFUSED_3;
        case 4:
            return account ? LOGIN_REFUSED_4 : WAIT_ON;
        case 6:
            return LOGIN_REFUSED_6;
        default:
            return WAIT_ON;
    }
}

// Sends the login or new account and waits for its answer. A service that
// keeps answering "wait" is given ONLINE_LOGIN_LIMIT_MS in all.
i32 Log_In(u8 type, const LoginRequest& request) {
    std::memset(Online_Request_Buffer, 0, sizeof Online_Request_Buffer);
    const i32 length = Build_Login(type, request, Online_Request_Buffer);
    Lobby_DrainMessages();
    if (!Online_SendBuilt(length)) return LOGIN_NO_ANSWER;
    const u32 start = timeGetTime();
    const bool account = type == LOBBY_MSG_NEW_ACCOUNT;
    for (i32 seconds; (seconds = Online_WaitWithin(start, ONLINE_LOGIN_LIMIT_MS)) > 0;) {
        if (!Lobby_WaitMessage(Online_Answer_Buffer, LOBBY_ANS_LOGIN, seconds))
            return LOGIN_NO_ANSWER;
        LoginAnswer answer{};
        if (!Read_Login_Answer(Online_Answer_Buffer, Online_AnswerLength(), &answer)) continue;
        const i32 result = Login_Result(answer.status, account);
        if (result == WAIT_ON) continue;
        if (result == LOGIN_OK) {
            Online_Records.currentChannel = answer.channel;
            Lobby_SetCurrentChannel(answer.channel.channelId);
        }
        return result;
    }
    return LOGIN_NO_ANSWER;
}

}  // namespace

i32 Online_Connect() {
    Online_ForgetListSnapshots();
    return Lobby_Connect();
}

i32 Online_Logout() {
    const i32 length = Build_Lobby_Empty(LOBBY_MSG_LOGOUT, Online_Request_Buffer);
    const i32 sent = Online_SendBuilt(length);
    // A connection whose logout could not be sent is closed all the same:
    // left open it would stay so for the program's life.
    Lobby_Disconnect();
    Online_FreeListSnapshots();
    return sent;
}

i32 Online_CheckConnection() {
    Lobby_DrainMessages();
    for (i32 i = 0; i < CHECK_CONNECTION_TRIES; ++i) {
        const i32 length = Build_Ladder_Page(LOBBY_MSG_LADDER_PAGE_0, 1, 1, Online_Request_Buffer);
        if (Online_SendBuilt(length) &&
            Lobby_WaitMessage(Online_Answer_Buffer, 0, ONLINE_LONG_WAIT_S))
            return 1;
    }
    return 0;
}

i32 Online_Login(const char* userId, const char* password, const char* playerName) {
    const LoginRequest request{
        Cmd_Line_Start.arenaHall != 0, userId, password, playerName, nullptr, 0, Get_Code_Page()};
    return Log_In(LOBBY_MSG_LOGIN, request);
}

i32 Online_CreateAccount(const char* userId, const char* password, const char* contact, u8 flag) {
    const LoginRequest request{
        Cmd_Line_Start.arenaHall != 0, userId, password, userId, contact, flag, Get_Code_Page()};
    return Log_In(LOBBY_MSG_NEW_ACCOUNT, request);
}
