// The headless display of the display tests under the Direct3D driver: the
// stand-in device in its default configuration (or one a test gives), a
// fresh driver state, and reads of device states.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/textures/texture_memory.h"
#include "platform/d3d.h"
#include "render3d/d3d/d3d_driver.h"
#include "render3d/math/render_state.h"
#include "state_reset.h"
#include "tests/engine/display_fixture.h"

constexpr VideoMode D3D_TEST_WINDOWED = 8;     // 640 x 480 x 16 in a window
constexpr VideoMode D3D_TEST_FULL_SCREEN = 2;  // 640 x 480 x 16
// The device's shading render state.
constexpr i32 STATE_SHADING = 6;

// A fresh driver state on a fresh stand-in device, and Direct3D the driver
// the selection binds.
inline void Bind_Fresh_Direct3D() {
    unsetenv("RENDER3D");
    Platform_D3D_Reset();
    D3D_State = D3DDriverState{};
    D3D_In_Scene = 0;
    Renderers_3D[DRIVER_DIRECT3D] =
        Renderer3D{D3D_Detect, D3D_Init, D3D_Tex_Mem_Load, D3D_Tex_Mem_Evict, nullptr};
}

class D3DTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        Bind_Fresh_Direct3D();
        Restore_3D_Start_State();
        BlendFactor = 0xff000000u;
        ClipFaces = 1;
    }

    void TearDown() override {
        DisplayTest::TearDown();
        D3D_State = D3DDriverState{};
        D3D_In_Scene = 0;
        Platform_D3D_Reset();
    }

    // The display under the renderer the selection binds; true when it is up.
    bool Open(VideoMode mode = D3D_TEST_WINDOWED, i32 pages = 2) {
        return Create(mode, pages, 1) != nullptr;
    }

    IDirect3DDevice3* Back() const { return D3D_State.backDevice; }

    DWORD Render(D3DRENDERSTATETYPE state) const {
        DWORD value = 0;
        EXPECT_EQ(Back()->GetRenderState(state, &value), D3D_OK);
        return value;
    }
    DWORD Stage(D3DTEXTURESTAGESTATETYPE state) const {
        DWORD value = 0;
        EXPECT_EQ(Back()->GetTextureStageState(0, state, &value), D3D_OK);
        return value;
    }
};
