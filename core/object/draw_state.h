// The drawing state the battle view and the objects' drawing share.
#pragma once

#include "platform/types.h"

// The instance index of the object under the mouse pointer while the view
// draws, -1 otherwise; the object with this index is drawn highlighted.
extern i32 Highlight_Instance;
// Added by the drawable draw to the screen position: (0, 0) at rest, moved
// only for the outline passes of a highlighted unit.
extern i32 Draw_Offset_X;
extern i32 Draw_Offset_Y;
