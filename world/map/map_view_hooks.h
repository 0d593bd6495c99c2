// What the battle view calls of the battle interface above the map: the
// game cursor, the minimap's view frame and the building-placement cursor.
// Each is filled at start-up by the library that owns it; empty, the cursor
// and minimap do nothing, placement is inactive and the view's repaint is
// left to the next frame.
#pragma once

#include "platform/types.h"

class K2Object;

struct MapViewHooks {
    // Shows a cursor shape (the number is kept in Game_Mouse_Shape first).
    void (*SetMouseShape)(i32 shape) = nullptr;
    void (*HideGameMouse)() = nullptr;
    void (*ShowGameMouse)() = nullptr;
    // The view moved: its whole rectangle is to be repainted.
    void (*RefreshView)() = nullptr;
    void (*MiniMap_UpdateViewFrame)() = nullptr;
    // Building placement: whether the cursor is active, its rectangle on the
    // map (packed pixels), drawing it, and a structure's footprint under it.
    i32 (*PlaceCursor_Active)() = nullptr;
    void (*PlaceCursor_Area)(u32* topLeft, u32* bottomRight) = nullptr;
    void (*PlaceCursor_Draw)() = nullptr;
    void (*DrawObjectFootprint)(K2Object* object) = nullptr;
};
extern MapViewHooks Map_View_Hooks;

// The game cursor's current shape number, which edge scrolling reads back.
extern i32 Game_Mouse_Shape;
void SetMouseShape(i32 shape);
