// The connection set-up screens' art and texts in the demo installation:
// the network menu's title picture, the list screens' edit and delete
// buttons, the command-line start's top-bar picture, and the screens'
// labels, status lines, wait captions and questions.
#pragma once

#include <vector>

#include "tools/demo/demo_menu_art.h"
#include "tools/demo/demo_skirmish_texts.h"

const std::vector<DemoMenuShape>& Demo_Net_Connect_Shapes();
// Sorted by number.
const std::vector<DemoText>& Demo_Net_Connect_Texts();
