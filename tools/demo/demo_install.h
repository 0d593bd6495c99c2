// What the game opens at start-up beyond the engine demo: the cursor pack,
// the menu palettes, the resource and menu packs and the fonts. Files are
// (name, bytes) to write beside DEMO.PAK; the same bytes every run.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The 25 palettes of the menus and faction panels, by name, in load order
// (one name appears twice).
extern const char* const DEMO_MENU_PALETTES[25];
extern const char* const DEMO_MENU_FONTS[5];
// Pre-rendered text fonts of code pages 949 and 866.
extern const char* const DEMO_WNF_FONTS[6];

std::vector<std::pair<std::string, std::string>> Demo_Game_Files();
