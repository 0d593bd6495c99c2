/*
 * Turns four control points into polynomial coefficients once, then evaluates them a step at a
 * time. Setup must run before Step and restarts the curve. A half-flown curve can be saved, since
 * step and count go with the coefficients.
 */
#include "units/move/bezier_curve.h"

#include "core/save/save_load_manager.h"

namespace {
// One coordinate's coefficients by the cubic Bezier basis.
void Basis(float p0, float p1, float p2, float p3, float* a, float* b, float* c, float* d) {
    *a = -p0 + 3.0f * p1 - 3.0f * p2 + p3;
    *b = 3.0f * p0 - 6.0f * p1 + 3.0f * p2;
    *c = -3.0f * p0 + 3.0f * p1;
    *d = p0;
}

i32 SL_Point(SaveLoadManager* s, BezierPoint* p) {
    return s->SL4(&p->x) && s->SL4(&p->y) && s->SL4(&p->z);
}
}  // namespace

void BezierCurve::Setup(i32 n, const BezierPoint& p0, const BezierPoint& p1, const BezierPoint& p2,
                        const BezierPoint& p3) {
    step = 0;
    count = n;
    end = p3;
    Basis(p0.x, p1.x, p2.x, p3.x, &a.x, &b.x, &c.x, &d.x);
    Basis(p0.y, p1.y, p2.y, p3.y, &a.y, &b.y, &c.y, &d.y);
    Basis(p0.z, p1.z, p2.z, p3.z, &a.z, &b.z, &c.z, &d.z);
}

i32 BezierCurve::Step(float* ox, float* oy, float* oz) {
    // A count of 0 ends here on the first call, before the division below.
    if (step == count) {
        *ox = end.x;
        *oy = end.y;
        *oz = end.z;
        return 0;
    }
    // Counting first makes the first point t = 1 / count, not p0: a count of 4 gives 0.25, 0.5,
    // 0.75 and 1.
    ++step;
    const float t = static_cast<float>(step) / static_cast<float>(count);
    *ox = ((a.x * t + b.x) * t + c.x) * t + d.x;
    *oy = ((a.y * t + b.y) * t + c.y) * t + d.y;
    *oz = ((a.z * t + b.z) * t + c.z) * t + d.z;
    return 1;
}

i32 BezierCurve::SL(SaveLoadManager* s) {
    return s->SL4(&step) && s->SL4(&count) && SL_Point(s, &end) && SL_Point(s, &a) &&
                   SL_Point(s, &b) && SL_Point(s, &c) && SL_Point(s, &d)
               ? 1
               : 0;
}
