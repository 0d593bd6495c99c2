// The lobby window's art and texts in the demo installation: the three
// create buttons of its tab heading, the button bar's labels, the pane
// headings, the information pane's counters and its error and guild
// messages.
#pragma once

#include <vector>

#include "tools/demo/demo_menu_art.h"
#include "tools/demo/demo_skirmish_texts.h"

const std::vector<DemoMenuShape>& Demo_Lobby_Window_Shapes();
// Sorted by number.
const std::vector<DemoText>& Demo_Lobby_Window_Texts();
