// The demo map with a mission of triggers, for the battles that run one:
// the trigger records as the map writer names their fields.
#pragma once

#include <string>
#include <vector>

#include "tools/demo/demo_map.h"
#include "tools/formats/map_writer.h"

namespace mission_test {

constexpr std::int32_t WEST_CAMP = 1;
constexpr std::int32_t EAST_CAMP = 2;
constexpr std::int32_t AT_LEAST = 4;
constexpr std::int32_t EQUAL = 3;

// At the first periodic event from the clock's second on.
inline mapfile::Trigger After_Seconds(std::int32_t seconds, std::int32_t action,
                                      std::int32_t player, std::int32_t location = 0,
                                      std::int32_t value = 0) {
    mapfile::Trigger t;
    t.condition = 204;
    t.comparison = AT_LEAST;
    t.value = seconds;
    t.action = action;
    t.actionPlayer = player;
    t.actionLocation = location;
    t.actionValue = value;
    return t;
}

// The demo map with the triggers, written over the installation's map.
inline bool Install_Mission(const std::string& data,
                            const std::vector<mapfile::Trigger>& triggers) {
    mapfile::MapFile map = Demo_Map_File();
    map.triggers.triggers = triggers;
    return mapfile::Build(map).save(data + "/" + DEMO_MAP);
}

}  // namespace mission_test
