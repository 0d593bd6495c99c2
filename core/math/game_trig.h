// Sine, cosine, tangent and the angle of a vector for the game's state (the
// computer players' searches, flight, projectiles, effect patterns, the
// ground movers), computed by our own argument reduction and polynomials in
// plain double arithmetic, so that every machine of a network game finds the
// same values whatever its C library. As the C library's overloads: float
// arguments give a float, any other arithmetic arguments a double. Drawing
// alone may use the C library.
#pragma once

#include <type_traits>

// Both of the angle (radians, |a| below about 1e5).
void Game_SinCos(double a, double* sine, double* cosine);
// The angle of (x, y) in radians, -pi to pi, as the C library's atan2 for
// finite arguments.
double Game_Atan2_Double(double y, double x);

// A result as the C library gives it for an argument of type T.
template <class T>
inline auto Game_Trig_Result(double v) {
    if constexpr (std::is_same_v<T, float>)
        return static_cast<float>(v);
    else
        return v;
}

template <class T>
inline auto Game_Sin(T a) {
    double s = 0, c = 0;
    Game_SinCos(static_cast<double>(a), &s, &c);
    return Game_Trig_Result<T>(s);
}

template <class T>
inline auto Game_Cos(T a) {
    double s = 0, c = 0;
    Game_SinCos(static_cast<double>(a), &s, &c);
    return Game_Trig_Result<T>(c);
}

template <class T>
inline auto Game_Tan(T a) {
    double s = 0, c = 0;
    Game_SinCos(static_cast<double>(a), &s, &c);
    return Game_Trig_Result<T>(s / c);
}

template <class Y, class X>
inline auto Game_Atan2(Y y, X x) {
    const double a = Game_Atan2_Double(static_cast<double>(y), static_cast<double>(x));
    // Float only when both are, as the C library's overloads.
    if constexpr (std::is_same_v<Y, X>)
        return Game_Trig_Result<Y>(a);
    else
        return a;
}
