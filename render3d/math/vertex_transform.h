// The four vertex transforms every 3D driver performs: plain, offset,
// shatter (the model breaks into its faces, which spin, spread, drop and
// fade) and fling (the whole model is thrown along an arc, turns and fades).
// Each yields, per output vertex, a screen position, a depth sum and an
// alpha; the drivers store these in their own vertex form.
#pragma once

#include "platform/types.h"
#include "render3d/math/matrix.h"
#include "render3d/math/mesh.h"
#include "render3d/math/view.h"

// Written by the game before it draws a model in an effect.
enum ModelEffectModes : i32 {
    MODEL_EFFECT_NONE = 0,
    MODEL_EFFECT_SHATTER = 1,
    MODEL_EFFECT_FLING = 2
};
extern i32 ModelEffectMode;     // one of ModelEffectModes; none outside such a draw
extern i32 ModelEffectKind;     // 0, 1 or 3
extern i32 ModelEffectTime;     // game ticks since the effect began
extern float ModelEffectAngle;  // the object's heading, radians
extern i32 ModelGroundHeight;   // the ground height a fling lands on

// One transformed vertex. alpha lies in 0..255.
struct ScreenPoint {
    float x;
    float y;
    float depth;  // the depth sum before the driver's scaling
    float alpha;
};

// A float truncated towards zero, limited to the i32 range; NaN gives 0.
i32 Float_To_Int(float value);
// A colour component truncated and limited to 0..255; NaN gives 0.
i32 Colour_Level(float value);
// The alpha as the top byte of a colour: truncated and limited to 0..255.
u32 Alpha_Bits(float alpha);

inline ScreenPoint Transform_Plain_Point(const Matrix34& m, const MeshVertex& v) {
    const float* t = m.m;
    return {v.x * t[0] + v.y * t[3] + v.z * t[6] + t[9] + ScreenCentre.x,
            ScreenCentre.y - (v.x * t[1] + v.y * t[4] + v.z * t[7] + t[10]),
            v.x * t[2] + v.y * t[5] + v.z * t[8] + t[11], 255.0f};
}

inline ScreenPoint Transform_Offset_Point(const MeshVertex& v) {
    return {ScreenCentre.x + v.x, ScreenCentre.y - v.y, ScreenCentre.depth + v.z, 255.0f};
}

// What the three vertices of one shattered face share.
struct ShatterFace {
    Matrix34 turn;  // the face's spin about its centroid
    Vec3 centre;    // the centroid
    Vec3 shift;     // the spread added to every vertex (zero for kind 3)
    float drop;     // added to screen y
    float alpha;
};

// The face of the given index of a model part (the seed) at the current
// effect time, under the matrix m.
ShatterFace Shatter_Face(const Matrix34& m, i32 index, i32 seed, const MeshVertex& a,
                         const MeshVertex& b, const MeshVertex& c);
ScreenPoint Shatter_Point(const Matrix34& m, const ShatterFace& face, const MeshVertex& v);

// A driver's fling values, kept from one call to the next so that every
// material of one part shares one flight.
struct FlingState {
    bool valid = false;
    // What the values were computed from.
    i32 key = 0;
    i32 variant = 0;
    i32 kind = 0;
    i32 time = 0;
    float angle = 0.0f;
    i32 ground = 0;
    // The flight.
    Matrix34 flight{};  // rotation only
    float dx = 0.0f;
    float dy = 0.0f;
    float lift = 0.0f;
    float alpha = 0.0f;
};

// Computes the flight again when the key, the variant or one of the effect
// values differs from the last computation; the matrix's vertical
// translation is read only then. Returns the flight followed by m.
Matrix34 Fling_Update(FlingState* state, const Matrix34& m, i32 key, i32 variant);
ScreenPoint Fling_Point(const FlingState& state, const Matrix34& g, const MeshVertex& v);

// The whole transforms: store (output index, point) is called once per
// output vertex, in order.
template <class Store>
void Transform_Plain(const Matrix34& m, const MeshVertex* vertices, i32 count, Store store) {
    for (i32 i = 0; i < count; ++i) store(i, Transform_Plain_Point(m, vertices[i]));
}

template <class Store>
void Transform_Offset(const MeshVertex* vertices, i32 count, Store store) {
    for (i32 i = 0; i < count; ++i) store(i, Transform_Offset_Point(vertices[i]));
}

template <class Store>
void Transform_Shatter(const Matrix34& m, const MeshVertex* vertices, const MeshFace* faces,
                       i32 faceCount, i32 seed, Store store) {
    for (i32 i = 0; i < faceCount; ++i) {
        const MeshFace& f = faces[i];
        const MeshVertex& a = vertices[f.a];
        const MeshVertex& b = vertices[f.b];
        const MeshVertex& c = vertices[f.c];
        const ShatterFace face = Shatter_Face(m, i, seed, a, b, c);
        store(3 * i, Shatter_Point(m, face, a));
        store(3 * i + 1, Shatter_Point(m, face, b));
        store(3 * i + 2, Shatter_Point(m, face, c));
    }
}

template <class Store>
void Transform_Fling(FlingState* state, const Matrix34& m, const MeshVertex* vertices, i32 count,
                     i32 key, i32 variant, Store store) {
    const Matrix34 g = Fling_Update(state, m, key, variant);
    for (i32 i = 0; i < count; ++i) store(i, Fling_Point(*state, g, vertices[i]));
}
