// Points the shell, the world, the units and the saved game at the teams.
#pragma once

void Install_Team_Hooks();
