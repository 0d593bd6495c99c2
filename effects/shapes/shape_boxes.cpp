/*
 * Finds the screen bounds of a shape's box in two ways and packs them as an upper-left and a
 * lower-right corner. One turns the scaled box in the plane and picks its extremes by quadrant;
 * the other sends four corners through the renderer's world matrix and takes the least and
 * greatest projected positions. Both first add one to the right and bottom box edges, so that the
 * last pixel's full width and height are counted.
 */
#include "effects/shapes/shape_boxes.h"

#include <algorithm>
#include <cmath>

#include "core/math/game_trig.h"
#include "core/shape/shape.h"
#include "render3d/math/matrix.h"
#include "render3d/math/mesh.h"
#include "render3d/math/view.h"

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr float HALF_PI = 1.5707964f;
constexpr float PI = 3.1415927f;

i32 Round_Box(float v) {
    return i32(std::lrint(v));
}

}  // namespace

i32 Rotated_Box(const Shape& shape, float heading, float sx, float sy, u32* ul, u32* lr) {
    // fmod keeps the sign of its argument, so a negative heading needs one full turn added: -1.0
    // becomes about 5.28 and lands in the last quadrant.
    float a = std::fmod(heading, TWO_PI);
    if (a < 0.0f) a += TWO_PI;
    const float x0 = float(shape.boxLeft) * sx;
    const float y0 = float(shape.boxTop) * sy;
    // A box of -10..9 by -5..4 at scale 1 and heading 0 has edges -10, 10, -5 and 5; the one taken
    // off after rounding gives 9 and 4 back.
    const float x1 = float(shape.boxRight + 1) * sx;
    const float y1 = float(shape.boxBottom + 1) * sy;
    const float c = Game_Cos(heading);
    const float s = Game_Sin(heading);
    // Each bound comes from the corner that is outermost in that quadrant.
    float l, t, r, b;
    if (a < HALF_PI) {
        l = x0 * c - y1 * s;
        t = x0 * s + y0 * c;
        r = x1 * c - y0 * s;
        b = x1 * s + y1 * c;
    } else if (a < PI) {
        l = x1 * c - y1 * s;
        t = x0 * s + y1 * c;
        r = x0 * c - y0 * s;
        b = x1 * s + y0 * c;
    } else if (a < 3.0f * HALF_PI) {
        l = x1 * c - y0 * s;
        t = x1 * s + y1 * c;
        r = x0 * c - y1 * s;
        b = x0 * s + y0 * c;
    } else {
        l = x0 * c - y0 * s;
        t = x1 * s + y0 * c;
        r = x1 * c - y1 * s;
        b = x0 * s + y1 * c;
    }
    *ul = Shape::Pack_Point(Round_Box(l), Round_Box(t));
    *lr = Shape::Pack_Point(Round_Box(r) - 1, Round_Box(b) - 1);
    return 1;
}

i32 Projected_Box(const Shape& shape, float heading, float pitch, float roll, float sx, float sy,
                  u32* ul, u32* lr) {
    Matrix34 world{}, turn{};
    Matrix_From_Rotate_Y(&world, heading);
    Matrix_From_Rotate_X(&turn, pitch + HALF_PI);
    Matrix34_Multiply(&world, &world, &turn);
    Matrix_From_Rotate_Z(&turn, roll);
    Matrix34_Multiply(&world, &world, &turn);
    // ProjectVertices is given no matrix, so the world matrix has to be in place before the call.
    SetWorldMatrix(&world);
    const float x0 = float(shape.boxLeft) * sx;
    const float x1 = float(shape.boxRight + 1) * sx;
    // Box y grows downward, so it is negated for the upward y of the model space.
    const float y0 = -float(shape.boxTop) * sy;
    const float y1 = -float(shape.boxBottom + 1) * sy;
    MeshVertex corner[4]{};
    corner[0].x = x0;
    corner[0].y = y0;
    corner[1].x = x1;
    corner[1].y = y0;
    corner[2].x = x1;
    corner[2].y = y1;
    corner[3].x = x0;
    corner[3].y = y1;
    ProjectVertices(4, corner);
    Matrix34_Identity(&world);
    SetWorldMatrix(&world);
    float minX = corner[0].screenX, maxX = minX, minY = corner[0].screenY, maxY = minY;
    for (const MeshVertex& v : corner) {
        minX = std::min(minX, v.screenX);
        maxX = std::max(maxX, v.screenX);
        minY = std::min(minY, v.screenY);
        maxY = std::max(maxY, v.screenY);
    }
    *ul = Shape::Pack_Point(i32(minX), i32(minY));
    *lr = Shape::Pack_Point(i32(maxX), i32(maxY));
    return 1;
}
