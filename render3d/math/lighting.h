// The lighting formulas: a base colour and a normal (or a triangle) become a
// lit colour in LitColor or LitColorF.
//
// The active lights of every formula are the sun alone while SunMode is
// non-zero; otherwise the main light (LightList entry MainLightIndex, left out
// while that names no light) followed by every light from FIRST_EXTRA_LIGHT on.
#pragma once

#include "platform/types.h"
#include "render3d/math/matrix.h"
#include "render3d/math/mesh.h"
#include "render3d/math/rgb.h"

extern RgbInt LitColor;
extern RgbFloat LitColorF;

// A flat colour lit without a normal: base 0.1 plus every active light,
// times (red, green, blue); rounded, at most 255, no lower limit.
void Light_Ambient_Color(float red, float green, float blue);

// One triangle from the view positions of three vertices (the normal goes to
// FaceNormal). Returns 0 and leaves LitColor alone when the face turns away
// (normal z > 0); else sets LitColor and returns 1.
// Modulated: the lights' colours scale (red, green, blue); at most 255, no
// lower limit.
i32 Light_Face_Color_Modulated(const MeshVertex* a, const MeshVertex* b, const MeshVertex* c,
                               float red, float green, float blue);
// Tinted: the light intensities scale (red, green, blue) by at most 1.0 and
// the lights' colours are added on top; at most 255, no lower limit.
i32 Light_Face_Color(const MeshVertex* a, const MeshVertex* b, const MeshVertex* c, float red,
                     float green, float blue);

// Per-vertex lighting of a unit normal: base AmbientLevel plus every active
// light facing it, times (red, green, blue), limited to 0..255.
void Light_Point_Color(const Vec3* normal, float red, float green, float blue);
// The same into LitColorF without rounding; returns 1.
i32 Light_Point_Color_Float(const Vec3* normal, float red, float green, float blue);
