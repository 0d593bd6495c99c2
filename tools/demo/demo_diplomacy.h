// The diplomacy panels' art and texts in the demo installation: the hub's
// five buttons (the rows' round button and its frame are menu shapes), and
// the panels' titles, labels and messages. The shapes lie loose in the
// installation folder beside the other in-battle panels' art.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/demo/demo_menu_art.h"
#include "tools/demo/demo_skirmish_texts.h"

const std::vector<DemoMenuShape>& Demo_Diplomacy_Shapes();
// (file name, bytes) of each shape and its set.
std::vector<std::pair<std::string, std::string>> Demo_Diplomacy_Files();
// Sorted by number.
const std::vector<DemoText>& Demo_Diplomacy_Texts();
