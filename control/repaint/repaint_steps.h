// Steps shared by the frame repaint and the cursor repaint.
#pragma once

#include "control/repaint/repaint_layers.h"

// Calls a layer; an empty one does nothing.
template <typename Fn, typename... Args>
void Call_Layer(Fn* layer, Args... args) {
    if (layer) layer(args...);
}

// The frame's lights around the map view inside the box.
void Draw_Map_View(u32 min, u32 max);
// Under a 3D driver: the depth cleared, the map view, then in an open scene
// the team status, the message lines and the panel strip.
void Draw_Scene_Layers(u32 min, u32 max);
// The drag-selection frame, when a drag is under way.
void Draw_Drag_Frame();
// The notice shown while the battle has not started, centred on the screen:
// measured with the font, or at a width of 10 pixels a byte.
void Draw_Start_Notice(bool measured);
