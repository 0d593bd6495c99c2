// The demo's campaigns: MAP/SINGLE/ holds the thirty stage maps the
// campaign choice lists ("A-1.map" .. "F-5.map"), each the demo valley with
// its own briefing record, a computer player in team 1 that asks for the
// stage's build order, and a marked place that wins the stage once a
// fighter (or structure) of team 0 stands in it. On A-1 the place lies a
// few cells east of team 0's camp, and a fighter sent from the camp at the
// start walks into it, so the stage is won in seconds; on the others it is
// the east camp, where team 1 lives. Beside them, the objectives text
// "MC0000.TXT" of the first stage.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/formats/map_writer.h"

// The game looks the maps up as ".\MAP\SINGLE\"; names are found without
// regard to case.
inline constexpr const char DEMO_CAMPAIGN_FOLDER[] = "Map/SINGLE";
constexpr int DEMO_CAMPAIGNS = 6;
constexpr int DEMO_STAGES = 5;

// The stage maps' locations and the message of their goal.
constexpr int STAGE_WEST_CAMP = 1;
constexpr int STAGE_EAST_CAMP = 2;
constexpr int STAGE_FIRST_GOAL = 3;  // A-1's place, clear of team 0's units
constexpr int STAGE_GOAL_MESSAGE = 2;

// "A-1" .. "F-5".
std::string Demo_Stage_Name(int campaign, int mission);
// The stage's briefing: what its briefing screen shows.
std::string Demo_Stage_Briefing(int campaign, int mission);
// The objectives text of campaign 0, mission 0 and its file name.
inline constexpr const char DEMO_FIRST_OBJECTIVES_FILE[] = "MC0000.TXT";
std::string Demo_First_Objectives();

mapfile::MapFile Demo_Stage_Map_File(int campaign, int mission);

// (path below the installation, bytes): the thirty maps and the objectives.
std::vector<std::pair<std::string, std::string>> Demo_Campaign_Files();
