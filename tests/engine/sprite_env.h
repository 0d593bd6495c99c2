// A heap, a temporary working folder and a screen format for sprite and
// palette tests; palettes are freed before the heap goes.
#pragma once

#include <gtest/gtest.h>

#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "engine/sprites/palette.h"
#include "tests/support/temp_dir.h"

namespace sprite_test {

inline void Use_Screen_Format(i32 format) {
    Screen_Format = format;
    Build_Pixel_Tables();
}

class SpriteEnv : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(48 << 20, 48 << 20, 20000), 0u);
        Driver_Type = DRIVER_NONE;
        Use_Screen_Format(2);
    }
    void TearDown() override {
        Palette_Free_All();
        End_Mem();
        Driver_Type = DRIVER_NONE;
    }

    TempDir dir{true};
};

}  // namespace sprite_test
