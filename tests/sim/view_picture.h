// The demo battle's view picture in tests: each test's own copy of the demo
// installation, drawn by the software 3D driver, and the picture's pixels.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstddef>

#include "tests/support/demo_install.h"
#include "tests/support/png_read.h"
#include "tests/support/temp_dir.h"

struct ViewRgb {
    int r, g, b;
};

inline ViewRgb View_Pixel(const ScreenPicture& p, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * p.width + x) * 3;
    return {p.rgb[at], p.rgb[at + 1], p.rgb[at + 2]};
}

class DemoViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Copy_Demo_Installation(dir.file("demo"));
        setenv("RENDER3D", "SOFTWARE", 1);
    }
    void TearDown() override { unsetenv("RENDER3D"); }
    TempDir dir;
};
