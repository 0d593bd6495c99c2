// Every hook the game fills at start-up, in the order the program needs
// them: the battle's subsystems, the front-end screens and the profile.
#pragma once

void Install_Torv_Hooks();
