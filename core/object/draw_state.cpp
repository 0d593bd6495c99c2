/*
 * Defines the shared drawing state, starting with no highlight or offset.
 */
#include "core/object/draw_state.h"

i32 Highlight_Instance = -1;
i32 Draw_Offset_X = 0;
i32 Draw_Offset_Y = 0;
