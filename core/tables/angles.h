// Angle arithmetic in radians. The argument is a 32-bit float; the result
// is computed in x87 extended precision, the same in every build.
#pragma once

long double Normalize_Angle(float angle);
// The turn from `from` to `to` through decreasing angles, in [0, 2 pi).
long double Angle_Turn_Down(float from, float to);
// The turn from `from` to `to` through increasing angles.
long double Angle_Turn_Up(float from, float to);
