// The battle panel's tables as the game runs them: the database's button
// rows reach the button table, and a team's side is its nation.
#pragma once

void Install_Panel_Table_Game_Hooks();
