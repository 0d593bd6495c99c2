// Pictures on a real 640 x 480 display under the 2D driver: a working
// folder for image and font files, the toolkit's hooks recording, and the
// drawing page cleared and read back.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/text/font.h"
#include "tests/engine/display_fixture.h"
#include "tests/engine/font_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/ui_fixture.h"
#include "ui/pictures/picture.h"

namespace uitest {

class PictureDisplay : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_NE(Create(2), nullptr);
        Set_Code_Page(949);
        Reset_Ui_State();
        Clear_Page();
    }
    void TearDown() override {
        Ui_Hooks = UiHooks{};
        _mainPanel = _subPanel = nullptr;
        DisplayTest::TearDown();
    }
    static void Clear_Page(u32 colour = 0) {
        Driver_Table.Drv_Fill_Rect(1, 0, 0, colour, 640, 480);
    }
    u16 Pixel(const std::vector<u16>& page, i32 x, i32 y) { return At(page, x, y); }

    TempDir dir{true};
};

}  // namespace uitest
