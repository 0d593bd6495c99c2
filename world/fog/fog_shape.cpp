// The "fog" shape: its frames are the fog pieces.
#include "core/shape/shape.h"
#include "world/fog/fog.h"

Shape* Fog_Shape = nullptr;

i32 Fog_LoadShape() {
    Fog_FreeShape();
    if (LoadShape_Hook) Fog_Shape = LoadShape_Hook("fog", 0);
    return 1;
}

void Fog_FreeShape() {
    delete Fog_Shape;
    Fog_Shape = nullptr;
}
