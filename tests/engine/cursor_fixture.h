// The cursor tests' fixture: a 640 x 480 16-bit display with the 2D driver
// and two pages filled with a pattern in which every pixel differs from its
// neighbours, and a mouse without an input thread whose records the test
// processes itself.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/display/display_core.h"
#include "engine/display/display_state.h"
#include "tests/engine/mouse_fixture.h"

class CursorTest : public MouseTest {
  protected:
    void SetUp() override {
        MouseTest::SetUp();
        static int instance = 0;
        className_ = "cursor test " + std::to_string(++instance);
        ApplicationRecord application{DefWindowProcA, nullptr, nullptr, "cursor test"};
        WindowClassRecord windowClass{nullptr, nullptr, nullptr, className_.c_str()};
        ASSERT_NE(Create_Display(DisplayParams{8, &application, &windowClass, 2, 0}), nullptr);
        ASSERT_EQ(Screen_Width, 640);
        ASSERT_EQ(Screen_Height, 480);
        for (i32 page = 0; page < 2; ++page) Fill_Page(page);
        mouse = new HVMouse(16);
        ASSERT_NE(mouse, nullptr);
        ASSERT_EQ(mouse->Create(nullptr, nullptr, 0), 1);
        MouseStatus.shown = 0;
        MouseStatus.x = 0;
        MouseStatus.y = 0;
    }
    void TearDown() override {
        delete mouse;
        Destroy_Display();
        DestroyWindow(Main_Window);
        Main_Window = nullptr;
        MouseTest::TearDown();
    }
    static std::vector<u16> Read_Page(i32 page) {
        std::vector<u16> pixels;
        i32 pitch = 0;
        if (!Driver_Table.Drv_Lock_Page(page, &pitch)) return pixels;
        for (i32 y = 0; y < Screen_Height; ++y) {
            const u16* row = reinterpret_cast<const u16*>(Page_Table[page] + y * pitch);
            pixels.insert(pixels.end(), row, row + Screen_Width);
        }
        Driver_Table.Drv_Unlock_Page(page);
        return pixels;
    }
    static void Fill_Page(i32 page) {
        i32 pitch = 0;
        ASSERT_TRUE(Driver_Table.Drv_Lock_Page(page, &pitch));
        for (i32 y = 0; y < Screen_Height; ++y) {
            u16* row = reinterpret_cast<u16*>(Page_Table[page] + y * pitch);
            for (i32 x = 0; x < Screen_Width; ++x)
                row[x] = static_cast<u16>(0x1000 + page * 0x4000 + y * 7 + x * 3);
        }
        Driver_Table.Drv_Unlock_Page(page);
    }
    // Moves to (x, y) in steps of 3 (not accelerated).
    void Move_To(i32 x, i32 y) {
        while (MouseStatus.x != x || MouseStatus.y != y) {
            i32 dx = std::clamp(x - MouseStatus.x, -3, 3);
            i32 dy = std::clamp(y - MouseStatus.y, -3, 3);
            if (dx) Platform_Input_Inject_Mouse(DIMOFS_X, static_cast<DWORD>(dx));
            if (dy) Platform_Input_Inject_Mouse(DIMOFS_Y, static_cast<DWORD>(dy));
            ASSERT_EQ(mouse->Process_Buffered_Data(), 1);
        }
    }
    // Pixel (x, y) of a page image.
    static u16 At(const std::vector<u16>& page, i32 x, i32 y) { return page[y * 640 + x]; }
    // Positions where two page images differ, as "x,y".
    static std::vector<std::string> Diff(const std::vector<u16>& a, const std::vector<u16>& b) {
        std::vector<std::string> out;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i])
                out.push_back(std::to_string(i % 640) + "," + std::to_string(i / 640));
        return out;
    }

    HVMouse* mouse = nullptr;
    std::string className_;
};
