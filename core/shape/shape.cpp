/*
 * Passes a shape's own colour, or a caller's colour scale and factor, to the renderer's global
 * state.
 */
#include "core/shape/shape.h"

#include "render3d/math/render_state.h"

Shape* (*LoadShape_Hook)(const char* name, i32 textured) = nullptr;
i32 Textured_Shapes = 0;

void Shape::ApplyColor() {
    LightColor = {colorR, colorG, colorB};
}

void Shape::SetColorScale(float r, float g, float b, float factor) {
    ColorScale = {r, g, b};
    ColorScaleFactor = factor;
}
