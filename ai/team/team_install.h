// Points the shell, the world, the units and the saved game at the teams.
#pragma once

void Install_Team_Hooks();
// The statistics, hero items, heroes in production, bases and drop-off
// searches that the units, the shell and the saved game reach.
void Install_Team_Economy_Hooks();
// Construction's, production's, research's and the change of kind's calls.
void Install_Team_Build_Hooks();
// The workers' calls: drop-offs, sites, purses and statistics.
void Install_Team_Worker_Hooks();
