// The art of the panels that open over a battle (the game-over box, the
// error and notice boxes, the load and save screens): the standard frame's
// wooden frame and button strip, the OK and back buttons and a text list's
// scroll bar. No pack is open while a
// battle runs, so they lie loose in the installation folder, with their sets
// and the panel palette; the front end, whose packs are searched first,
// finds them there too.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/demo/demo_menu_art.h"

const std::vector<DemoMenuShape>& Demo_Dialog_Shapes();

// (file name, bytes) of each shape, its set and the palette.
std::vector<std::pair<std::string, std::string>> Demo_Dialog_Files();
