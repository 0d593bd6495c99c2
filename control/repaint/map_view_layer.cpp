#include "control/repaint/map_view_layer.h"

#include "control/repaint/refresh_regions.h"
#include "control/repaint/repaint_layers.h"
#include "effects/shapes/scene_light.h"
#include "world/map/map.h"
#include "world/map/map_view_hooks.h"

void Install_Map_View_Layer() {
    Repaint_Layers.Map_DrawView = [](u32 min, u32 max) {
        if (CurrentMap) CurrentMap->DrawView(min, max);
    };
    // Every frame repaints the whole view: one request makes the next come.
    Map_View_Hooks.RefreshView = CountRefresh;
    Repaint_Layers.AddFrameLights = AddFrameLights;
    Repaint_Layers.RemoveFrameLights = RemoveFrameLights;
}
