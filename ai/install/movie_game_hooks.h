// Points the movie loop's cursor hooks at the game mouse.
#pragma once

void Install_Movie_Game_Hooks();
