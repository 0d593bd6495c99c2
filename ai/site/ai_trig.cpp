/*
 * Computes sine and cosine together by folding the angle into a quarter turn around zero.
 * AI_SinCos counts the nearest multiple of pi/2, subtracts it in two parts, runs both polynomial
 * kernels on the remainder and then uses the count's low two bits to swap and negate the results.
 * The kernels hold only near zero, so they must get the reduced angle.
 */
#include "ai/site/ai_trig.h"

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

// Round to nearest without the C library's rounding functions.
long long Nearest_Integer(double v) {
    // The cast cuts toward zero, so negative values are mirrored first; halves go away from zero,
    // -2.5 to -3.
    return v < 0 ? -static_cast<long long>(0.5 - v) : static_cast<long long>(v + 0.5);
}

}  // namespace

void AI_SinCos(double a, double* sine, double* cosine) {
    const long long n = Nearest_Integer(a * TRIG_TWO_OVER_PI);
    const double fn = static_cast<double>(n);
    // The high part goes first because it cancels most of a; the low part then restores what the
    // split left out.
    const double r = (a - fn * TRIG_PIO2_HI) - fn * TRIG_PIO2_LO;
    const double s = Kernel_Sin(r);
    const double c = Kernel_Cos(r);
    // For a = 2 the count is 1 and r is about 0.4292, so the sine is cos r, about 0.909, and the
    // cosine is -sin r, about -0.416. A negative count works too: -1 & 3 is 3.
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
