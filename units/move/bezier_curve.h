// A cubic Bezier curve through four control points, set up once and then
// stepped a fixed number of times: the legs flyers bank along. A small value
// kept inside its movement controller and saved with it.
#pragma once

#include "platform/types.h"

class SaveLoadManager;

struct BezierPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

class BezierCurve {
  public:
    BezierCurve() = default;

    void Setup(i32 count, const BezierPoint& p0, const BezierPoint& p1, const BezierPoint& p2,
               const BezierPoint& p3);
    // The next point, at t = step / count: 1 while moving. Once every step
    // is taken it writes the end point and returns 0.
    i32 Step(float* ox, float* oy, float* oz);
    // 1, or 0 at the first field that fails.
    i32 SL(SaveLoadManager* s);

    i32 GetStep() const { return step; }
    i32 GetCount() const { return count; }

  private:
    i32 step = 0;
    i32 count = 0;
    BezierPoint end{};
    // point(t) = ((a t + b) t + c) t + d
    BezierPoint a{}, b{}, c{}, d{};
};

// Bytes of a saved curve.
constexpr i32 BEZIER_SAVED_SIZE = 68;
