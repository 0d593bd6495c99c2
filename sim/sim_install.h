// The operations torv-sim installs in the lower libraries' hooks before a
// battle: the same the game installs, less the window's.
#pragma once

void Install_Sim_Hooks();
