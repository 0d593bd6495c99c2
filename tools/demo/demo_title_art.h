// The title screen's images, drawn while the game's data loads and before
// any menu pack is open, so they lie beside the packs as image files of
// 5-5-5 colours that need no palette: the picture "mjlottl2" (800 x 280,
// drawn below the top strip), the maker's logo "mjhvx" and the exit image
// "mjexit", as the front-end frame shows them.
#pragma once

#include <string>
#include <utility>
#include <vector>

inline constexpr const char DEMO_TITLE_PICTURE[] = "mjlottl2";
constexpr int DEMO_TITLE_WIDTH = 800;
constexpr int DEMO_TITLE_HEIGHT = 280;

// (file name, bytes) of the three ".HMX" files.
std::vector<std::pair<std::string, std::string>> Demo_Title_Files();
