#include "tools/demo/demo_mission.h"

#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_map.h"
#include "tools/demo/demo_production.h"
#include "tools/demo/demo_trigger.h"

// A namespace of its own: the tools library is built in unity batches.
namespace demo_mission {

using namespace demo_trigger;

constexpr std::int32_t KI = 0;
constexpr std::int32_t ADD = 0;
constexpr std::int32_t NO_LOCATION = 0;  // no location has it: the whole map

constexpr i32 MOVE = 3000;
constexpr i32 ATTACK = 2000;
constexpr int MOVE_TICK = 10;
// By then the fighters stand before the centre and see it.
constexpr int ATTACK_TICK = 900;
// Where they gather, south-west of the centre.
constexpr int GATHER_X = 800;
constexpr int GATHER_Y = 720;

// The north field, north-east of the east camp, where the gunships wait
// in the air.
constexpr int NORTH_FIELD[4] = {832, 224, 1024, 416};
constexpr std::int16_t GUNSHIP_X = 896;
constexpr std::int16_t GUNSHIP_Y = 320;
constexpr std::int16_t GUNSHIP_GAP = 64;
constexpr std::int16_t GUNSHIP_HEIGHT = 120;

// The centre's guard, around it in the east camp: fighters of the kind the
// computer player trains, which rally to the centre when it is hit.
constexpr std::int32_t GUARD = 1116;
constexpr std::int16_t GUARDS[][2] = {{848, 592}, {944, 592}, {848, 688}};

bool Is_Fighter(std::int32_t id) {
    for (const DemoTribe& t : Demo_Tribes())
        if (t.fighter == id) return true;
    return false;
}

}  // namespace demo_mission

mapfile::MapFile Demo_Mission_Map_File() {
    using namespace demo_mission;
    mapfile::MapFile m = Demo_Map_File();
    m.title.text3 = "Demo Valley: the east camp";
    const auto& tribes = Demo_Tribes();
    m.triggers.messages->push_back(
        {MISSION_MESSAGE, "", "",
         "Destroy the command centre in the east camp before the countdown runs out."});
    (*m.triggers.teamSetup)[COMPUTER].controller = 1;
    m.triggers.locations.push_back({MISSION_NORTH_FIELD, "north field", NORTH_FIELD[0],
                                    NORTH_FIELD[1], NORTH_FIELD[2], NORTH_FIELD[3]});
    for (const auto& g : GUARDS) m.units.push_back({COMPUTER, GUARD, g[0], g[1], 0});
    for (int k = 0; k < MISSION_GUNSHIPS; ++k)
        m.units.push_back({COMPUTER, DEMO_GUNSHIP,
                           static_cast<std::int16_t>(GUNSHIP_X + k * GUNSHIP_GAP), GUNSHIP_Y,
                           GUNSHIP_HEIGHT});
    const Condition atStart{ALWAYS};
    m.triggers.triggers = {
        Make_Trigger("computer player", ONCE, atStart, {START_COMPUTER_PLAYERS, COMPUTER}),
        Make_Trigger("countdown", ONCE, atStart, {START_COUNTDOWN, MISSION_COUNTDOWN}),
        Make_Trigger("east camp marked", ONCE, atStart, {MARK_LOCATION, 0, MISSION_EAST_CAMP}),
        Make_Trigger("orders", ONCE, atStart, {SHOW_MESSAGE, PLAYER, 0, MISSION_MESSAGE}),
        Make_Trigger("reinforcements", ONCE,
                     {UNITS_OF_CLASS, PLAYER, FIGHTERS, 0, LESS, MISSION_REINFORCE_BELOW + 1},
                     {REINFORCE, PLAYER, MISSION_WEST_CAMP, tribes[0].fighter, MISSION_EAST_CAMP,
                      MISSION_REINFORCEMENTS}),
        Make_Trigger("ki gift", ONCE, {GAME_SECONDS, 0, 0, 0, AT_LEAST, MISSION_GIFT_SECONDS},
                     {GIVE_RESOURCE, PLAYER, KI, MISSION_GIFT_KI}),
        Make_Trigger("losses", EVERY_TIME, {UNIT_DESTROYED_IN, PLAYER, FIGHTERS, NO_LOCATION},
                     {CHANGE_VARIABLE, MISSION_LOSS_VARIABLE, ADD, 1}),
        Make_Trigger("landing", ONCE,
                     {UNITS_IN_LOCATION, PLAYER, FIGHTERS, MISSION_EAST_CAMP, NOT_ZERO},
                     {LANDING_ATTACK, COMPUTER, MISSION_NORTH_FIELD, 0, MISSION_EAST_CAMP}),
        Make_Trigger("victory", ONCE,
                     {UNIT_DESTROYED_IN, COMPUTER, tribes[1].commandCentre, MISSION_EAST_CAMP},
                     {PLAYER_WINS, PLAYER}),
        Make_Trigger("defeat", ONCE, {COUNTDOWN_VALUE, 0, 0, 0, EQUAL, 0}, {PLAYER_WINS, COMPUTER}),
    };
    return m;
}

std::string Demo_Mission_Map() {
    return mapfile::Str(Demo_Mission_Map_File());
}

// The map's preset units of the playing teams take the instance indexes in
// their order, the neutral ones come after them. Team 0's fighters walk to
// the east camp and, once they see team 1's centre, attack it.
std::vector<Cmd> Demo_Mission_Orders() {
    using namespace demo_mission;
    const mapfile::MapFile m = Demo_Mission_Map_File();
    const std::int32_t centreId = Demo_Tribes()[1].commandCentre;
    std::vector<int> fighters;
    int centre = -1;
    int index = 0;
    for (const mapfile::PresetUnit& u : m.units) {
        if (u.team != 0 && u.team != 1) continue;
        if (u.team == 0 && Is_Fighter(u.id)) fighters.push_back(index);
        if (u.team == 1 && u.id == centreId) centre = index;
        ++index;
    }
    std::vector<Cmd> orders;
    for (int unit : fighters) {
        Cmd c = Demo_Order(MOVE_TICK, CMD_REPLACE, unit, MOVE);
        c.x = GATHER_X;
        c.y = GATHER_Y;
        orders.push_back(c);
    }
    for (int unit : fighters) {
        Cmd c = Demo_Order(ATTACK_TICK, CMD_REPLACE, unit, ATTACK);
        c.param1 = centre;
        orders.push_back(c);
    }
    return orders;
}
