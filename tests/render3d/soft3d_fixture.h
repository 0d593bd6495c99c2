// The headless display under the software 3D driver: 640 x 480 in RGB 565,
// a fresh driver and rasterizer state, and small builders of transformed
// batches and faces.
#pragma once

#include <cstdlib>
#include <vector>

#include "engine/textures/texture_memory.h"
#include "render3d/models/model_draw.h"
#include "render3d/soft/soft3d_driver.h"
#include "state_reset.h"
#include "tests/engine/display_fixture.h"

constexpr VideoMode SOFT_TEST_MODE = 2;  // 640 x 480 x 16

// A corner on the screen: its position and its view depth.
struct ScreenCorner {
    float x;
    float y;
    float depth;
};

class SoftTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        setenv("RENDER3D", "SOFTWARE", 1);
        Renderers_3D[DRIVER_SOFTWARE] = Renderer3D{Soft3D_Detect, Soft3D_Init, Soft3D_Tex_Mem_Load,
                                                   Soft3D_Tex_Mem_Evict, Soft3D_Tex_Mem_Start};
        Soft3D_State = Soft3DState{};
        Soft3D_Begin_Scene();
        Restore_3D_Start_State();
        ModelDrawMode = 0;
        IndexedVertices = 1;
        BlendFactor = 0;
        Raster_Double_Sided = 0;
    }

    void TearDown() override {
        DisplayTest::TearDown();
        unsetenv("RENDER3D");
        Soft3D_State = Soft3DState{};
    }

    bool Open(i32 pages = 2) {
        if (!Create(SOFT_TEST_MODE, pages, 1)) return false;
        Clear_Screen();
        return true;
    }

    // Fills a whole page with one pixel.
    static void Paint(i32 page, u16 pixel) {
        DD_Fill_Rect(page, 0, 0, pixel, static_cast<u16>(Screen_Width),
                     static_cast<u16>(Screen_Height));
    }

    // One transform batch with the corners at these screen positions.
    static SoftVertex* Batch(const std::vector<ScreenCorner>& corners) {
        std::vector<MeshVertex> v(corners.size());
        for (size_t i = 0; i < corners.size(); ++i) {
            v[i].x = corners[i].x;
            v[i].y = -corners[i].y;
            v[i].z = corners[i].depth;
        }
        void* out = nullptr;
        Soft3D_Transform_Vertices(&CombinedMatrix, v.data(), &out, static_cast<i32>(v.size()));
        return static_cast<SoftVertex*>(out);
    }

    static MeshFace Face(i32 a, i32 b, i32 c, i32 normal = 0) {
        MeshFace f{};
        f.a = a;
        f.b = b;
        f.c = c;
        f.normal = normal;
        return f;
    }

    static u16 Pixel(i32 r, i32 g, i32 b) { return static_cast<u16>(DD_Make_Color_Entry(r, g, b)); }
};
