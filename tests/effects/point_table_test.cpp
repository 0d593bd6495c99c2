// .WRF point tables and the projected shadows a textured sprite shape
// receives: which shadows fall on it, and where their texture lands.
#include "effects/shapes/point_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "core/shape/shape.h"
#include "effects/shapes/scene_tables.h"
#include "engine/display/display_state.h"
#include "engine/memory/heap.h"
#include "render3d/images/tiled_image.h"
#include "tests/core/defs_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/wrf_writer.h"

namespace {

// The third word of each vertex is an arbitrary bit pattern. 0x7FC00001 read as a float is a NaN,
// which equals nothing, itself included, so a reader that converted or compared it as a number
// would show up. The second triangle's plain values tell whether the reader steps on correctly
// from the first.
WrfFile Two_Triangles() {
    WrfFile f;
    f.triangles.push_back({WrfVertex{-3, 4, 0xDEADBEEFu, 10}, WrfVertex{5, -6, 1u, 20},
                           WrfVertex{7, 8, 0x7FC00001u, -30}});
    f.triangles.push_back({WrfVertex{1, 1, 0, 1}, WrfVertex{2, 2, 0, 2}, WrfVertex{3, 3, 0, 3}});
    return f;
}

// The heap is set up before each test and ended after it, so a table must go back through
// Free_Point_Table inside the test body.
class PointTableTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(Init_Mem(8 << 20, 8 << 20, 2000), 0u); }
    void TearDown() override { End_Mem(); }
    TempDir dir{true};
};

TEST_F(PointTableTest, ReadsTrianglesOfTheShapesNameKeepingTheThirdWordRaw) {
    ASSERT_TRUE(Two_Triangles().save(dir.file("TOWER.WRF")));
    // Starting from -1 tells a count the reader wrote, be it 2 or 0, from one it left alone.
    i32 count = -1;
    // The file on disk is TOWER.WRF: the reader swaps the shape name's extension for its own. A
    // name without one, such as "T" in the next test, finds T.WRF.
    PointTriangle* t = ReadPointTable("TOWER.SHP", &count);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(count, 2);
    EXPECT_FLOAT_EQ(t[0].v[0].x, -3.0f);
    EXPECT_FLOAT_EQ(t[0].v[1].y, -6.0f);
    // The fourth value of a file vertex lands in viewX, which the shadow mapping reads as a height
    // on the ground, not as a view coordinate.
    EXPECT_FLOAT_EQ(t[0].v[2].viewX, -30.0f) << "the ground y";
    u32 raw;
    // The bits are copied out and compared as an integer, since a float compare could never match
    // the NaN pattern.
    std::memcpy(&raw, &t[0].v[0].z, 4);
    EXPECT_EQ(raw, 0xDEADBEEFu);
    std::memcpy(&raw, &t[0].v[2].z, 4);
    EXPECT_EQ(raw, 0x7FC00001u);
    EXPECT_FLOAT_EQ(t[1].v[2].x, 3.0f);
    Free_Point_Table(t);
}

TEST_F(PointTableTest, BadFilesGiveNoTable) {
    struct Case {
        const char* what;
        std::string bytes;
        bool table;
    };
    WrfFile lower = Two_Triangles();
    lower.magic = "wRf";
    WrfFile magic = Two_Triangles();
    magic.magic = "WRX";
    WrfFile empty;
    WrfFile huge = Two_Triangles();
    // Only the stated count changes and the two triangles stay. The largest 32-bit value also
    // catches a size computed in 32 bits, which would wrap to something small enough to pass.
    huge.count = 0xFFFFFFFF;
    WrfFile oneMore = Two_Triangles();
    oneMore.count = 3;
    const std::string whole = Two_Triangles().build().str();
    const Case cases[] = {
        {"magic in any case", lower.build().str(), true},
        {"wrong magic", magic.build().str(), false},
        {"no triangles", empty.build().str(), false},
        {"a count far past the file", huge.build().str(), false},
        {"a count one past the file", oneMore.build().str(), false},
        {"cut in the last triangle", whole.substr(0, whole.size() - 1), false},
        {"cut in the header", whole.substr(0, 6), false},
    };
    for (const Case& c : cases) {
        dir.write("T.WRF", c.bytes);
        i32 count = -1;
        PointTriangle* t = ReadPointTable("T", &count);
        EXPECT_EQ(t != nullptr, c.table) << c.what;
        // A refused file sets the count to 0, so a caller that looks only at the count walks no
        // triangles.
        EXPECT_EQ(count, c.table ? 2 : 0) << c.what;
        // In the refused cases this passes null, which the free has to accept.
        Free_Point_Table(t);
    }
    i32 count = -1;
    EXPECT_EQ(ReadPointTable("MISSING", &count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ReadPointTable(nullptr, &count), nullptr);
    EXPECT_EQ(ReadPointTable("T", nullptr), nullptr);
}

TEST_F(PointTableTest, ANameOverLongIsFatal) {
    defs_test::Expect_Fatal(
        [] {
            // The count needs no starting value because the call is expected to end in the fatal
            // error before anything reads it.
            i32 count;
            ReadPointTable(std::string(257, 'A').c_str(), &count);
        },
        338696);
}

// Shadow drawing, recorded.
struct Drawn {
    std::vector<std::string> calls;
    std::vector<MeshVertex> vertices;
};
// Global because the driver hooks are lambdas without captures and cannot reach the fixture. Tests
// that draw more than once reset it between draws.
Drawn Log;

class ShadowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Clear_Scene_Tables();
        Log = {};
        Driver_Type = DRIVER_DIRECT3D;
        Driver_Table.Drv_Set_Render_State = [](i32 state, u32 value) {
            // Only writes to state 29 are logged; the others are accepted and dropped, so the
            // expected call lists hold just the shadow switch and the draws.
            if (state == 29) Log.calls.push_back("shadow " + std::to_string(value));
            return 1;
        };
        Driver_Table.Drv_Set_Color = [](float, float, float, i32) {};
        Driver_Table.Drv_End_Scene = [] { return 1; };
        Driver_Table.Drv_Draw_Triangle = [](MeshVertex* a, MeshVertex* b, MeshVertex* c) {
            Log.calls.push_back("triangle");
            // The vertices are copied, so they can be checked after the draw has returned.
            for (MeshVertex* v : {a, b, c}) Log.vertices.push_back(*v);
            return 1;
        };
        Driver_Table.Drv_Draw_Quad = [](MeshVertex*, MeshVertex*, MeshVertex*, MeshVertex*) {
            Log.calls.push_back("quad");
            return 1;
        };
        // A receiver with origin (10, 20) and box (-10, -20)-(9, 19), drawn
        // at height 0 with its corner at (100, 200): its screen box is
        // (100, 200)-(118, 238).
        shape.originX = 10;
        shape.originY = 20;
        shape.boxLeft = -10;
        shape.boxTop = -20;
        shape.boxRight = 9;
        shape.boxBottom = 19;
        // The one tile covers the whole box: -10 to 9 is 20 pixels across, -20 to 19 is 40 down.
        tile.tileWidth = 20;
        tile.tileHeight = 40;
        tile.uMax = tile.vMax = 1.0f;
        TiledImage_Init(&image);
        TiledImage_Add_Tile(&image, &tile);
    }
    void TearDown() override {
        // The tile is a member of the fixture, not a heap block, so the link is cut and the image
        // ends without it.
        image.firstTile = nullptr;
        Clear_Scene_Tables();
        Driver_Table = {};
        Driver_Type = DRIVER_NONE;
    }
    // A shadow over the receiver's box lifted by LIFT, cast from (110, casterY).
    static void Cast(i32 casterZ, i32 casterY, i32 nearOnly, float angle = 0.0f) {
        // The receiver lies at height 0, so the caster's height is also the height difference, and
        // the box moves up the screen by it: height 5 gives (100, 195)-(120, 235). The shadow thus
        // overlaps the lifted receiver in each case, and only height and distance decide.
        const i32 lift = casterZ;
        AddProjectedShadow(110, casterY, casterZ, Shape::Pack_Point(100, 200 - lift),
                           Shape::Pack_Point(120, 240 - lift), angle, nearOnly, nullptr);
    }
    // Gives the number of shadows drawn. Without arguments there is no point table, and the shadow
    // goes onto the image's tiles instead.
    i32 Draw(PointTriangle* points = nullptr, i32 count = 0) {
        return DrawReceivedShadows(shape, points, count, &image, TileClip{0, 0, 639, 479}, 100,
                                   200);
    }

    Shape shape;
    TileTexture tile;
    TiledImage image{};
};

TEST_F(ShadowTest, OnlyShadowsFromAboveAndNearEnoughFall) {
    EXPECT_EQ(Draw(), 0) << "none registered";
    struct Case {
        const char* what;
        i32 casterZ, casterY, nearOnly;
        u8 acceptAll;
        i32 drawn;
    };
    // The receiver's origin is at screen y 220.
    const Case cases[] = {
        {"level with the receiver", 0, 100, 0, 0, 0},
        {"below the receiver", -5, 100, 0, 0, 0},
        {"one above", 1, 100, 0, 0, 1},
        {"near-only, 128 px below the caster", 5, 220 - 128, 1, 0, 1},
        {"near-only, 129 px below the caster", 5, 220 - 129, 1, 0, 0},
        {"near-only, 129 px, accepting all", 5, 220 - 129, 1, 1, 1},
        {"far-reaching, 400 px", 5, 220 - 400, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // Registered shadows pile up in the scene tables, so without this a shadow from an earlier
        // case would be counted again.
        Clear_Scene_Tables();
        Log = {};
        shape.acceptAllShadows = c.acceptAll;
        Cast(c.casterZ, c.casterY, c.nearOnly);
        EXPECT_EQ(Draw(), c.drawn) << c.what;
        // A refused shadow must not even switch the shadow state.
        EXPECT_EQ(Log.calls.empty(), c.drawn == 0) << c.what;
    }
}

TEST_F(ShadowTest, AShadowBoxBesideTheLiftedReceiverIsSkipped) {
    // Lifted by 10 the receiver spans y 190..228; the shadow ends at 189.
    AddProjectedShadow(110, 150, 10, Shape::Pack_Point(100, 150), Shape::Pack_Point(120, 189), 0.0f,
                       0, nullptr);
    EXPECT_EQ(Draw(), 0);
    AddProjectedShadow(110, 150, 10, Shape::Pack_Point(100, 150), Shape::Pack_Point(120, 190), 0.0f,
                       0, nullptr);
    // A shared line is enough: the shadow's bottom and the receiver's lifted top are both 190. The
    // first shadow is still registered, so the 1 also shows it is skipped again.
    EXPECT_EQ(Draw(), 1);
}

TEST_F(ShadowTest, ThePointTableMapsTheShadowBoxOntoItsTriangles) {
    // Vertices at the shadow box's corners, given as offsets from the
    // receiver's origin (110, 220); the ground y lies a lift lower.
    const i32 lift = 4;
    PointTriangle t{};
    const float corners[3][2] = {{-10, -20}, {10, -20}, {10, 20}};
    for (int i = 0; i < 3; ++i) {
        t.v[i].x = corners[i][0];
        // The 99 pulls the drawn y away from the ground y, so a mix-up of the two shows. Vertex 0
        // is drawn at y 220 - 20 - 99 = 101, but its texture comes from ground y 200, lifted by 4
        // to 196, the top of the shadow box, hence v 0.
        t.v[i].y = corners[i][1] - 99;
        t.v[i].viewX = corners[i][1];
    }
    struct Case {
        float angle;
        float u[3], v[3];
    };
    const float pi = std::numbers::pi_v<float>;
    // A half turn about the middle of the box swaps opposite corners, so u becomes 1 - u and v
    // becomes 1 - v: (0, 0) turns into (1, 1).
    for (const Case& c : {Case{0.0f, {0, 1, 1}, {0, 0, 1}}, Case{pi, {1, 0, 0}, {1, 1, 0}}}) {
        Clear_Scene_Tables();
        Log = {};
        Cast(lift, 100, 0, c.angle);
        ASSERT_EQ(Draw(&t, 1), 1);
        // This has to stop the test on failure, because the loop below indexes three vertices that
        // exist only if the triangle was drawn.
        ASSERT_EQ(Log.calls, (std::vector<std::string>{"shadow 1", "triangle"}));
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(Log.vertices[i].u, c.u[i], 1e-5f) << c.angle << " vertex " << i;
            EXPECT_NEAR(Log.vertices[i].v, c.v[i], 1e-5f) << c.angle << " vertex " << i;
            EXPECT_FLOAT_EQ(Log.vertices[i].screenX, 110.0f + corners[i][0]);
            EXPECT_FLOAT_EQ(Log.vertices[i].screenY, 220.0f + corners[i][1] - 99);
        }
    }
}

TEST_F(ShadowTest, WithoutAPointTableTheShadowCoversTheFrameTiles) {
    Cast(3, 100, 0);
    Cast(2, 100, 0);
    EXPECT_EQ(Draw(), 2);
    EXPECT_EQ(Log.calls.front(), "shadow 1");
    // The two shadows' state switches could fill two entries on their own, so a third has to come
    // from a draw. Whether the tile goes out as triangles or quads is left open.
    EXPECT_GT(Log.calls.size(), 2u) << "the tile was drawn under each shadow";
}

}  // namespace
