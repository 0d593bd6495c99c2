// The game's text fonts: the small one is the system font of chat, messages,
// the clock and edit boxes.
#pragma once

#include "engine/memory/heap.h"

extern MemHandle SystemFont;
