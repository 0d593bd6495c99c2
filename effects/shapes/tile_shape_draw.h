// The shape layer's drawing of a terrain tile, which the tiles call
// through their draw hook.
#pragma once

// Points the tiles' draw hook here.
void Install_Tile_Shape_Draw();
