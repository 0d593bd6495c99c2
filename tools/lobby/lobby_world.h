// The test lobby's small world: accounts, channels, announced games, guilds
// and the ladders, with a default a test can change before it starts the
// lobby. Addresses are IPv4 in network byte order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lobby/lobby_wire.h"

namespace testlobby {

struct User {
    std::int32_t account = 0;
    std::string id;
    std::string password;
    std::uint32_t address = 0;
    std::int32_t channel = 0;
    std::uint8_t noMeasure = 0;
    std::uint16_t grade = 0;
    std::uint16_t flags = 0;
    std::int32_t codePage = 1252;
    std::uint16_t wins = 0, losses = 0, draws = 0, games = 0, points = 0;
    std::int32_t rank = 0;
    std::int32_t guild = 0;
};

struct Channel {
    std::int32_t id = 0;
    std::string name;
    std::string password;
    std::int32_t codePage = 1252;
};

struct Game {
    std::int32_t id = 0;
    std::uint8_t state = 0;
    std::uint16_t port = 0;
    std::string name;
    std::string password;
    std::uint8_t maxPlayers = 0;
    std::uint8_t players = 0;
    std::uint32_t host = 0;
    std::uint8_t flags = 0;
    std::int32_t codePage = 1252;
    std::int32_t hostAccount = 0;
};

struct Guild {
    std::int32_t id = 0;
    std::string name;
    std::string password;
    std::string secondText;
    std::string master;
    std::vector<std::string> members;
    std::int32_t wins = 0, losses = 0, draws = 0, points = 0, rank = 0;
};

struct World {
    std::vector<User> users;
    std::vector<Channel> channels;
    std::vector<Game> games;
    std::vector<Guild> guilds;
    std::int32_t nextAccount = 2000;
    std::int32_t nextChannel = 100;
    std::int32_t nextGame = 700;
    std::int32_t nextGuild = 400;

    User* FindUser(const std::string& id);
    User* FindAccount(std::int32_t account);
    Channel* FindChannel(std::int32_t id);
    Game* FindGame(std::int32_t id);
    Guild* FindGuild(std::int32_t id);
    Guild* FindGuildNamed(const std::string& name);
    // Users by points, best first: the player ladder; guilds alike.
    std::vector<const User*> Ladder() const;
    std::vector<const Guild*> GuildLadder() const;
};

// Three channels (1 "Main Hall", 2 "Veterans", 3 "Locked Room" with a
// password), five users (two sharing one address), two games, two guilds.
World Default_World();
constexpr std::int32_t DEFAULT_CHANNEL = 1;

// The records of the protocol, from the world's entries.
void Put_Channel(ByteWriter& w, const Channel& c);
void Put_Game(ByteWriter& w, const Game& g);
void Put_Guild(ByteWriter& w, const Guild& g);
void Put_Ranking(ByteWriter& w, const User& u, const std::string& guildName);
void Put_Guild_Ranking(ByteWriter& w, const Guild& g);
void Put_User_Info(ByteWriter& w, const User& u, const std::string& guildName);
void Put_Guild_Info(ByteWriter& w, const Guild& g);
void Put_User_Op(ByteWriter& w, const User& u, std::uint8_t operation);

}  // namespace testlobby
