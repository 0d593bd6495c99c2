// The demo's definitions database and motion files: what the game reads by
// id at start-up, and per tribe group a worker and a fighter with their
// weapon, bullet, shadow and selector kinds.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline constexpr const char DEMO_DATABASE[] = "torvdata.dbx";
inline constexpr const char DEMO_RES_PACK[] = "res.pak";

// One tribe group's kinds.
struct DemoTribe {
    int group;  // the tribe group of its unit ids
    std::int32_t worker, fighter, commandCentre;
    std::int32_t weapon, bullet, shadow, selector;
    const char* workerName;
    const char* fighterName;
};
const std::vector<DemoTribe>& Demo_Tribes();

// The database's bytes.
std::string Demo_Database();
// The motion files (name, bytes) of every named kind, for res.pak.
std::vector<std::pair<std::string, std::string>> Demo_Motion_Files();
