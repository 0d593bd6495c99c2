// Mission triggers for the demo's scripted maps: the condition and action
// codes they use, and a trigger record made of one condition and one action.
#pragma once

#include <cstdint>

#include "tools/formats/map_writer.h"

namespace demo_trigger {

// The condition and action codes the demo's scripts use.
constexpr std::int32_t ALWAYS = 101;
constexpr std::int32_t GAME_SECONDS = 204;
constexpr std::int32_t COUNTDOWN_VALUE = 205;
constexpr std::int32_t UNIT_DESTROYED_IN = 302;
constexpr std::int32_t UNITS_OF_CLASS = 401;
constexpr std::int32_t UNITS_IN_LOCATION = 801;
constexpr std::int32_t PLAYER_WINS = 2001;
constexpr std::int32_t CHANGE_VARIABLE = 4001;
constexpr std::int32_t MARK_LOCATION = 5004;
constexpr std::int32_t SHOW_MESSAGE = 7001;
constexpr std::int32_t START_COMPUTER_PLAYERS = 10001;
constexpr std::int32_t REINFORCE = 11001;
constexpr std::int32_t GIVE_RESOURCE = 12001;
constexpr std::int32_t START_COUNTDOWN = 13001;
constexpr std::int32_t LANDING_ATTACK = 14001;

// Comparison kinds of a condition's result against the trigger's value.
constexpr std::int32_t LESS = 1;
constexpr std::int32_t EQUAL = 3;
constexpr std::int32_t AT_LEAST = 4;
constexpr std::int32_t NOT_ZERO = 6;

constexpr std::int32_t ONCE = 1;
constexpr std::int32_t EVERY_TIME = -1;
// The unit class of ground units that are no workers: fighters, and
// structures too.
constexpr std::int32_t FIGHTERS = 4;
constexpr std::int32_t PLAYER = 0;
constexpr std::int32_t COMPUTER = 1;

struct Condition {
    std::int32_t code, player = 0, unitClass = 0, location = 0, comparison = NOT_ZERO, value = 0;
};
struct Action {
    std::int32_t code, player = 0, location = 0, value = 0, location2 = 0, count = 0;
};

inline mapfile::Trigger Make_Trigger(const char* name, std::int32_t fires, const Condition& c,
                                     const Action& a) {
    mapfile::Trigger t;
    t.name = name;
    t.fireCount = fires;
    t.condition = c.code;
    t.conditionPlayer = c.player;
    t.conditionClass = c.unitClass;
    t.conditionLocation = c.location;
    t.comparison = c.comparison;
    t.value = c.value;
    t.action = a.code;
    t.actionPlayer = a.player;
    t.actionLocation = a.location;
    t.actionValue = a.value;
    t.actionLocation2 = a.location2;
    t.actionCount = a.count;
    return t;
}

}  // namespace demo_trigger
