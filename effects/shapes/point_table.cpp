/*
 * Reads the triangles on which a sprite shape receives shadows, and draws the registered projected
 * shadows over that shape. ReadPointTable checks and decodes a .WRF file into a table that the
 * caller gives back through Free_Point_Table. DrawReceivedShadows walks ProjectedShadows, drops
 * those that miss the shape, and maps each remaining one onto the triangles or, without a table,
 * onto the frame image.
 */
#include "effects/shapes/point_table.h"

#include <strings.h>

#include <cstring>

#include "core/shape/shape.h"
#include "core/shell/fatal_error.h"
#include "effects/shapes/scene_tables.h"
#include "engine/display/display_state.h"
#include "engine/files/file_layer.h"
#include "engine/memory/game_alloc.h"
#include "render3d/images/tiled_image.h"
#include "render3d/math/matrix.h"

namespace {

constexpr i32 POINT_NAME_SIZE = 256;
constexpr i32 RENDER_STATE_SHADOW = 29;
// A near-only shadow reaches receivers at most this far below its caster.
constexpr i32 NEAR_SHADOW_REACH = 128;

// Built byte by byte, so the result depends neither on the machine's byte order nor on alignment;
// FF FF FF FF gives -1.
i32 Le_I32(const u8* p) {
    return i32(u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24);
}

// Each vertex takes 16 bytes, so three use up the 48 of WRF_TRIANGLE_SIZE. The fourth value, the
// ground y, is kept in viewX.
void Decode_Triangle(const u8* p, PointTriangle* t) {
    for (MeshVertex& v : t->v) {
        v = MeshVertex{};
        v.x = float(Le_I32(p));
        v.y = float(Le_I32(p + 4));
        std::memcpy(&v.z, p + 8, 4);
        v.viewX = float(Le_I32(p + 12));
        p += 16;
    }
}

// The count is stored only once the whole table is read; each failure leaves the caller's 0 in
// place, and a partly filled table is freed.
PointTriangle* Read_Body(FileHandle h, i32* count) {
    u8 header[WRF_HEADER_SIZE];
    if (Read_File_Any(h, header, sizeof header) != WRF_HEADER_SIZE) return nullptr;
    if (strncasecmp(reinterpret_cast<const char*>(header), "WRF", 3) != 0) return nullptr;
    const u32 n = u32(Le_I32(header + 4));
    // The count is checked against the bytes there are before anything is
    // allocated for it.
    const i64 size = File_Length(h);
    // A file of 104 bytes has 96 after the header, room for 2 triangles, so a count of 3 (144
    // bytes) is refused. The product is taken in 64 bits because a large count would wrap in 32.
    if (n == 0 || i64(n) * WRF_TRIANGLE_SIZE > size - WRF_HEADER_SIZE) return nullptr;
    auto* table = static_cast<PointTriangle*>(Game_New(n * u32(sizeof(PointTriangle))));
    if (!table) return nullptr;
    for (u32 i = 0; i < n; ++i) {
        u8 raw[WRF_TRIANGLE_SIZE];
        if (Read_File_Any(h, raw, sizeof raw) != WRF_TRIANGLE_SIZE) {
            Game_Delete(table);
            return nullptr;
        }
        Decode_Triangle(raw, &table[i]);
    }
    *count = i32(n);
    return table;
}

struct ScreenBox {
    i32 x0, y0, x1, y1;
};

// Both corners belong to the box, so boxes that share just an edge overlap.
bool Overlap(const ScreenBox& a, const ScreenBox& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// The halves are signed, for corners left of or above the screen: 0x0014FFF0 is x -16, y 20.
i32 Unpack_X(u32 p) {
    return i16(p & 0xffff);
}
i32 Unpack_Y(u32 p) {
    return i16(p >> 16);
}

}  // namespace

PointTriangle* ReadPointTable(const char* name, i32* count) {
    if (!name || !count) return nullptr;
    *count = 0;
    if (std::strlen(name) > POINT_NAME_SIZE) System_Error(338696);
    char file[POINT_NAME_SIZE + 1];
    std::strcpy(file, name);
    Strip_Extension(file);
    const FileHandle h = Open_File(file, "WRF");
    if (h < 0) return nullptr;
    PointTriangle* table = Read_Body(h, count);
    Close_File(h);
    return table;
}

void Free_Point_Table(PointTriangle* table) {
    Game_Delete(table);
}

i32 DrawReceivedShadows(const Shape& shape, PointTriangle* points, i32 pointCount,
                        TiledImage* frameImage, const TileClip& clip, i32 cornerX, i32 cornerY) {
    if (ProjectedShadowCount == 0) return 0;
    const i32 X = cornerX + shape.originX;
    const i32 Y = cornerY + shape.originY;
    // The shape's right and bottom edges are exclusive, hence the - 1 to fit the inclusive
    // ScreenBox.
    const ScreenBox own{X + shape.boxLeft, Y + shape.boxTop, X + shape.boxRight - 1,
                        Y + shape.boxBottom - 1};
    i32 drawn = 0;
    i32 seen = 0;
    // Stops early once as many used entries were met as are registered, so ProjectedShadowCount
    // must agree with the inUse marks.
    for (i32 i = 0; i < SHADOW_MAX && seen < ProjectedShadowCount; ++i) {
        const ProjectedShadow& s = ProjectedShadows[i];
        if (!s.inUse) continue;
        ++seen;
        // The height from receiver up to caster, in pixels: casterZ 50 and drawZ 20 give 30. The
        // receiver's box is raised by it for the test, and the shadow lands that much lower. At 0
        // or less the receiver is not below the caster and gets nothing.
        const i32 lift = s.casterZ - shape.drawZ;
        const ScreenBox lifted{own.x0, own.y0 - lift, own.x1, own.y1 - lift};
        const ScreenBox shadow{Unpack_X(s.boxUL), Unpack_Y(s.boxUL), Unpack_X(s.boxLR),
                               Unpack_Y(s.boxLR)};
        if (lift < 1 || !Overlap(lifted, shadow)) continue;
        // With casterY 170 a receiver at Y 300 is 130 below and skipped; at 298 it is exactly 128
        // and still drawn.
        if (s.nearOnly && !shape.acceptAllShadows && Y - s.casterY > NEAR_SHADOW_REACH) continue;
        Driver_Table.Drv_Set_Render_State(RENDER_STATE_SHADOW, 1);
        if (points) {
            // The shadow's texture spans its box, turned about its centre.
            const float boxW = float(shadow.x1 - shadow.x0);
            const float boxH = float(shadow.y1 - shadow.y0);
            const Matrix34 turn = Texture_Centre_Rotation(-s.angle);
            for (i32 t = 0; t < pointCount; ++t) {
                // u and v are overwritten for each shadow, so the table serves as working space
                // and can't be const.
                for (MeshVertex& v : points[t].v) {
                    // Screen position as a fraction of the shadow's box. With X 100, v.x 20 and a
                    // box from 90 to 150, u is 30 / 60 = 0.5. The vertical part uses the ground y
                    // less the lift, not the drawn y.
                    const Vec3 uv{(float(X) + v.x - float(shadow.x0)) / boxW,
                                  (float(Y) + v.viewX - float(lift) - float(shadow.y0)) / boxH,
                                  0.0f};
                    Vec3 turned{};
                    Vec3_Transform(&turned, &uv, &turn);
                    v.u = turned.x;
                    v.v = turned.y;
                }
                Texture_Draw_Triangle(s.texture, points[t].v, X, Y);
            }
        } else if (frameImage) {
            // Here the box is moved down by the lift instead of the coordinates up.
            Image_Draw_Transformed(s.texture, float(shadow.x0), float(shadow.y0 + lift),
                                   float(shadow.x1), float(shadow.y1 + lift), frameImage, clip,
                                   cornerX, cornerY, -s.angle);
        }
        ++drawn;
    }
    return drawn;
}
