// The messages of the skirmish screens: the map list (with a map's header
// where a list shows one), the set-up room, the message boxes, the game-over
// box and the texts its result report carries, the score screen after it,
// and the text windows.
#pragma once

#include <cstdint>
#include <vector>

struct DemoText {
    std::int32_t id;
    const char* text;
};

// Sorted by number; none is longer than the 34 bytes a row shows.
const std::vector<DemoText>& Demo_Skirmish_Texts();
