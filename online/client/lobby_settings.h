// The lobby's settings, registry values under the installation's key: the
// lobby host's name, the fallback address used when its lookup fails, the
// alternate address of the retry, and two web pages. All are empty by
// default, and an empty address connects nowhere.
#pragma once

#include <string>

constexpr const char LOBBY_HOST_VALUE[] = "LobbyHost";
constexpr const char LOBBY_FALLBACK_VALUE[] = "LobbyFallback";
constexpr const char LOBBY_ALTERNATE_VALUE[] = "LobbyAlternate";
constexpr const char LOBBY_HOME_PAGE_VALUE[] = "LobbyHomePage";
constexpr const char LOBBY_ACCOUNT_PAGE_VALUE[] = "LobbyAccountPage";

// The text of a setting, empty when it is missing or no text.
std::string Lobby_Setting(const char* name);
// The dotted IPv4 address the next connect goes to; empty: none.
std::string Lobby_ServerAddress(bool alternate);
