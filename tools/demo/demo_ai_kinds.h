// The kinds a computer team of each tribe walks through that the demo
// battle itself never trains: the producers, fighters, detectors, towers and
// heroes its build orders name, the structures their requirement rows ask
// for, and the heroes' researches. No map places any of them; they reuse
// the looks of the tribes' fighters, housings and producers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What one of them is, for its values.
enum class DemoAiRole { Structure, Room, Fighter, Detector, TowerUnit, Hero };

struct DemoAiKind {
    std::int32_t id;
    int tribe;  // the computer players' tribe 0..2
    DemoAiRole role;
};
const std::vector<DemoAiKind>& Demo_Ai_Kinds();
// The heroes' researches, a range of ids.
constexpr std::int32_t DEMO_AI_FIRST_RESEARCH = 20045;
constexpr std::int32_t DEMO_AI_LAST_RESEARCH = 20068;

// Values chosen so that a team starting with its centre's cost and a little
// more affords its first structures at once and grows within minutes.
// Structures: a producer or a hall of research costs little more than a
// housing and stands in a quarter of a minute.
constexpr int DEMO_AI_STRUCTURE_COST = 120;
constexpr int DEMO_AI_STRUCTURE_SECONDS = 15;
constexpr int DEMO_AI_STRUCTURE_HP = 600;
// Fighters, detectors and the tower a fighter changes into: about a
// worker's price, trained in ten seconds.
constexpr int DEMO_AI_UNIT_COST = 60;
constexpr int DEMO_AI_UNIT_SECONDS = 10;
constexpr int DEMO_AI_UNIT_HP = 120;
// Heroes are dearer and slower, still within the first minutes.
constexpr int DEMO_AI_HERO_COST = 150;
constexpr int DEMO_AI_HERO_SECONDS = 20;
constexpr int DEMO_AI_HERO_HP = 250;
constexpr int DEMO_AI_HERO_MP = 50;
// A research costs a little less than a structure.
constexpr int DEMO_AI_RESEARCH_KI = 80;
constexpr int DEMO_AI_RESEARCH_ORE = 40;
constexpr int DEMO_AI_RESEARCH_SECONDS = 15;
// The room the lair and the portal give large monsters, and the sat link
// gives towers: a few each, like a housing's ten ordinary units.
constexpr int DEMO_AI_LARGE_ROOM = 6;
constexpr int DEMO_AI_TOWER_ROOM = 4;
// The tower a fighter changes into creeps rather than walks.
constexpr int DEMO_AI_TOWER_UNIT_SPEED = 20;

// The rows of those kinds and of the hero a hero war places beside them
// (units, then researches).
std::vector<std::string> Demo_Ai_Unit_Rows();
std::vector<std::string> Demo_Ai_Research_Rows();
