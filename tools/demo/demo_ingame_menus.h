// The game menus over a battle, their options pages and leave
// confirmations: the buttons and the slider track and check box they add to
// the panels' art, and their messages.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/demo/demo_menu_art.h"
#include "tools/demo/demo_skirmish_texts.h"

const std::vector<DemoMenuShape>& Demo_Ingame_Menu_Shapes();
// (file name, bytes) of each shape and its set; loose in the installation
// folder like the other panels' art.
std::vector<std::pair<std::string, std::string>> Demo_Ingame_Menu_Files();
// Sorted by number.
const std::vector<DemoText>& Demo_Ingame_Menu_Texts();
