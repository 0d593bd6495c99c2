// The demo's golem (a quad-drawn paletted shape) and siege engine (a model
// shape) put the same picture on the page under the software and Direct3D
// drivers: pixels more than one 5-bit step apart lie within one pixel of
// the picture's outline, and are no more than the outline is long.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "effects/shapes/load_shape.h"
#include "engine/files/pack.h"
#include "tests/effects/shape_loading.h"
#include "tests/render3d/d3d_fixture.h"
#include "tests/render3d/soft3d_fixture.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_defs.h"

namespace {

constexpr int AT_X = 320, AT_Y = 240;
constexpr u16 FILL = 0x0810;  // a dark blue no demo picture uses: 8, 0, 128

// Draws the named demo shape on a filled page and returns the page.
template <class Display>
std::vector<u16> Draw_Under(Display& display, const std::string& shape) {
    std::vector<u16> page;
    // Shapes build their images for the driver that is up when they load.
    EXPECT_TRUE(display.Start());
    Copy_Demo_Installation(".");
    Install_Shape_Hooks();
    EXPECT_NE(Open_Pack("res"), 0);
    Shape* s = LoadShape(shape.c_str(), 0);
    // As a unit's motion and its draw set them.
    s->ScaleBox(1.0f);
    s->SetScale(1.0f);
    page = display.Drawn([&] {
        const u32 clipLR = Shape::Pack_Point(Screen_Width - 1, Screen_Height - 1);
        EXPECT_EQ(s->DrawClipped(0, clipLR, AT_X, AT_Y), 1);
    });
    delete s;
    Close_Pack("res");
    Free_Shape_Loading();
    return page;
}

class Software : public SoftTest {
  public:
    void TestBody() override {}
    using SoftTest::SetUp;
    using SoftTest::TearDown;
    bool Start() { return Open() && Get_Driver_Type() == DRIVER_SOFTWARE; }
    template <class Draw>
    std::vector<u16> Drawn(Draw draw) {
        Paint(SOFT3D_SCRATCH_PAGE, FILL);
        Shape_Draw_Page = SOFT3D_SCRATCH_PAGE;
        Driver_Table.Drv_Set_Viewport(0, 0, Screen_Width - 1, Screen_Height - 1);
        Driver_Table.Drv_Clear_Z();
        draw();
        return Page(SOFT3D_SCRATCH_PAGE);
    }
};

class Direct3D : public D3DTest {
  public:
    void TestBody() override {}
    using D3DTest::SetUp;
    using D3DTest::TearDown;
    bool Start() { return Open() && Get_Driver_Type() == DRIVER_DIRECT3D; }
    template <class Draw>
    std::vector<u16> Drawn(Draw draw) {
        Shape_Draw_Page = 1;
        D3D_Fill_Rect(1, 0, 0, D3D_Make_Color(8, 0, 128), u16(Screen_Width), u16(Screen_Height));
        Driver_Table.Drv_Set_Viewport(0, 0, Screen_Width - 1, Screen_Height - 1);
        Driver_Table.Drv_Clear_Z();
        Driver_Table.Drv_Begin_Scene();
        draw();
        Driver_Table.Drv_End_Scene();
        return Page(1);
    }
};

struct Comparison {
    int drawn = 0, outline = 0, near = 0, far = 0;
};

Comparison Compare(const std::vector<u16>& soft, const std::vector<u16>& d3d, int width) {
    Comparison c;
    const int height = int(soft.size()) / width;
    auto drawn = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && soft[y * width + x] != FILL;
    };
    // Within one pixel of a place where the software picture starts or ends.
    auto by_outline = [&](int x, int y) {
        for (int dy = -2; dy <= 1; ++dy)
            for (int dx = -2; dx <= 1; ++dx)
                if (drawn(x + dx, y + dy) != drawn(x + dx + 1, y + dy) ||
                    drawn(x + dx, y + dy) != drawn(x + dx, y + dy + 1))
                    return true;
        return false;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const u16 s = soft[y * width + x], t = d3d[y * width + x];
            c.drawn += s != FILL;
            c.outline += drawn(x, y) != drawn(x + 1, y) || drawn(x, y) != drawn(x, y + 1);
            const int dr = std::abs((s >> 11) - (t >> 11));
            const int dg = std::abs((s >> 6 & 31) - (t >> 6 & 31));
            const int db = std::abs((s & 31) - (t & 31));
            if (dr <= 1 && dg <= 1 && db <= 1) continue;
            const bool edge = by_outline(x, y);
            ++(edge ? c.near : c.far);
            if (!edge && c.far <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " software " << std::hex << s
                              << " Direct3D " << t;
        }
    return c;
}

TEST(DemoDriversCompare, TexturedKindsDrawAlikeUnderBothDrivers) {
    for (const std::string& shape :
         {std::string(DEMO_GOLEM_LETTERS) + "1s0", std::string(DEMO_ENGINE_LETTERS) + "1s0"}) {
        SCOPED_TRACE(shape);
        std::vector<u16> soft, d3d;
        int width = 0;
        {
            TempDir dir{true};
            Software display;
            display.SetUp();
            soft = Draw_Under(display, shape);
            width = Screen_Width;
            display.TearDown();
        }
        {
            TempDir dir{true};
            Direct3D display;
            display.SetUp();
            d3d = Draw_Under(display, shape);
            display.TearDown();
        }
        ASSERT_EQ(soft.size(), d3d.size());
        const Comparison c = Compare(soft, d3d, width);
        EXPECT_GT(c.drawn, 200);
        EXPECT_EQ(c.far, 0);
        EXPECT_LE(c.near, c.outline);
    }
}

}  // namespace
