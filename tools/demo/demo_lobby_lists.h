// The lobby lists' row pictures in the demo installation: the round-trip
// bars (frames 1 fast to 4 no answer), the grade medals (frame 0 best to 4,
// frame 5 the grey of a new player), the code-page markers (seven code
// pages and two special ones) and the started-game sign.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Each picture's shape file and sprite set, for the menu pack.
std::vector<std::pair<std::string, std::string>> Demo_Lobby_List_Files();
