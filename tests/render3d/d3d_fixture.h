// A headless display under the Direct3D driver for the driver's tests: the
// heap, the stand-in device in its default configuration (or one a test
// gives), a fresh driver state, and reads of page pixels and device states.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/display/dd_pages.h"
#include "engine/display/display_core.h"
#include "engine/display/driver_table.h"
#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "engine/textures/texture_memory.h"
#include "platform/backend.h"
#include "platform/d3d.h"
#include "platform/message.h"
#include "render3d/d3d/d3d_driver.h"
#include "render3d/math/render_state.h"
#include "state_reset.h"

inline LRESULT D3D_Test_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

constexpr VideoMode D3D_TEST_WINDOWED = 8;     // 640 x 480 x 16 in a window
constexpr VideoMode D3D_TEST_FULL_SCREEN = 2;  // 640 x 480 x 16

class D3DTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(16 << 20, 16 << 20, 8000), 0u);
        unsetenv("RENDER3D");
        Platform_D3D_Reset();
        Platform_DD_Set_Layout(DDLayout::RGB565);
        Platform_Headless_Set_Desktop(1024, 768);
        D3D_State = D3DDriverState{};
        D3D_In_Scene = 0;
        Renderers_3D[DRIVER_DIRECT3D] =
            Renderer3D{D3D_Detect, D3D_Init, D3D_Tex_Mem_Load, D3D_Tex_Mem_Evict, nullptr};
        Restore_3D_Start_State();
        BlendFactor = 0xff000000u;
        ClipFaces = 1;
    }

    void TearDown() override {
        if (Page_Table) Destroy_Display();
        if (Main_Window) DestroyWindow(Main_Window);
        UnregisterClassA(DEFAULT_WINDOW_CLASS, nullptr);
        Main_Window = nullptr;
        Current_Mode = 0;
        Screen_Width = Screen_Height = Page_Count = 0;
        Screen_Format = 0;
        Window_Rect = RECT{0, 0, 0, 0};
        Driver_Table = DriverTable{};
        Reset_Renderer_State();
        Renderers_3D[DRIVER_SOFTWARE] = Renderer3D{};
        std::memset(Display_Error_Text, 0, sizeof Display_Error_Text);
        DD_Release();
        D3D_State = D3DDriverState{};
        D3D_In_Scene = 0;
        Platform_D3D_Reset();
        Platform_DD_Fail_Restore(false);
        Platform_DD_Video_Memory(-1);
        Platform_Clear_Messages();
        End_Mem();
    }

    // The display under the renderer the selection binds; true when it is up.
    bool Open(VideoMode mode = D3D_TEST_WINDOWED, i32 pages = 2) {
        DisplayParams params{mode, &app, nullptr, pages, 1};
        return Create_Display(params) != nullptr;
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

    // A page's pixels, row after row.
    std::vector<u16> Page(i32 page) {
        std::vector<u16> pixels;
        IDirectDrawSurface4* s = DD_Pages[page];
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        EXPECT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        for (DWORD y = 0; y < desc.dwHeight; ++y) {
            const u16* row = reinterpret_cast<const u16*>(static_cast<u8*>(desc.lpSurface) +
                                                          static_cast<size_t>(y) * desc.lPitch);
            pixels.insert(pixels.end(), row, row + desc.dwWidth);
        }
        s->Unlock(nullptr);
        return pixels;
    }
    u16 At(const std::vector<u16>& page, i32 x, i32 y) const {
        return page[static_cast<size_t>(y) * Screen_Width + x];
    }

    ApplicationRecord app{D3D_Test_Proc, nullptr, nullptr, "torv test"};
};
