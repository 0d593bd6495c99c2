#include "effects/shapes/tile_shape_draw.h"

#include "core/shape/shape.h"
#include "world/tiles/tile.h"

namespace {

constexpr float FULL_LIGHT = 255.0f;
// Raised ground is drawn see-through with the draw a structure's shadow
// takes (at 125): the shape's alpha draw.
constexpr i32 RAISED_TILE_SHADOW_VALUE = 70;

// Animated (raised) ground is unlit and drawn see-through at the global
// animation frame; other ground is lit and receives shadows.
i32 Draw_Tile_Shape(Tile*, const TileDrawing& d) {
    Shape* s = d.shape;
    const u8 lit = d.animated ? 0 : 1;
    s->SetReceiveShadows(lit);
    s->SetLit(lit);
    s->SetLightIndex(0);
    s->SetColor(FULL_LIGHT, FULL_LIGHT, FULL_LIGHT);
    if (d.animated) s->SetAmbientFromColorScale(0);
    s->SetDrawZ(d.z);
    if (d.layered) s->SetAcceptAllShadows(1);
    if (d.animated) {
        s->SetFrame(d.frame);
        return s->DrawClippedAlpha(d.clipUpperLeft, d.clipLowerRight, RAISED_TILE_SHADOW_VALUE, d.x,
                                   d.y);
    }
    return s->DrawClipped(d.clipUpperLeft, d.clipLowerRight, d.x, d.y);
}

}  // namespace

void Install_Tile_Shape_Draw() {
    Tile_Draw_Hooks.draw = Draw_Tile_Shape;
}
