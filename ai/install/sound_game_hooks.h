// Points the units', map's, selection's and user commands' sound hooks at
// the sound system, and the sound system's placement at the map, the fog
// and the view. Sound is no game state: nothing here draws from the game's
// generators or changes what the state digest covers.
#pragma once

void Install_Sound_Game_Hooks();
