// The fog of war joined to the teams and the units.
#pragma once

// The fog's own hooks (world and shell), the units' fog hooks and the fog's
// view of the teams' unit lists, colours and the construction list.
void Install_Fog_Game_Hooks();
