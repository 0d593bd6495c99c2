/*
 * Appends fixed tables of players and guilds to a world, then ranks both ladders as a whole.
 * Players go in before guilds, because a guild's master is looked up among the users to receive
 * the guild's id. Ranks come last and are read off the sorted ladders, so they also cover the
 * entries the world already held.
 */
#include "tools/lobby/lobby_ladders.h"

#include <string>

namespace testlobby {

namespace {

struct FieldPlayer {
    const char* id;
    std::uint16_t wins, losses, draws, points;
};

// Below the default world's lowest 800 points; the first five show the
// win rates 0 %, 66 %, 33 %, 52 % and 29 %.
constexpr FieldPlayer FIELD_PLAYERS[] = {
    {"fresh", 0, 0, 0, 790},      {"twothirds", 2, 1, 0, 780},    {"onethird", 1, 2, 0, 770},
    {"fiftytwo", 53, 47, 0, 760}, {"twentynine", 29, 71, 0, 750}, {"gale", 40, 12, 3, 740},
    {"hana", 31, 30, 5, 730},     {"ivo", 18, 25, 1, 720},        {"juno", 77, 19, 4, 710},
    {"kesh", 9, 9, 9, 700},       {"lumi", 120, 80, 10, 690},     {"mako", 3, 40, 0, 680},
    {"nell", 15, 15, 0, 670},     {"oren", 60, 61, 2, 660},       {"pike", 7, 1, 0, 650},
    {"quill", 22, 48, 6, 640},    {"rook", 35, 5, 1, 630},        {"sable", 11, 33, 2, 620},
    {"tarn", 50, 50, 50, 610},    {"umber", 1, 0, 0, 600},        {"vale", 0, 9, 0, 590},
    {"wren", 44, 13, 8, 580},
};

struct FieldGuild {
    const char* name;
    const char* password;
    const char* tag;
    const char* master;
    std::int32_t wins, losses, draws, points;
};

// Below the default world's lowest 1000 points; every one has a password.
constexpr FieldGuild FIELD_GUILDS[] = {
    {"Ember Court", "ember", "EC", "gale", 30, 10, 2, 990},
    {"Salt Road", "salt", "SR", "hana", 21, 20, 0, 980},
    {"Grey Lantern", "lamp", "GL", "ivo", 2, 1, 0, 970},
    {"Quiet Oath", "oath", "QO", "juno", 1, 2, 0, 960},
    {"Red Fen", "fen", "RF", "kesh", 53, 47, 0, 950},
    {"Stone Choir", "choir", "SC", "lumi", 29, 71, 0, 940},
    {"Long Spear", "spear", "LS", "mako", 0, 0, 0, 930},
    {"North Gate", "gate", "NG", "nell", 14, 3, 1, 920},
    {"Ash Circle", "ash", "AC", "oren", 8, 8, 8, 910},
    {"Tide Keepers", "tide", "TK", "pike", 40, 22, 3, 900},
    {"Hollow Crown", "crown", "HC", "quill", 5, 30, 2, 890},
    {"Iron Moth", "moth", "IM", "rook", 17, 9, 0, 880},
    {"Last Light", "light", "LL", "sable", 60, 5, 5, 870},
};

}  // namespace

// Meant to run once per world: a second run would append the same account numbers and guild ids,
// and since the lookups return the first match, the later copies would keep rank 0.
void Add_Ladder_Field(World& world) {
    std::int32_t account = 3001;
    for (const FieldPlayer& p : FIELD_PLAYERS) {
        User u;
        u.account = account++;
        u.id = p.id;
        u.password = std::string(p.id) + "1";
        u.wins = p.wins;
        u.losses = p.losses;
        u.draws = p.draws;
        u.games = static_cast<std::uint16_t>(p.wins + p.losses + p.draws);
        u.points = p.points;
        world.users.push_back(u);
    }
    // Runs from 311 to 323, clear of the default world's 301 and 302 and below 400, where
    // nextGuild starts.
    std::int32_t guildId = 311;
    for (const FieldGuild& g : FIELD_GUILDS) {
        // Filled by position in the order of Guild's fields: the tag lands in secondText, the
        // master is the sole member, and the last 0 is the rank, set below.
        Guild guild{guildId, g.name,   g.password, g.tag,    g.master, {g.master},
                    g.wins,  g.losses, g.draws,    g.points, 0};
        if (User* master = world.FindUser(g.master)) master->guild = guildId;
        world.guilds.push_back(guild);
        ++guildId;
    }
    // The ladder gives const pointers, so the user to change is found again by account. Writing a
    // rank moves no user and changes no points, so the pointers stay valid. With the default
    // world, "fresh" at 790 points follows five users and gets rank 6.
    const auto players = world.Ladder();
    for (std::size_t r = 0; r < players.size(); ++r)
        world.FindAccount(players[r]->account)->rank = static_cast<std::int32_t>(r + 1);
    const auto guilds = world.GuildLadder();
    for (std::size_t r = 0; r < guilds.size(); ++r)
        world.FindGuild(guilds[r]->id)->rank = static_cast<std::int32_t>(r + 1);
}

}  // namespace testlobby
