// What the chat bar and the item shop need of the demo installation: the
// four message macros' texts, the shop's buy and sell buttons (loose, as
// the other panels over a battle find their art) and the shop's texts.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/demo/demo_skirmish_texts.h"

// The macro texts MESSAGE0.TXT to MESSAGE3.TXT type into the chat line.
extern const char* const DEMO_MESSAGE_MACROS[4];

// Sorted by number.
const std::vector<DemoText>& Demo_Chat_Shop_Texts();

// (file name, bytes) of the macros and of each shape with its set.
std::vector<std::pair<std::string, std::string>> Demo_Chat_Shop_Files();
