/*
 * Holds the view's hook table and remembers the cursor shape even without a hook.
 */
#include "world/map/map_view_hooks.h"

MapViewHooks Map_View_Hooks;
i32 Game_Mouse_Shape = 0;

void SetMouseShape(i32 shape) {
    Game_Mouse_Shape = shape;
    if (Map_View_Hooks.SetMouseShape) Map_View_Hooks.SetMouseShape(shape);
}
