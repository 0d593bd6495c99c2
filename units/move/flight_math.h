// Angle and rounding helpers shared by the flying and projectile
// controllers.
#pragma once

#include <cmath>

#include "platform/types.h"

constexpr float FLIGHT_PI = 3.14159265358979f;
constexpr float FLIGHT_TWO_PI = 2.0f * FLIGHT_PI;

// Into [0, 2 pi).
inline float Wrap_Positive(float a) {
    if (!std::isfinite(a)) return 0.0f;
    a = std::fmod(a, FLIGHT_TWO_PI);
    if (a < 0.0f) a += FLIGHT_TWO_PI;
    return a;
}

// Into [-pi, pi].
inline float Wrap_Signed(float a) {
    a = Wrap_Positive(a);
    return a > FLIGHT_PI ? a - FLIGHT_TWO_PI : a;
}

// Whole units toward zero, NaN and out-of-range values saturated, so that
// damaged loaded values never reach an undefined conversion.
inline i32 Trunc_I32(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return 2147483647;
    if (v <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<i32>(v);
}

// Half away from zero, saturated like Trunc_I32.
inline i32 Round_I32(float v) {
    return Trunc_I32(v < 0.0f ? v - 0.5f : v + 0.5f);
}
