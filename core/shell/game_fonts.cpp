#include "core/shell/game_fonts.h"

MemHandle SystemFont = 0;
