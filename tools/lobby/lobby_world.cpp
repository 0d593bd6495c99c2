/*
 * Holds the lobby's data in plain vectors, finds entries by linear search and writes them out as
 * protocol records. The Find functions return pointers into those vectors and give null when
 * nothing matches; adding or removing entries can leave such pointers dangling. Ladders are sorted
 * afresh on each call, while the rank stored in a user or guild is a separate value that whoever
 * changes the points must renew. The Put functions append one record to the writer without a frame
 * header, so several can follow one another in a payload.
 */
#include "tools/lobby/lobby_world.h"

#include <arpa/inet.h>
#include <strings.h>

#include <algorithm>

namespace testlobby {

namespace {

// The result is already in network order. A text that is no IPv4 address leaves the zeroed
// structure as it is and gives 0.
std::uint32_t Address(const char* dotted) {
    in_addr a{};
    inet_pton(AF_INET, dotted, &a);
    return a.s_addr;
}

// Copies the four bytes as they lie in memory, because the address is in network order and must
// not be turned into the little-endian order of the other numbers.
void Put_Address(ByteWriter& w, std::uint32_t address) {
    w.bytes(&address, 4);
}

}  // namespace

// Ignores case, so "Alice" finds "alice"; among ids that differ only in case the first one added
// wins.
User* World::FindUser(const std::string& id) {
    for (User& u : users)
        if (strcasecmp(u.id.c_str(), id.c_str()) == 0) return &u;
    return nullptr;
}

User* World::FindAccount(std::int32_t account) {
    for (User& u : users)
        if (u.account == account) return &u;
    return nullptr;
}

Channel* World::FindChannel(std::int32_t id) {
    for (Channel& c : channels)
        if (c.id == id) return &c;
    return nullptr;
}

Game* World::FindGame(std::int32_t id) {
    for (Game& g : games)
        if (g.id == id) return &g;
    return nullptr;
}

Guild* World::FindGuild(std::int32_t id) {
    for (Guild& g : guilds)
        if (g.id == id) return &g;
    return nullptr;
}

Guild* World::FindGuildNamed(const std::string& name) {
    for (Guild& g : guilds)
        if (strcasecmp(g.name.c_str(), name.c_str()) == 0) return &g;
    return nullptr;
}

// The stable sort keeps users with equal points in the order they were added, so ranks come out
// the same on each run. The pointers hold only as long as the users vector is not changed.
std::vector<const User*> World::Ladder() const {
    std::vector<const User*> out;
    for (const User& u : users) out.push_back(&u);
    std::stable_sort(out.begin(), out.end(),
                     [](const User* a, const User* b) { return a->points > b->points; });
    return out;
}

std::vector<const Guild*> World::GuildLadder() const {
    std::vector<const Guild*> out;
    for (const Guild& g : guilds) out.push_back(&g);
    std::stable_sort(out.begin(), out.end(),
                     [](const Guild* a, const Guild* b) { return a->points > b->points; });
    return out;
}

World Default_World() {
    World w;
    w.channels = {
        {1, "Main Hall", "", 1252}, {2, "Veterans", "", 1252}, {3, "Locked Room", "door", 1250}};
    // Derives the figures that are not passed in. Account 1001 with 1500 points gets grade 1001 %
    // 5 = 1, 15 wins, and 15 + 4 = 19 games, the 4 being three losses and one draw.
    auto user = [&](std::int32_t account, const char* id, const char* password, const char* address,
                    std::int32_t channel, std::uint16_t points, std::int32_t guild) {
        User u;
        u.account = account;
        u.id = id;
        u.password = password;
        u.address = Address(address);
        u.channel = channel;
        u.grade = static_cast<std::uint16_t>(account % 5);
        u.points = points;
        u.wins = static_cast<std::uint16_t>(points / 100);
        u.losses = 3;
        u.draws = 1;
        u.games = static_cast<std::uint16_t>(u.wins + 4);
        u.guild = guild;
        w.users.push_back(u);
    };
    user(1001, "alice", "wonder1", "127.0.0.1", 1, 1500, 301);
    user(1002, "bob", "builder2", "127.0.0.2", 1, 1200, 301);
    user(1003, "carol", "singer3", "127.0.0.2", 1, 900, 0);
    user(1004, "dave", "diver4", "127.0.0.4", 2, 1100, 302);
    user(1005, "erin", "runner5", "127.0.0.5", 2, 800, 0);
    // Runs after the last user is added, because it compares addresses inside the vector. By
    // points the ranks are alice 1, bob 2, dave 3, carol 4 and erin 5.
    for (std::size_t i = 0; i < w.users.size(); ++i) {
        auto ladder = w.Ladder();
        for (std::size_t r = 0; r < ladder.size(); ++r)
            if (ladder[r] == &w.users[i]) w.users[i].rank = static_cast<std::int32_t>(r + 1);
    }
    Game open;
    open.id = 501;
    open.port = 2300;
    open.name = "Open Battle";
    open.maxPlayers = 4;
    open.players = 1;
    // The host address and account must name the same user: 1002 is bob at 127.0.0.2. Carol shares
    // that address, so the address alone does not tell who hosts.
    open.host = Address("127.0.0.2");
    open.hostAccount = 1002;
    // A copy, so the port, player counts and code page carry over from the open game.
    Game locked = open;
    locked.id = 502;
    locked.name = "Closed Ranks";
    locked.password = "pass";
    locked.state = 1;
    locked.host = Address("127.0.0.4");
    locked.hostAccount = 1004;
    locked.flags = 2;
    w.games = {open, locked};
    // Filled by position, so the order must follow Guild's fields. The members must agree with the
    // guild ids given to the users above, and the last number is the rank, which is not computed
    // here.
    Guild hand{301, "Iron Hand", "", "IH", "alice", {"alice", "bob"}, 12, 4, 1, 1400, 1};
    Guild watch{302, "Night Watch", "moon", "NW", "dave", {"dave"}, 5, 6, 0, 1000, 2};
    w.guilds = {hand, watch};
    return w;
}

// 285 bytes: 4 + 5 + 41 + 11 + 220 + 4. The name keeps 40 characters and the password 10.
void Put_Channel(ByteWriter& w, const Channel& c) {
    w.i32(c.id).zeros(5);
    Text(w, c.name, 41);
    Text(w, c.password, 11);
    w.zeros(220).i32(c.codePage);
}

// 179 bytes. The hostAccount is not part of the record; only the host's address is sent.
void Put_Game(ByteWriter& w, const Game& g) {
    w.i32(g.id).u8(0).u8(g.state).u16(g.port);
    Text(w, g.name, 21);
    Text(w, g.password, 11);
    w.u8(g.maxPlayers).u8(g.players);
    Put_Address(w, g.host);
    w.zeros(127).u8(g.flags).u8(0).i32(g.codePage);
}

void Put_Guild(ByteWriter& w, const Guild& g) {
    w.i32(g.id).zeros(6);
    Text(w, g.name, 41);
    w.zeros(1 + 32);
    Text(w, g.password, 11);
    w.zeros(24);
}

// 97 bytes. A user stores only the guild's id, so the caller has to look up the name and pass it
// in.
void Put_Ranking(ByteWriter& w, const User& u, const std::string& guildName) {
    Text(w, u.id, 16);
    Text(w, guildName, 41);
    w.u16(u.wins).u16(u.losses).u16(u.draws).u16(u.games).u16(u.points).u16(0).u16(0);
    w.i32(u.rank).i32(u.guild).zeros(18);
}

// 78 bytes, with secondText cut to 8 characters.
void Put_Guild_Ranking(ByteWriter& w, const Guild& g) {
    Text(w, g.name, 41);
    Text(w, g.secondText, 9);
    w.i32(g.wins).i32(g.losses).i32(g.draws).i32(g.points).i32(g.rank).i32(0).i32(0);
}

// 89 bytes. The rank is narrowed to 16 bits here, while Put_Ranking writes all 32.
void Put_User_Info(ByteWriter& w, const User& u, const std::string& guildName) {
    Text(w, u.id, 32);
    w.u16(u.wins).u16(u.losses).u16(u.draws).u16(u.games).u16(u.points);
    w.u16(static_cast<std::uint16_t>(u.rank)).zeros(4);
    Text(w, guildName, 41);
}

// 100 bytes. The member count is taken from the list itself, so it includes the master only if the
// master is listed.
void Put_Guild_Info(ByteWriter& w, const Guild& g) {
    w.zeros(6).i32(static_cast<std::int32_t>(g.members.size()));
    Text(w, g.name, 41);
    w.zeros(9).i32(g.wins).i32(g.losses).i32(g.draws).i32(g.points).i32(0).i32(0);
    Text(w, g.master, 16);
}

// 38 bytes, the record size Count_Past_Frame uses for type 121.
void Put_User_Op(ByteWriter& w, const User& u, std::uint8_t operation) {
    w.i32(u.account).u8(u.noMeasure).u8(operation);
    Put_Address(w, u.address);
    w.i32(u.channel);
    Text(w, u.id, 16);
    w.u16(u.grade).u16(u.flags).i32(u.codePage);
}

}  // namespace testlobby
