// The front end's art in the demo installation: the pack "menu" with the
// shared frame's shapes (logo, exit, banner, menu-bar and main-menu buttons,
// the side picture) and the 52 shapes of the menu image cache, each a small
// labelled picture in the demo palette.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct DemoMenuShape {
    const char* name;
    int width;
    int height;
    int frames;  // buttons have a normal and a lit frame
    const char* label;
};
// Every shape the pack holds, frame shapes first.
const std::vector<DemoMenuShape>& Demo_Menu_Shapes();

// ("menu.pak", bytes).
std::pair<std::string, std::string> Demo_Menu_Pack();
