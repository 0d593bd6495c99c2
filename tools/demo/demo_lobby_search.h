// The lobby search screen's, the ranking view's and the guild screens' art
// and texts in the demo installation: the page buttons, the frame of the
// page range, and the captions, column heads and messages they show.
#pragma once

#include <vector>

#include "tools/demo/demo_menu_art.h"
#include "tools/demo/demo_skirmish_texts.h"

const std::vector<DemoMenuShape>& Demo_Lobby_Search_Shapes();
// Sorted by number.
const std::vector<DemoText>& Demo_Lobby_Search_Texts();
