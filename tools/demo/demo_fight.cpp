#include "tools/demo/demo_fight.h"

#include <algorithm>

#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_map.h"

namespace {

constexpr i32 ATTACK = 2000;
constexpr int FIRST_TICK = 10;
// The first target is fetched before the rest join the queue, which holds
// nine orders behind the one running.
constexpr int QUEUE_TICK = FIRST_TICK + 2;
constexpr int QUEUED_TARGETS = 9;

bool Is_Fighter(std::int32_t id) {
    const auto& tribes = Demo_Tribes();
    return std::any_of(tribes.begin(), tribes.end(),
                       [id](const DemoTribe& t) { return t.fighter == id; });
}

Cmd Attack(int tick, u8 delivery, int unit, int target) {
    Cmd c{};
    c.delivery = delivery;
    c.executeTick = tick;
    c.code = ATTACK;
    c.unit = unit;
    c.param1 = target;
    return c;
}

}  // namespace

// A map's preset units of the playing teams take the instance indexes in
// their order; the neutral ones are placed after them. Each
// fighter starts on another enemy, so that between them every enemy is a
// target even where one fighter's queue cannot hold them all.
std::vector<Cmd> Demo_Fight_Orders() {
    const auto units = Demo_Map_File().units;
    std::vector<int> teamUnits[2];
    std::vector<std::int32_t> kinds;
    for (const mapfile::PresetUnit& u : units)
        if (u.team == 0 || u.team == 1) {
            teamUnits[u.team].push_back(static_cast<int>(kinds.size()));
            kinds.push_back(u.id);
        }
    std::vector<Cmd> first, queued;
    int turn = 0;
    for (int team = 0; team < 2; ++team) {
        const std::vector<int>& enemies = teamUnits[1 - team];
        const int n = static_cast<int>(enemies.size());
        for (int unit : teamUnits[team]) {
            if (!Is_Fighter(kinds[static_cast<std::size_t>(unit)])) continue;
            const int start = turn++ % n;
            first.push_back(Attack(FIRST_TICK, CMD_REPLACE, unit, enemies[start]));
            for (int k = 1; k <= QUEUED_TARGETS && k < n; ++k)
                queued.push_back(Attack(QUEUE_TICK, CMD_APPEND, unit, enemies[(start + k) % n]));
        }
    }
    first.insert(first.end(), queued.begin(), queued.end());
    return first;
}
