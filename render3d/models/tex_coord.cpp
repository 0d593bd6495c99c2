/*
 * Scales one texture coordinate for the driver active at the time of the call, filling either the
 * float or the fixed member of the result.
 */
#include "render3d/models/tex_coord.h"

#include <cmath>
#include <limits>

#include "engine/display/display_state.h"

MeshTexCoord Model_Driver_Coord(float v) {
    MeshTexCoord c;
    switch (Get_Driver_Type()) {
        case DRIVER_GLIDE:
            c.f = v * 255.0f;
            break;
        case DRIVER_SOFTWARE: {
            // Kept inside the integer range: 2^31 is the first float past the
            // largest i32, while -2^31 converts exactly.
            float fixed = v * 65536.0f;
            // NaN is tested first because it fails both range comparisons and would reach the
            // cast, which is undefined for it. In range, 0.5 becomes 32768.
            if (std::isnan(fixed))
                c.fixed = 0;
            else if (fixed >= 2147483648.0f)
                c.fixed = std::numeric_limits<i32>::max();
            else if (fixed <= -2147483648.0f)
                c.fixed = std::numeric_limits<i32>::min();
            else
                c.fixed = static_cast<i32>(fixed);
            break;
        }
        default:
            c.f = v;
            break;
    }
    return c;
}
