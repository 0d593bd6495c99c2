#pragma once

// Points the new-game reset, the end of the game and the saved game's global
// variables at the registries.
void Install_Registry_Hooks();
