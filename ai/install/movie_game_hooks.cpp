#include "ai/install/movie_game_hooks.h"

#include "audio/movie/play_movie.h"
#include "control/mouse/game_mouse.h"

void Install_Movie_Game_Hooks() {
    Movie_Hooks.hideGameMouse = HideGameMouse;
    Movie_Hooks.showGameMouse = ShowGameMouse;
}
