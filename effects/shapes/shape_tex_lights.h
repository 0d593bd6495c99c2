// The scene's point lights for one lit draw of a textured shape: lights
// without a texture become renderer lights for the draw, light spots are
// drawn onto the frame's image.
#pragma once

#include "effects/shapes/scene_tables.h"
#include "render3d/images/tiled_image.h"
#include "render3d/math/light.h"

class ShapeTex;

// A light's intensity at distance d: with falloff it fades with distance,
// without it stays whole.
float Point_Light_Intensity(float intensity, float d, bool falloff);

struct TexShapeLights {
    // Collects the spots whose square meets the shape's screen box and
    // makes a renderer light of every other light in reach. (x, y) is the
    // origin's screen position.
    void Gather(const ShapeTex& shape, i32 x, i32 y);
    // The frame in black, each spot added, then the frame multiplied and
    // added over it.
    void Draw_Spots(ShapeTex& shape, const TileClip& clip, i32 x, i32 y);
    // Deletes the renderer lights Gather made and clears their entries.
    void Delete();

    const PointLight* spots[POINT_LIGHT_LAST] = {};
    i32 spotCount = 0;
    // The entries that were given a renderer light.
    PointLight* lit[POINT_LIGHT_LAST] = {};
    i32 litCount = 0;
};
