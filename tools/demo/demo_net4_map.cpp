/*
 * Generates a small battlefield, the attack orders for a battle on it and the network message that
 * sets up such a game. The map adds the fighters in team order and the orders address them by
 * running index, so both must count the units in the same way; First_Unit holds that rule for the
 * orders. The setup message fills one slot per address, and for this battle the slots follow the
 * team order.
 */
#include "tools/demo/demo_net4_map.h"

#include <arpa/inet.h>

#include <array>

#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_map.h"
#include "tools/formats/net_message_writer.h"

namespace demo_net4 {

constexpr int CELL_WIDTH = 64;
constexpr int CELL_HEIGHT = 32;
constexpr std::int32_t PLAYER_START = 0;
constexpr i32 ATTACK = 2000;
constexpr int FIRST_TICK = 10;
// Every so many ticks each team's fighters are told again whom to attack,
// all of them the same enemy, as a player orders a group: the next enemy in
// turn, so that late in the battle every fighter still has orders naming it.
constexpr int ORDER_PERIOD = 96;
// The groups stand in the corners of a square round the map's middle, the
// west alliance's on the left; a group's fighters in one file, a step
// apart.
constexpr int GROUP_OFFSET = 160;
constexpr int FILE_STEP = 48;
constexpr int GROUP_SIDE[DEMO_NET4_TEAMS][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

int Centre_X() {
    return DEMO_NET4_COLUMNS * CELL_WIDTH / 2;
}
int Centre_Y() {
    return DEMO_NET4_ROWS * CELL_HEIGHT / 2;
}

// Units are numbered through all teams in the order Demo_Net4_Map_File adds them, so a team starts
// after the fighters of those before it: with 3 and 2 in teams 0 and 1, team 2 would start at 5.
int First_Unit(int team) {
    int first = 0;
    for (int t = 0; t < team; ++t) first += DEMO_NET4_FIGHTERS[t];
    return first;
}

Cmd Attack(int tick, int team, int unit, int target) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = tick;
    c.code = ATTACK;
    c.team = static_cast<u8>(team);
    c.unit = unit;
    c.param1 = target;
    return c;
}

}  // namespace demo_net4

mapfile::MapFile Demo_Net4_Map_File() {
    using namespace demo_net4;
    mapfile::MapFile m;
    m.version = 10;
    m.columns = DEMO_NET4_COLUMNS;
    m.rows = DEMO_NET4_ROWS;
    // One more than the teams, to match the extra start added after the loop.
    m.players = DEMO_NET4_TEAMS + 1;
    m.world = 1;
    m.title = {0, "", "Four camps meet in the middle of a small field, two against two.",
               "Crossing"};
    for (int row = 0; row < m.rows; ++row)
        for (int column = 0; column < m.columns; ++column)
            m.cell(column, row).tiles = {Demo_Ground_Tile(column, row)};
    const auto& tribes = Demo_Tribes();
    std::array<mapfile::TeamSetup, 8> setup{};
    for (int team = 0; team < DEMO_NET4_TEAMS; ++team) {
        const int x = Centre_X() + GROUP_SIDE[team][0] * GROUP_OFFSET;
        const int y = Centre_Y() + GROUP_SIDE[team][1] * GROUP_OFFSET;
        m.starts.push_back(
            {team, 1, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0});
        for (int k = 0; k < DEMO_NET4_FIGHTERS[team]; ++k) {
            mapfile::PresetUnit u;
            u.team = team;
            // Mixes the fighters of three tribes within a group: team 1 takes tribes 1, 2, 0 and
            // so on.
            u.id = tribes[static_cast<std::size_t>((team + k) % 3)].fighter;
            u.x = static_cast<std::int16_t>(x);
            // Four fighters would stand at -96, -48, 0 and 48 from the group's centre, so the file
            // sits half a step towards smaller y.
            u.y = static_cast<std::int16_t>(y - DEMO_NET4_FIGHTERS[team] * FILE_STEP / 2 +
                                            k * FILE_STEP);
            m.units.push_back(u);
        }
        setup[static_cast<std::size_t>(team)] = {PLAYER_START, DEMO_NET4_ALLIANCE[team], team % 3};
    }
    // The last start is no team's.
    m.starts.push_back({DEMO_NET4_TEAMS, 1, static_cast<std::int16_t>(Centre_X()),
                        static_cast<std::int16_t>(CELL_HEIGHT * 2), 0});
    for (int k = DEMO_NET4_TEAMS; k < 8; ++k) setup[static_cast<std::size_t>(k)] = {1, 0, 0};
    m.triggers.teamSetup = setup;
    return m;
}

std::string Demo_Net4_Map() {
    return mapfile::Str(Demo_Net4_Map_File());
}

std::vector<Cmd> Demo_Net4_Orders() {
    using namespace demo_net4;
    std::vector<Cmd> orders;
    // Rounds fall on ticks 10, 106, 202 and so on, each before DEMO_NET4_TICKS.
    for (int tick = FIRST_TICK, round = 0; tick < DEMO_NET4_TICKS; tick += ORDER_PERIOD, ++round)
        for (int team = 0; team < DEMO_NET4_TEAMS; ++team) {
            std::vector<int> enemies;
            for (int other = 0; other < DEMO_NET4_TEAMS; ++other)
                if (DEMO_NET4_ALLIANCE[other] != DEMO_NET4_ALLIANCE[team])
                    for (int k = 0; k < DEMO_NET4_FIGHTERS[other]; ++k)
                        enemies.push_back(First_Unit(other) + k);
            // Every team needs at least one enemy fighter, as n divides below.
            const int n = static_cast<int>(enemies.size());
            // With six enemies team 1 takes numbers 1 to 5 and then 0 again; adding the team gives
            // allies different targets in the same round.
            const int target = enemies[static_cast<std::size_t>((team + round) % n)];
            for (int k = 0; k < DEMO_NET4_FIGHTERS[team]; ++k)
                orders.push_back(Attack(tick, team, First_Unit(team) + k, target));
        }
    return orders;
}

std::string Demo_Net_Setup(const std::vector<std::string>& address, u32 stamp, u32 speed,
                           u32 latency) {
    constexpr u32 FIRST_PLAYER_ID = 101;
    NetGameSetup s{};
    s.gameStamp = stamp;
    // All slots start open, with -1 wrapped to the largest u32 as the team; the next loop turns
    // the first ones into human players but leaves that team value.
    for (std::size_t k = 0; k < NET_SLOT_COUNT; ++k) {
        s.colour[k] = static_cast<u32>(k);
        s.state[k] = SLOT_OPEN;
        s.team[k] = static_cast<u32>(-1);
    }
    for (std::size_t k = 0; k < address.size() && k < NET_SLOT_COUNT; ++k) {
        in_addr a{};
        inet_pton(AF_INET, address[k].c_str(), &a);
        s.playerId[k] = FIRST_PLAYER_ID + static_cast<u32>(k);
        s.state[k] = SLOT_HUMAN;
        // inet_pton gives network byte order, which goes into the setup unchanged.
        s.address[k] = a.s_addr;
    }
    s.speed = speed;
    s.latency = latency;
    ByteWriter payload;
    Write_Game_Setup_Payload(payload, s);
    const std::vector<u8> m =
        Net_Message(Net_Header_For(NETMSG_GAME_SETUP, NET_FIXED_STAMP), payload, false);
    return std::string(m.begin(), m.end());
}

std::string Demo_Net4_Setup() {
    std::vector<std::string> address;
    // Loopback addresses whose last number is the team plus 1, so each player has its own on one
    // machine.
    for (int k = 0; k < DEMO_NET4_TEAMS; ++k) address.push_back("127.0.4." + std::to_string(k + 1));
    return Demo_Net_Setup(address, DEMO_NET4_STAMP, DEMO_NET4_SPEED, DEMO_NET4_LATENCY);
}
