#include "core/math/game_trig.h"

#include <limits>

#include "platform/types.h"

namespace {

// pi/2 split in two: the high part has its low bits zero, so n times it is
// exact for the small n the searches meet.
constexpr double TRIG_TWO_OVER_PI = 6.36619772367581382433e-01;
constexpr double TRIG_PIO2_HI = 1.57079632673412561417e+00;
constexpr double TRIG_PIO2_LO = 6.07710050650619224932e-11;

// Minimax coefficients on [-pi/4, pi/4].
constexpr double TRIG_S1 = -1.66666666666666324348e-01;
constexpr double TRIG_S2 = 8.33333333332248946124e-03;
constexpr double TRIG_S3 = -1.98412698298579493134e-04;
constexpr double TRIG_S4 = 2.75573137070700676789e-06;
constexpr double TRIG_S5 = -2.50507602534068634195e-08;
constexpr double TRIG_S6 = 1.58969099521155010221e-10;
constexpr double TRIG_C1 = 4.16666666666666019037e-02;
constexpr double TRIG_C2 = -1.38888888888741095749e-03;
constexpr double TRIG_C3 = 2.48015872894767294178e-05;
constexpr double TRIG_C4 = -2.75573143513906633035e-07;
constexpr double TRIG_C5 = 2.08757232129817482790e-09;
constexpr double TRIG_C6 = -1.13596475577881948265e-11;

double Kernel_Sin(double x) {
    const double z = x * x;
    const double p =
        TRIG_S1 + z * (TRIG_S2 + z * (TRIG_S3 + z * (TRIG_S4 + z * (TRIG_S5 + z * TRIG_S6))));
    return x + x * z * p;
}

double Kernel_Cos(double x) {
    const double z = x * x;
    const double p =
        TRIG_C1 + z * (TRIG_C2 + z * (TRIG_C3 + z * (TRIG_C4 + z * (TRIG_C5 + z * TRIG_C6))));
    return 1.0 - 0.5 * z + z * z * p;
}

// atan on [0, 7/16] and about the points 0.5, 1, 1.5 and infinity: the high
// and low parts of atan there, and the odd minimax polynomial's coefficients.
constexpr double ATAN_HI[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                              9.82793723247329054082e-01, 1.57079632679489655800e+00};
constexpr double ATAN_LO[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                              1.39033110312309984516e-17, 6.12323399573676603587e-17};
constexpr double ATAN_T[] = {
    3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
    -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
    6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
    -3.65315727442169155270e-02, 1.62858201153657823623e-02};
constexpr double ATAN_TINY = 3.7252902984e-09;       // 2^-28
constexpr double ATAN_HUGE = 7.378697629483821e+19;  // 2^66
constexpr double ATAN2_PI = 3.1415926535897931160e+00;
constexpr double ATAN2_PI_LO = 1.2246467991473531772e-16;
constexpr double ATAN2_FAR = 1.152921504606847e+18;  // 2^60

// atan of a finite x >= 0.
double Atan_Positive(double x) {
    if (x >= ATAN_HUGE) return ATAN_HI[3] + ATAN_LO[3];
    i32 id = -1;
    if (x < 0.4375) {
        if (x < ATAN_TINY) return x;
    } else if (x < 1.1875) {
        if (x < 0.6875) {
            id = 0;
            x = (2.0 * x - 1.0) / (2.0 + x);
        } else {
            id = 1;
            x = (x - 1.0) / (x + 1.0);
        }
    } else if (x < 2.4375) {
        id = 2;
        x = (x - 1.5) / (1.0 + 1.5 * x);
    } else {
        id = 3;
        x = -1.0 / x;
    }
    const double z = x * x;
    const double w = z * z;
    const double s1 =
        z *
        (ATAN_T[0] +
         w * (ATAN_T[2] + w * (ATAN_T[4] + w * (ATAN_T[6] + w * (ATAN_T[8] + w * ATAN_T[10])))));
    const double s2 =
        w * (ATAN_T[1] + w * (ATAN_T[3] + w * (ATAN_T[5] + w * (ATAN_T[7] + w * ATAN_T[9]))));
    if (id < 0) return x - x * (s1 + s2);
    return ATAN_HI[id] - ((x * (s1 + s2) - ATAN_LO[id]) - x);
}

double Magnitude(double v) {
    return v < 0 ? -v : v;
}

// Round to nearest without the C library's rounding functions.
long long Nearest_Integer(double v) {
    return v < 0 ? -static_cast<long long>(0.5 - v) : static_cast<long long>(v + 0.5);
}

}  // namespace

void Game_SinCos(double a, double* sine, double* cosine) {
    // No angle of the game comes near this; a damaged one (infinite, NaN or
    // absurdly large) has no sine, as in the C library, rather than a
    // quadrant count that overflows.
    if (!(Magnitude(a) < 1e15)) {
        *sine = *cosine = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    const long long n = Nearest_Integer(a * TRIG_TWO_OVER_PI);
    const double fn = static_cast<double>(n);
    const double r = (a - fn * TRIG_PIO2_HI) - fn * TRIG_PIO2_LO;
    const double s = Kernel_Sin(r);
    const double c = Kernel_Cos(r);
    switch (n & 3) {
        case 0:
            *sine = s;
            *cosine = c;
            break;
        case 1:
            *sine = c;
            *cosine = -s;
            break;
        case 2:
            *sine = -s;
            *cosine = -c;
            break;
        default:
            *sine = -c;
            *cosine = s;
            break;
    }
}

double Game_Atan2_Double(double y, double x) {
    if (y == 0) {
        // The sign of a zero x as the C library reads it: -0.0 counts as below.
        const bool below = x < 0 || (x == 0 && 1.0 / x < 0);
        if (!below) return y;
        return y < 0 || (y == 0 && 1.0 / y < 0) ? -ATAN2_PI : ATAN2_PI;
    }
    if (x == 0) return y < 0 ? -ATAN2_PI / 2 : ATAN2_PI / 2;
    const double ay = Magnitude(y);
    const double ax = Magnitude(x);
    double z;
    if (ay > ax * ATAN2_FAR)
        z = ATAN2_PI / 2 + 0.5 * ATAN2_PI_LO;
    else if (x < 0 && ay * ATAN2_FAR < ax)
        z = 0;
    else
        z = Atan_Positive(ay / ax);
    if (x > 0) return y < 0 ? -z : z;
    return y < 0 ? (z - ATAN2_PI_LO) - ATAN2_PI : ATAN2_PI - (z - ATAN2_PI_LO);
}
