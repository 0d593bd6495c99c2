// What every program that runs a battle (the game, the headless runner)
// installs in the lower libraries' hooks at start-up, before anything else
// runs: fatal reports, motions, shapes, the order, movement, idle,
// placement and placeholder jobs, unit factories, the map world, triggers,
// teams and the per-team registries.
#pragma once

void Install_Game_Hooks();
