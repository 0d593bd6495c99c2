// The version check against the update server, and the update server's
// address that the main menu hands to the updater.
#pragma once

#include "online/protocol/lobby_answers.h"
#include "platform/types.h"

constexpr u16 UPDATE_DEFAULT_PORT = 6302;
// The version when torv.ver cannot be read.
constexpr i32 DEFAULT_VERSION = 47;
constexpr const char VERSION_FILE[] = "torv.ver";
// The update server has this long to answer.
constexpr u32 UPDATE_ANSWER_WAIT_MS = 5000;

// 0 when the installation must be updated, 1 otherwise (also when the
// check could not be made).
i32 Online_CheckVersion();
// The update server of the last check (address in network order): 1, or 0
// when none is known.
i32 Online_GetUpdateServer(u32* address, u16* port);
void Online_SetUpdateServer(u32 address, u16 port);
// The version in the torv.ver the service pushed, else in the current
// folder's; 47 when neither holds 4 bytes.
i32 Online_ReadVersion();
// The service's answer 161 through a short connection of its own: 1.
i32 Online_RequestServerInfo(ServerInfo* info);
// The update server's answer on a connected socket: 1 update needed, 0
// not, -1 no usable answer within the wait.
i32 Online_ReadUpdateAnswer(i32 socket);

// Where the error reports go, as the service names it in answer 161; the
// game fills it with the error report's own setter. Empty: not kept.
struct VersionCheckHooks {
    void (*setReportServer)(u32 address, u16 port) = nullptr;
};
extern VersionCheckHooks Version_Check_Hooks;
