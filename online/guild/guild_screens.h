// The guild screens the lobby window requests: joining the selected guild
// with its password (85, on the shared password prompt) and sending a new
// password for the player's own guild (86).
#pragma once

#include "online/protocol/lobby_records.h"
#include "platform/types.h"

class Control;

constexpr u16 ID_GUILD_PANEL = 1396;
constexpr u16 ID_GUILD_CURRENT = 1220;
constexpr u16 ID_GUILD_NEW = 1221;
constexpr u16 ID_GUILD_REPEAT = 1222;
constexpr u16 ID_GUILD_OK = 1000;
constexpr u16 ID_GUILD_CLOSE = 1002;
constexpr u16 ID_GUILD_CANCEL = 1072;
constexpr u16 ID_GUILD_NEXT_FIELD = 1406;

// A wrong password, or a new one that differs from its repetition.
constexpr i32 MSG_GUILD_WRONG_PASSWORD = 28084;
inline constexpr char GUILD_JOIN_REFUSED[] = "Cannot Join Guild!";

// The record of the current guild, filled by a successful join.
extern GuildRecord Lobby_Guild_Record;

void Exit_JoinGuildConfirm_Panel();
Control* Create_GuildInfo_Panel(i32 argument);
void Exit_GuildInfo_Panel();

// Registers screens 85 and 86.
void Install_Guild_Screens();
