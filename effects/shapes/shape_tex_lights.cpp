/*
 * For one draw, sorts the point lights in use into spots, which are painted onto the frame's
 * image, and lights that get a temporary renderer light. Gather fills both lists, Draw_Spots reads
 * the spots, and Delete frees the renderer lights through the PointLights entries that hold them.
 * Gather appends to the lists and Delete empties only the lit one, so a second Gather on the same
 * object adds to the spots already there.
 */
#include "effects/shapes/shape_tex_lights.h"

#include <cmath>

#include "effects/shapes/shape_tex.h"

float Point_Light_Intensity(float intensity, float d, bool falloff) {
    if (!falloff) return intensity;
    // The 1.0 keeps the divisor from falling below 1, so distance 0 gives full intensity. At d =
    // 100 it is 100 * 0.002 + 1 = 1.2, leaving about 83%.
    return intensity / (d * (d * 0.00001f + 0.001f) + 1.0f);
}

void TexShapeLights::Gather(const ShapeTex& shape, i32 x, i32 y) {
    const i32 cx = x - shape.originX, cy = y - shape.originY;
    for (i32 n = POINT_LIGHT_FIRST; n <= POINT_LIGHT_LAST; ++n) {
        PointLight& l = PointLights[n];
        if (!l.inUse) continue;
        if (l.texture) {
            // Touching edges count as meeting: a spot at x 100 with range 20 still meets a box
            // whose left edge is at 120.
            const bool meets =
                l.x - l.range <= x + shape.boxRight && l.x + l.range >= x + shape.boxLeft &&
                l.y - l.range <= y + shape.boxBottom && l.y + l.range >= y + shape.boxTop;
            if (meets) spots[spotCount++] = &l;
            continue;
        }
        const float dx = float(l.x - cx), dy = float(l.y - cy);
        const float d = std::sqrt(dx * dx + dy * dy);
        // Only falloff lights are dropped by distance, measured from the image's corner (cx, cy).
        if (l.falloff && d > float(l.range)) continue;
        l.rendererLight = Light3D_Create(
            dx, dy, dx, float(l.z), dy, Point_Light_Intensity(l.intensity, d, l.falloff != 0),
            l.red, l.green, l.blue, float(l.range), l.falloff, nullptr);
        if (l.rendererLight) lit[litCount++] = &l;
    }
}

void TexShapeLights::Draw_Spots(ShapeTex& shape, const TileClip& clip, i32 x, i32 y) {
    const i32 cx = x - shape.originX, cy = y - shape.originY;
    TiledImage* image = &shape.Current()->image;
    Image_Fill_Black(image, clip, cx, cy);
    for (i32 i = 0; i < spotCount; ++i) {
        const PointLight& s = *spots[i];
        const float r = s.red * 255.0f, g = s.green * 255.0f, b = s.blue * 255.0f;
        const float span = 2.0f * float(s.range);
        if (shape.pointTable) {
            for (i32 t = 0; t < shape.pointCount; ++t) {
                MeshVertex* tri = shape.pointTable[t].v;
                for (i32 k = 0; k < 3; ++k) {
                    // Maps the spot's square to 0..1: with s.x 100 and range 20, a vertex at
                    // screen x 110 gets (110 - 80) / 40 = 0.75. The values go into the shape's own
                    // table, so every spot computes them afresh.
                    tri[k].u = (float(x) + tri[k].x - float(s.x - s.range)) / span;
                    tri[k].v = (float(y) + tri[k].viewX - float(s.y - s.range)) / span;
                }
                Texture_Draw_Triangle_Blend(s.texture, tri, x, y, 1, r, g, b);
            }
        } else {
            Image_Draw_Light_Spot(s.texture, float(s.x), float(s.y), float(s.range), image, clip,
                                  cx, cy, 1, r, g, b);
        }
    }
    Image_Draw_Multiply(image, clip, cx, cy);
    Image_Draw_Additive(image, clip, cx, cy);
    if (shape.sprite.flags == HMX_FLAGS_TRAILING_FRAME) {
        TiledImage* last = &shape.frameImages.back()->image;
        Image_Draw_Multiply(last, clip, cx, cy);
        Image_Draw_Additive(last, clip, cx, cy);
    }
}

void TexShapeLights::Delete() {
    for (i32 i = 0; i < litCount; ++i) {
        Light3D_Delete(lit[i]->rendererLight);
        // The entry outlives this draw, so it must not keep a pointer to a deleted light.
        lit[i]->rendererLight = nullptr;
    }
    litCount = 0;
}
