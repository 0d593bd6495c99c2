// The network game room's art and texts in the demo installation: the
// shapes its board names that no other screen has (row frame, leave and
// start buttons, the chat lists' scroll parts, the slider thumb, the
// hero-item mark) and its column heads, labels and chat warnings.
#pragma once

#include <vector>

#include "tools/demo/demo_menu_art.h"
#include "tools/demo/demo_skirmish_texts.h"

const std::vector<DemoMenuShape>& Demo_Net_Room_Shapes();
// Sorted by number.
const std::vector<DemoText>& Demo_Net_Room_Texts();
