// A headless display for the display tests: the heap, a fresh window class
// and DirectDraw state for each test, and direct reads of page pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/display/dd_pages.h"
#include "engine/display/display_core.h"
#include "engine/display/driver_table.h"
#include "engine/display/page_routines.h"
#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "platform/backend.h"
#include "platform/ddraw.h"
#include "platform/message.h"

// Tests derive from the fixture, open a mode with Create, draw through the engine and compare what
// Page copies out of a DirectDraw surface, with At picking one pixel. The engine keeps its display
// state in globals, so TearDown puts them back by hand and the next test starts from the same
// values. Page reads 16-bit units, so it suits the 16-bit modes.
inline LRESULT Display_Test_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(8 << 20, 8 << 20, 4000), 0u);
        Platform_DD_Set_Layout(DDLayout::RGB565);
        Platform_Headless_Set_Desktop(1024, 768);
    }

    void TearDown() override {
        if (Page_Table) Destroy_Display();
        // The window has to go before its class: by the Win32 rule a class cannot be unregistered
        // while a window of it still exists.
        if (Main_Window) DestroyWindow(Main_Window);
        UnregisterClassA(DEFAULT_WINDOW_CLASS, nullptr);
        Main_Window = nullptr;
        Current_Mode = 0;
        Screen_Width = Screen_Height = Page_Count = 0;
        Screen_Format = 0;
        Window_Rect = RECT{0, 0, 0, 0};
        Driver_Table = DriverTable{};
        Reset_Renderer_State();
        for (Renderer3D& r : Renderers_3D) r = Renderer3D{};
        std::memset(Display_Error_Text, 0, sizeof Display_Error_Text);
        DD_Release();
        Platform_DD_Fail_Restore(false);
        Platform_DD_Fail_Create(false);
        Platform_DD_Video_Memory(-1);
        Platform_Clear_Messages();
        End_Mem();
    }

    HWND Create(VideoMode mode, i32 pages = 2, i32 use3D = 0) {
        DisplayParams params{mode, &app, nullptr, pages, use3D};
        return Create_Display(params);
    }

    // The page's pixels, row after row, read straight from its surface.
    std::vector<u16> Page(i32 page) {
        std::vector<u16> pixels;
        IDirectDrawSurface4* s = DD_Pages[page];
        DDSURFACEDESC2 desc{};
        EXPECT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DD_OK);
        for (DWORD y = 0; y < desc.dwHeight; ++y) {
            // The pitch is in bytes and may be larger than the visible row, so the step is made on
            // a byte pointer before the cast; at 800 pixels a row holds 1600 bytes of picture.
            const u16* row = reinterpret_cast<const u16*>(static_cast<u8*>(desc.lpSurface) +
                                                          static_cast<size_t>(y) * desc.lPitch);
            pixels.insert(pixels.end(), row, row + desc.dwWidth);
        }
        s->Unlock(nullptr);
        return pixels;
    }

    // A width of 0 means the page is as wide as the screen; with 800 pixels, x 10 and y 2 give
    // index 1610.
    u16 At(const std::vector<u16>& page, i32 x, i32 y, i32 width = 0) {
        return page[static_cast<size_t>(y) * (width ? width : Screen_Width) + x];
    }

    ApplicationRecord app{Display_Test_Proc, nullptr, nullptr, "torv test"};
};
