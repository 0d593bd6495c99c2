// The trail on the screen: untextured quads between each two following
// records, fainter toward the old end, and the box the records cover.
#include <algorithm>

#include "core/object/object_grid.h"
#include "effects/blur/motion_blur.h"
#include "engine/display/display_state.h"
#include "engine/textures/texture.h"
#include "render3d/math/mesh.h"

namespace {
constexpr i32 BLUR_STATE_A = 29;
constexpr i32 BLUR_STATE_B = 2;
constexpr i32 BLUR_ALPHA_TOP = 200;

// A driver without this entry simply skips the state change.
void Blur_State(i32 state, u32 value) {
    if (Driver_Table.Drv_Set_Render_State) Driver_Table.Drv_Set_Render_State(state, value);
}

// The view offset moves x and y to the screen, while z passes through unchanged.
MeshVertex Screen_Vertex(const i16* p, i32 viewX, i32 viewY) {
    MeshVertex v{};
    v.screenX = static_cast<float>(p[0] + viewX);
    v.screenY = static_cast<float>(p[1] + viewY);
    v.viewZ = static_cast<float>(p[2]);
    return v;
}
}  // namespace

// An empty trail keeps its former rectangle. The box covers all records in use, faded ones too,
// but the tile comes from the blur's own position.
void MotionBlur::UpdateDrawRect() {
    if (inUse < 1 || pointsPerRecord < 1) return;
    i32 left = Point(0, 0)[0];
    i32 right = left;
    i32 top = Point(0, 0)[1];
    i32 bottom = top;
    for (i32 i = 0; i < inUse; ++i)
        for (i32 j = 0; j < pointsPerRecord; ++j) {
            const i16* p = Point(i, j);
            left = std::min<i32>(left, p[0]);
            right = std::max<i32>(right, p[0]);
            top = std::min<i32>(top, p[1]);
            bottom = std::max<i32>(bottom, p[1]);
        }
    drawUL = Pack_XY(left, top);
    drawLR = Pack_XY(right, bottom);
    drawTile = drawTile2 = Pack_XY(x / OBJECT_CELL_SIZE, y / OBJECT_CELL_SIZE);
}

i32 MotionBlur::Draw(u32, u32, u32 view) {
    if (inUse < 1) return 0;
    Texture_Bind(nullptr);
    Blur_State(BLUR_STATE_A, 0);
    Blur_State(BLUR_STATE_B, 0);
    // In use stays below the capacity, so a drawn trail has a capacity of 2
    // or more.
    const i32 step = BLUR_ALPHA_TOP / (capacity - 1);
    const i32 vx = Packed_X(view);
    const i32 vy = Packed_Y(view);
    // Strip i joins records i - 1 and i. Starting past the faded records skips the copies that the
    // shifts leave at the front.
    for (i32 i = faded + 1; i <= inUse - 1; ++i)
        for (i32 j = 0; j < pointsPerRecord - 1; j += 2) {
            // The corners go round the quad: the newer record's pair first, then the older pair in
            // reverse. The two alphas follow the same order, newer then older.
            MeshVertex a = Screen_Vertex(Point(i - 1, j), vx, vy);
            MeshVertex b = Screen_Vertex(Point(i - 1, j + 1), vx, vy);
            MeshVertex c = Screen_Vertex(Point(i, j + 1), vx, vy);
            MeshVertex d = Screen_Vertex(Point(i, j), vx, vy);
            if (Driver_Table.Drv_Draw_Fade_Quad)
                Driver_Table.Drv_Draw_Fade_Quad(
                    &a, &b, &c, &d, lightColor[0], lightColor[1], lightColor[2],
                    static_cast<float>(BLUR_ALPHA_TOP - step * i),
                    static_cast<float>(BLUR_ALPHA_TOP - step * (i + 1)));
        }
    // Both states are set to 1 in reverse order, not to values read beforehand.
    Blur_State(BLUR_STATE_B, 1);
    Blur_State(BLUR_STATE_A, 1);
    return 1;
}
