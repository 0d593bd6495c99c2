/*
 * Turns a base colour and a normal, a triangle or no direction at all into a lit colour. Each
 * entry point gathers the active lights by value, adds up their share per channel on top of a base
 * term and combines that sum with the caller's colour. The triangle formulas first derive the
 * normal from view positions and stop with 0 for a face turned away; the per-vertex ones share a
 * single sum and differ only in rounding. Results are left in the globals LitColor or LitColorF,
 * so a caller must read them before the next call overwrites them.
 */
#include "render3d/math/lighting.h"

#include <cmath>

#include "render3d/math/light.h"
#include "render3d/math/vector_ops.h"

RgbInt LitColor{};
RgbFloat LitColorF{};

namespace {

// The base term of the formulas that do not use AmbientLevel.
constexpr float kBaseTerm = 0.1f;

struct ActiveLights {
    SunLight3D light[1 + LIGHT_LIST_SIZE];
    i32 count = 0;

    void Add(const Light3D& l) {
        light[count++] = SunLight3D{l.intensity, l.red, l.green, l.blue, l.direction};
    }
};

// With the sun off, four lights in the list and MainLightIndex 0, this gives entries 0 and 3.
// Entries 1 and 2 give light only while MainLightIndex names them.
ActiveLights Gather_Active_Lights() {
    ActiveLights active;
    if (SunMode != 0) {
        active.light[active.count++] = SunLight;
        return active;
    }
    // A main-light index past the list would read a light that is not there.
    if (MainLightIndex < LightList.count) active.Add(*LightList.entry[MainLightIndex]);
    for (i32 i = FIRST_EXTRA_LIGHT; i < LightList.count; ++i) active.Add(*LightList.entry[i]);
    return active;
}

float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Nearest integer, ties to even, at most 255. Below, the value is only kept
// inside the integer range; not-a-number gives 0.
i32 Round_Capped(float v) {
    if (std::isnan(v)) return 0;
    // Both limits come before the conversion, because converting a float outside the range of i32
    // is undefined.
    if (v > 255.0f) v = 255.0f;
    if (v < -2147483648.0f) v = -2147483648.0f;
    return static_cast<i32>(std::nearbyint(v));
}

float Limit_0_255(float v) {
    if (v > 255.0f) return 255.0f;
    if (v > 0.0f) return v;
    return 0.0f;  // also for not-a-number
}

// The face normal from the view positions; written to FaceNormal.
Vec3 Face_Normal(const MeshVertex* a, const MeshVertex* b, const MeshVertex* c) {
    // The cross product of the two edges from a, not normalised, so its sign follows the vertex
    // order. View positions (0,0), (1,0), (0,1) at equal depth give z = 1, a face turned away;
    // swapping the last two gives -1, a face that is lit.
    const Vec3 e1{b->viewX - a->viewX, b->viewY - a->viewY, b->viewZ - a->viewZ};
    const Vec3 e2{c->viewX - a->viewX, c->viewY - a->viewY, c->viewZ - a->viewZ};
    FaceNormal =
        Vec3{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    return FaceNormal;
}

// The cosine between a light and a face normal. A degenerate face (zero
// normal) has no orientation and receives no directional light.
float Face_Cosine(const Vec3& direction, const Vec3& normal, float length) {
    // Written as a negated test so that a not-a-number length also ends here instead of reaching
    // the division.
    if (!(length > 0.0f)) return 0.0f;
    return Dot(direction, normal) / length;
}

float Length(const Vec3& v) {
    return std::sqrt(Dot(v, v));
}

RgbFloat Point_Light_Sum(const Vec3* normal, float red, float green, float blue) {
    RgbFloat sum{AmbientLevel, AmbientLevel, AmbientLevel};
    const ActiveLights active = Gather_Active_Lights();
    for (i32 i = 0; i < active.count; ++i) {
        const SunLight3D& l = active.light[i];
        const float d = Dot(l.direction, *normal);
        // A light behind the surface must be skipped, or its negative cosine would take light
        // away. With AmbientLevel 0.5 and one white light of intensity 1 at d = 0.5, the sum is
        // 1.0 and a base of 200 stays 200.
        if (!(d > 0.0f)) continue;
        sum.red += l.intensity * l.red * d;
        sum.green += l.intensity * l.green * d;
        sum.blue += l.intensity * l.blue * d;
    }
    return RgbFloat{sum.red * red, sum.green * green, sum.blue * blue};
}

}  // namespace

// Directions play no part, so each light counts in full: a white sun of intensity 0.5 on a base of
// 200 gives (0.1 + 0.5) * 200 = 120.
void Light_Ambient_Color(float red, float green, float blue) {
    RgbFloat sum{kBaseTerm, kBaseTerm, kBaseTerm};
    const ActiveLights active = Gather_Active_Lights();
    for (i32 i = 0; i < active.count; ++i) {
        const SunLight3D& l = active.light[i];
        sum.red += l.intensity * l.red;
        sum.green += l.intensity * l.green;
        sum.blue += l.intensity * l.blue;
    }
    LitColor = RgbInt{Round_Capped(sum.red * red), Round_Capped(sum.green * green),
                      Round_Capped(sum.blue * blue)};
}

i32 Light_Face_Color_Modulated(const MeshVertex* a, const MeshVertex* b, const MeshVertex* c,
                               float red, float green, float blue) {
    const Vec3 n = Face_Normal(a, b, c);
    // An edge-on or degenerate face has z = 0 and goes on to be lit. FaceNormal has already been
    // overwritten, even when 0 is returned.
    if (n.z > 0.0f) return 0;
    const float length = Length(n);
    RgbFloat sum{kBaseTerm, kBaseTerm, kBaseTerm};
    const ActiveLights active = Gather_Active_Lights();
    for (i32 i = 0; i < active.count; ++i) {
        const SunLight3D& l = active.light[i];
        const float d = Face_Cosine(l.direction, n, length);
        if (!(d > 0.0f)) continue;
        sum.red += l.intensity * l.red * d;
        sum.green += l.intensity * l.green * d;
        sum.blue += l.intensity * l.blue * d;
    }
    LitColor = RgbInt{Round_Capped(sum.red * red), Round_Capped(sum.green * green),
                      Round_Capped(sum.blue * blue)};
    return 1;
}

i32 Light_Face_Color(const MeshVertex* a, const MeshVertex* b, const MeshVertex* c, float red,
                     float green, float blue) {
    const Vec3 n = Face_Normal(a, b, c);
    if (n.z > 0.0f) return 0;
    const float length = Length(n);
    float scale = kBaseTerm;
    RgbFloat tint{0.0f, 0.0f, 0.0f};
    const ActiveLights active = Gather_Active_Lights();
    for (i32 i = 0; i < active.count; ++i) {
        const SunLight3D& l = active.light[i];
        const float d = Face_Cosine(l.direction, n, length);
        if (!(d > 0.0f)) continue;
        scale += l.intensity * d;
        tint.red += l.red * d;
        tint.green += l.green * d;
        tint.blue += l.blue * d;
    }
    // Only the intensity part is capped here; the tint is added afterwards and limited by the
    // rounding. Red 100 under a light of intensity 0.5 and red 0.2 at d = 1 gives 0.6 * 100 + 255
    // * 0.2 = 111.
    if (scale > 1.0f) scale = 1.0f;
    LitColor = RgbInt{Round_Capped(scale * red + 255.0f * tint.red),
                      Round_Capped(scale * green + 255.0f * tint.green),
                      Round_Capped(scale * blue + 255.0f * tint.blue)};
    return 1;
}

void Light_Point_Color(const Vec3* normal, float red, float green, float blue) {
    const RgbFloat lit = Point_Light_Sum(normal, red, green, blue);
    // The limit comes before the rounding, so the conversion stays in range and not-a-number
    // becomes 0.
    LitColor = RgbInt{static_cast<i32>(std::nearbyint(Limit_0_255(lit.red))),
                      static_cast<i32>(std::nearbyint(Limit_0_255(lit.green))),
                      static_cast<i32>(std::nearbyint(Limit_0_255(lit.blue)))};
}

i32 Light_Point_Color_Float(const Vec3* normal, float red, float green, float blue) {
    const RgbFloat lit = Point_Light_Sum(normal, red, green, blue);
    LitColorF = RgbFloat{Limit_0_255(lit.red), Limit_0_255(lit.green), Limit_0_255(lit.blue)};
    return 1;
}
