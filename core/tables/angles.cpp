#include "core/tables/angles.h"

#include <cmath>

namespace {
// The game's constants are short of full precision (except the factor) and
// are used exactly so: double values widened to extended precision.
constexpr long double TWO_PI = 6.283185307;
constexpr long double PI = 3.1415926535;
constexpr long double INV_TWO_PI = 0.15915494309644432;
}  // namespace

long double Normalize_Angle(float angle) {
    long double a = angle;
    long double x = a - std::trunc(a * INV_TWO_PI) * TWO_PI;
    if (x > PI) return x - TWO_PI;
    if (x < -PI) return x + TWO_PI;
    return x;
}

long double Angle_Turn_Down(float from, float to) {
    long double f = from > 0 ? from - TWO_PI : static_cast<long double>(from);
    long double t = to > 0 ? to - TWO_PI : static_cast<long double>(to);
    long double d = t - f;
    if (d > 0) d -= TWO_PI;
    return -d;
}

long double Angle_Turn_Up(float from, float to) {
    long double f = from < 0 ? from + TWO_PI : static_cast<long double>(from);
    long double t = to < 0 ? to + TWO_PI : static_cast<long double>(to);
    long double d = t - f;
    if (d < 0) d += TWO_PI;
    return d;
}
