#pragma once

// Points the machine drop and the lockstep at the teams: a dropped machine's
// team is defeated and gives back its hero items.
void Install_Net_Lockstep_Team_Hooks();
