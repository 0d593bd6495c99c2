// The placement of structures joined to the teams: the neutral sites near a
// point, a team's nearest build centre and its tribe.
#pragma once

void Install_Place_Team_Hooks();
