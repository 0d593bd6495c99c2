// A bare target for the software rasterizer and span tests: a page buffer
// in the chosen screen format, no display, and the rasterizer's globals
// reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "render3d/soft/raster.h"

class RasterTest : public ::testing::Test {
  protected:
    static constexpr i32 W = 64;
    static constexpr i32 H = 48;

    void Use_Format(i32 format) {
        Screen_Format = format;
        Build_Pixel_Tables();
    }

    // The order matters. The page is filled before its address is taken, and must not be resized
    // later. Reset_Raster clears the target and the page number, so both are set after it. Entry 0
    // stays null and page 1 is the one drawn to, with a pitch of W * 2 bytes for 16-bit pixels.
    void SetUp() override {
        Use_Format(PIXEL_RGB565);
        page.assign(W * H, BACKGROUND);
        pages[0] = nullptr;
        pages[1] = reinterpret_cast<u8*>(page.data());
        Page_Table = pages;
        Page_Count = 2;
        Screen_Width = W;
        Screen_Height = H;
        Reset_Raster();
        Raster_Flat_Page = 1;
        Raster_Set_Target(reinterpret_cast<u8*>(page.data()), W, H, W * 2);
        Raster_Viewport = RasterViewport{0, 0, W - 1, H - 1};
    }

    // Clears the globals that point into the page, since the page goes away with the test.
    void TearDown() override {
        Reset_Raster();
        Page_Table = nullptr;
        Page_Count = 0;
        Screen_Width = Screen_Height = 0;
        Screen_Format = 0;
    }

    static void Reset_Raster() {
        Span_Params = SpanParams{};
        Raster_Target = RasterTarget{};
        Raster_Texture = RasterTexture{};
        Raster_Viewport = RasterViewport{};
        Raster_Flat_Page = 0;
        Raster_Double_Sided = 0;
        // The routine pointer is set to the plain copy instead of null, so a triangle can be drawn
        // without selecting a span first.
        Raster_Span = Span_Copy;
    }

    // Nothing checks the range: x = W would give the first pixel of the next row.
    u16& At(i32 x, i32 y) { return page[static_cast<size_t>(y) * W + x]; }

    static constexpr u16 BACKGROUND = 0x0841;
    std::vector<u16> page;
    u8* pages[2] = {};
};
