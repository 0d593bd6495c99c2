/*
 * Makes each stage by building the demo valley's map afresh, replacing its title record and
 * trigger list, and serialising the result under the stage's name. Campaign and mission numbers
 * count from 0 throughout, and the pair (0, 0) is the special case: it has its own briefing, goal
 * location and extra trigger. The stage files and the objectives text leave here as pairs of path
 * and bytes.
 */
#include "tools/demo/demo_campaign.h"

#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_map.h"
#include "tools/demo/demo_trigger.h"

namespace demo_campaign {

// What each campaign's stages are about, for their briefings.
constexpr const char* CAMPAIGN_THEMES[DEMO_CAMPAIGNS] = {
    "the valley's west camp", "the boulder line",   "the plateau",
    "the slope to the east",  "the ford by the KI", "the east camp"};

}  // namespace demo_campaign

// Campaign 1, mission 2 gives "B-3".
std::string Demo_Stage_Name(int campaign, int mission) {
    return std::string(1, static_cast<char>('A' + campaign)) + "-" + std::to_string(mission + 1);
}

std::string Demo_Stage_Briefing(int campaign, int mission) {
    const std::string name = Demo_Stage_Name(campaign, mission);
    if (campaign == 0 && mission == 0)
        return name +
               ": a fighter leaves your camp in the west of the valley.\r\n"
               "When it reaches the marked place east of the camp, the stage is won.\r\n"
               "The camp in the east is the enemy's.";
    // The campaign indexes the theme table directly, so it must lie from 0 to DEMO_CAMPAIGNS - 1.
    return name + ": the fight for " + demo_campaign::CAMPAIGN_THEMES[campaign] +
           ".\r\nBring a fighter into the marked east camp.";
}

std::string Demo_First_Objectives() {
    return "Objectives of A-1\r\n"
           "Bring a fighter to the marked place east of your camp.\r\n"
           "\r\n"
           "The next stage, A-2, takes you east.\r\n";
}

mapfile::MapFile Demo_Stage_Map_File(int campaign, int mission) {
    using namespace demo_trigger;
    mapfile::MapFile m = Demo_Map_File();
    const std::string name = Demo_Stage_Name(campaign, mission);
    m.title = {0, "", Demo_Stage_Briefing(campaign, mission), name};
    const bool first = campaign == 0 && mission == 0;
    const std::int32_t goal = first ? STAGE_FIRST_GOAL : STAGE_EAST_CAMP;
    // Only the first stage adds its goal's location; the others aim at STAGE_EAST_CAMP, which the
    // base map must already hold.
    if (first) m.triggers.locations.push_back({STAGE_FIRST_GOAL, "", 336, 144, 432, 256});
    // Messages and team setup are dereferenced untested, so the base map has to supply both. The
    // message's number must match the one the "goal told" trigger shows.
    m.triggers.messages->push_back(
        {STAGE_GOAL_MESSAGE, "", "",
         first ? "Reach the marked place." : "Bring a fighter into the marked east camp."});
    (*m.triggers.teamSetup)[COMPUTER].controller = 1;
    const Condition atStart{ALWAYS};
    // The computer player starts first, so that it asks for its build
    // order before anything else happens.
    m.triggers.triggers = {
        Make_Trigger("computer player", ONCE, atStart, {START_COMPUTER_PLAYERS, COMPUTER}),
        Make_Trigger("goal marked", ONCE, atStart, {MARK_LOCATION, 0, goal}),
        Make_Trigger("goal told", ONCE, atStart, {SHOW_MESSAGE, PLAYER, 0, STAGE_GOAL_MESSAGE}),
        Make_Trigger("victory", ONCE, {UNITS_IN_LOCATION, PLAYER, FIGHTERS, goal, AT_LEAST, 1},
                     {PLAYER_WINS, PLAYER}),
    };
    // Appended after the common triggers, so the computer player's still comes first in the list.
    if (first)
        m.triggers.triggers.push_back(Make_Trigger(
            "walker", ONCE, atStart,
            {REINFORCE, PLAYER, STAGE_WEST_CAMP, Demo_Tribes()[0].fighter, STAGE_FIRST_GOAL, 1}));
    return m;
}

// Six campaigns of five stages give 30 maps, and the objectives make 31 entries. The objectives'
// name carries no folder, unlike the maps'.
std::vector<std::pair<std::string, std::string>> Demo_Campaign_Files() {
    std::vector<std::pair<std::string, std::string>> files;
    for (int campaign = 0; campaign < DEMO_CAMPAIGNS; ++campaign)
        for (int mission = 0; mission < DEMO_STAGES; ++mission)
            files.push_back({std::string(DEMO_CAMPAIGN_FOLDER) + "/" +
                                 Demo_Stage_Name(campaign, mission) + ".map",
                             mapfile::Str(Demo_Stage_Map_File(campaign, mission))});
    files.push_back({DEMO_FIRST_OBJECTIVES_FILE, Demo_First_Objectives()});
    return files;
}
