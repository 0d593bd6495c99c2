/*
 * Works out the motion of two model effects from the ModelEffect globals: one breaks a mesh into
 * separately moving faces, the other throws the whole mesh along an arc. Each has a setup step
 * that derives rotation, offsets and alpha, and a point step that applies them to a vertex and
 * returns a screen point. For a fling, Fling_Update must come first, since Fling_Point needs both
 * its matrix and the state it fills. Variation comes from remainders of the index, seed or key, so
 * equal inputs repeat the same motion.
 */
#include "render3d/math/vertex_transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

i32 ModelEffectMode = MODEL_EFFECT_NONE;
i32 ModelEffectKind = 0;
i32 ModelEffectTime = 0;
float ModelEffectAngle = 0.0f;
i32 ModelGroundHeight = 0;

namespace {

constexpr float TICK_SECONDS = 0.033333335f;  // one thirtieth

// Remainder of signed division: takes the sign of the dividend.
i64 Mod(i64 a, i64 b) {
    return a % b;
}

float Effect_Seconds() {
    return static_cast<float>(ModelEffectTime) * TICK_SECONDS;
}

Vec3 Position(const MeshVertex& v) {
    return {v.x, v.y, v.z};
}

}  // namespace

i32 Float_To_Int(float value) {
    // Not-a-number and out-of-range values are settled before the cast, which is undefined for
    // them. The cast itself cuts towards zero, so 255.9 gives 255.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return std::numeric_limits<i32>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<i32>::min();
    return static_cast<i32>(value);
}

i32 Colour_Level(float value) {
    return std::clamp(Float_To_Int(value), 0, 255);
}

u32 Alpha_Bits(float alpha) {
    return static_cast<u32>(Colour_Level(alpha)) << 24;
}

ShatterFace Shatter_Face(const Matrix34& m, i32 index, i32 seed, const MeshVertex& a,
                         const MeshVertex& b, const MeshVertex& c) {
    const i64 i = index;
    const i64 k = seed;
    const i64 time = ModelEffectTime;
    const i32 kind = ModelEffectKind;
    const float t = Effect_Seconds();
    ShatterFace face{};
    // For kind 0, face 6 gets 42 mod 40 - 19.5 = -17.5 radians a second; the half keeps the rate
    // from being zero. Kinds other than 0 and 3 do not spin.
    float spin = kind == 0 ? static_cast<float>(Mod(7 * i, 40)) - 19.5f : 0.0f;
    if (kind == 3) {
        // Staggers the start of each face: index 7 with seed 3 gives 2 * (2 + 4 * 3) = tick 28.
        // Until then s and spin stay 0.
        const i64 start = 2 * (Mod(i, 5) + 4 * Mod(k, 5));
        float s = 0.0f;
        spin = 0.0f;
        if (start <= time) {
            const i64 h = time - start;
            s = static_cast<float>(h) * 0.014285714f;
            switch (Mod(k + i, 8)) {
                case 2:
                    s *= 0.8f;
                    break;
                case 3:
                    s *= 0.9f;
                    break;
                case 4:
                    s *= 1.4f;
                    break;
                case 5:
                    s *= 1.2f;
                    break;
                case 6:
                    s *= 1.1f;
                    break;
                default:
                    break;
            }
            // Only faces whose index divides by 3 spin, from the eleventh tick of their own
            // motion. The rate itself grows with h, and it is multiplied by t again below.
            if (h > 10 && Mod(i, 3) == 0)
                spin = static_cast<float>(Mod(3 * k + 4 * i, 4) + 1) * static_cast<float>(h - 10) *
                       0.052333336f;
        }
        // The offset grows more negative with s until the second value, taken from the screen
        // centre and the model's y translation, stops it.
        face.drop = std::max(-160.0f * s, -ScreenCentre.y - m.m[10] - 20.0f);
        // The test falls faster than the fade: a drop of -50 gives alpha 115, while at -85 the
        // face vanishes although the fade alone would leave 17.
        face.alpha = face.drop * 3.0f + 255.0f > 0.0f ? face.drop * 2.8f + 255.0f : 0.0f;
    } else {
        face.drop = 0.0f;
        // Opaque for half a second, then a straight fade that reaches 0 at one second; t = 0.75
        // gives 127.5.
        face.alpha = t > 0.5f ? std::max((1.0f - t) * 510.0f, 0.0f) : 255.0f;
    }
    // A face that drops below its start would otherwise be more than opaque.
    face.alpha = std::clamp(face.alpha, 0.0f, 255.0f);
    Matrix_From_Rotate_Y(&face.turn, spin * t);
    const Vec3 p = Position(a), q = Position(b), r = Position(c);
    face.centre = {(p.x + q.x + r.x) * 0.33333334f, (p.y + q.y + r.y) * 0.33333334f,
                   (p.z + q.z + r.z) * 0.33333334f};
    if (kind != 3) {
        // Pushes the face away from the model origin along its centre. After a quarter of a second
        // spread is 1, which doubles the centre's distance.
        const float spread = 2.0f * std::sqrt(t);
        face.shift = {spread * face.centre.x, spread * face.centre.y, spread * face.centre.z};
    }
    return face;
}

ScreenPoint Shatter_Point(const Matrix34& m, const ShatterFace& face, const MeshVertex& v) {
    const float* r = face.turn.m;
    // The vertex turns about its own face centre, so the triangle keeps its shape. The shift is in
    // model space and goes through m, while the drop is added to the projected y.
    const float dx = v.x - face.centre.x, dy = v.y - face.centre.y, dz = v.z - face.centre.z;
    MeshVertex p{};
    p.x = face.centre.x + dx * r[0] + dy * r[3] + dz * r[6] + face.shift.x;
    p.y = face.centre.y + dx * r[1] + dy * r[4] + dz * r[7] + face.shift.y;
    p.z = face.centre.z + dx * r[2] + dy * r[5] + dz * r[8] + face.shift.z;
    ScreenPoint out = Transform_Plain_Point(m, p);
    out.y += face.drop;
    out.alpha = face.alpha;
    return out;
}

namespace {

bool Fling_Current(const FlingState& s, i32 key, i32 variant) {
    return s.valid && s.key == key && s.variant == variant && s.kind == ModelEffectKind &&
           s.time == ModelEffectTime && s.angle == ModelEffectAngle &&
           s.ground == ModelGroundHeight;
}

void Fling_Compute(FlingState* s, const Matrix34& m, i32 a, i32 b) {
    const i64 key = a;
    const i32 kind = ModelEffectKind;
    const i64 time = ModelEffectTime;
    const float t = Effect_Seconds();
    const float q = static_cast<float>(Mod(key, 8));
    const bool grounded = b == 1 && kind == 3;
    // The height of the arc's peak above the start: key 10 gives q = 2 and p = 29. A grounded
    // fling has no rise.
    const float p = grounded ? 0.0f : 12.0f * q + 5.0f;
    const float e = static_cast<float>(Mod(4 * key, 15)) * 0.3926875f;
    const float ground = static_cast<float>(ModelGroundHeight) + m.m[10];
    const float height = ground + p;
    // No lift can be reached when the landing lies at or above the peak.
    const float u = height > 0.0f ? std::sqrt(p * 100.0f / height) : 0.0f;
    const i64 g = Float_To_Int(u);

    // Holding the flight time at its end value stops the sideways travel and the rotation once the
    // motion is over.
    float flight = t;
    if (grounded && time > g + 10)
        flight = (u + 10.0f) * TICK_SECONDS;
    else if (time > g + 30)
        flight = (u + 30.0f) * TICK_SECONDS;

    // Higher arcs travel less far: p = 29 gives 88.625, p = 5 gives 109.625.
    const float x = (16.0f - p * 0.125f) * 7.0f + 2.0f;
    const float heading = ModelEffectAngle + e;
    s->dx = std::cos(heading) * std::sqrt(flight) * x;
    s->dy = std::sin(heading) * std::sqrt(flight) * x;
    if (b == 0) {
        const float w = s->dx > 0.0f ? -x * 0.05f : x * 0.05f;
        Matrix34 turn, tilt;
        Matrix_From_Rotate_Y(&turn, p * flight * 0.0625f);
        Matrix_From_Rotate_X(&tilt, w * flight);
        Matrix34_Multiply(&s->flight, &turn, &tilt);
    } else {
        const float w = q * 1.44f + 5.14f;
        Matrix_From_Rotate_Z(&s->flight, (s->dx > 0.0f ? -w : w) * flight);
    }

    const float since = static_cast<float>(time - g - 10) * 0.05f;
    if (time <= g + 10) {
        // This parabola gives lift 0 at tick 0, p at tick u and -ground at tick u + 10, because
        // there d * d * 0.01 is 1 and p - height is -ground.
        const float d = static_cast<float>(time) - u;
        s->alpha = 255.0f;
        s->lift = p - d * d * height * 0.01f;
    } else if (time <= g + 30 && !grounded) {
        // A second, lower arc over 20 ticks: lift is -ground at since 0 and 1, and p - height / 2
        // midway. Alpha falls from 255 to 55 meanwhile.
        const float half = since - 0.5f;
        s->lift = p - (2.0f * height * half * half + 0.5f * height);
        s->alpha = 255.0f - 200.0f * since;
    } else {
        // At rest on the ground. A grounded fling fades out within 20 ticks of landing; the others
        // carry on the fade begun in the second arc.
        s->lift = -ground;
        s->alpha = grounded ? 255.0f - 255.0f * since : 255.0f - 200.0f * since;
    }
    s->alpha = std::clamp(s->alpha, 0.0f, 255.0f);

    s->valid = true;
    s->key = a;
    s->variant = b;
    s->kind = kind;
    s->time = ModelEffectTime;
    s->angle = ModelEffectAngle;
    s->ground = ModelGroundHeight;
}

}  // namespace

Matrix34 Fling_Update(FlingState* state, const Matrix34& m, i32 key, i32 variant) {
    // The stored motion is reused while key, variant and the effect globals are unchanged; the
    // product with m is rebuilt on every call.
    if (!Fling_Current(*state, key, variant)) Fling_Compute(state, m, key, variant);
    Matrix34 g;
    Matrix34_Multiply(&g, &state->flight, &m);
    return g;
}

ScreenPoint Fling_Point(const FlingState& s, const Matrix34& g, const MeshVertex& v) {
    const float* t = g.m;
    // Screen y is the centre minus view y, so a positive lift raises the point. The sideways dy
    // counts in full towards depth but only by half towards height.
    return {v.x * t[0] + v.y * t[3] + v.z * t[6] + t[9] + s.dx + ScreenCentre.x,
            ScreenCentre.y - (v.x * t[1] + v.y * t[4] + v.z * t[7] + t[10] + s.dy * 0.5f + s.lift),
            v.x * t[2] + v.y * t[5] + v.z * t[8] + t[11] + s.dy, s.alpha};
}
