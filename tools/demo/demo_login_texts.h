// The messages of the online login screens and the login result box.
#pragma once

#include <vector>

#include "tools/demo/demo_skirmish_texts.h"

// Sorted by number.
const std::vector<DemoText>& Demo_Login_Texts();
