// Sine and cosine of the computer players' search angles, computed by our
// own argument reduction and polynomials in plain double arithmetic, so that
// every machine finds the same points whatever its C library.
#pragma once

// Both of the angle (radians, |a| below about 1e5).
void AI_SinCos(double a, double* sine, double* cosine);
