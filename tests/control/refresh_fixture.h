// The refresh regions on a screen of a given size, without a display: the
// lists emptied, the count zeroed and the battle view's limits set.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "control/repaint/refresh_regions.h"
#include "core/shell/game_state.h"
#include "core/shell/graphics_mode.h"
#include "core/shell/startup.h"
#include "engine/display/display_state.h"

namespace refresh_test {

// Corners are inclusive: on a 640 by 480 screen the last pixel is (639, 479). The defaulted
// comparison lets tests compare whole vectors of boxes.
struct Box {
    i32 x0, y0, x1, y1;
    bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

inline Box Box_Of(u32 min, u32 max) {
    return {Point_X(min), Point_Y(min), Point_X(max), Point_Y(max)};
}

inline std::vector<Box> Entries(const RefreshList& list) {
    std::vector<Box> out;
    for (i32 i = 0; i < list.count; ++i)
        out.push_back(Box_Of(list.entries[i].topLeft, list.entries[i].bottomRight));
    return out;
}

// Size and driver flag come before the reset, which picks the list pair by driver; the layout
// comes before the limits, which are taken from it. Any width but 800 gets layout 2, even the 0 of
// the tear-down.
inline void Use_Screen(i32 width, i32 height, i32 threeD) {
    Screen_Width = width;
    Screen_Height = height;
    Game_3D_Active = threeD;
    Set_Screen_Layout(width == 800 ? 5 : 2);
    ResetRefreshRegions();
    SetScreenLimits();
}

class RefreshTest : public ::testing::Test {
  protected:
    void SetUp() override { Use_Screen(640, 480, 0); }
    void TearDown() override { Use_Screen(0, 0, 0); }

    // Returns 0 when the rectangle lies wholly off the screen, otherwise non-zero.
    static i32 Add(i32 x0, i32 y0, i32 x1, i32 y1) {
        return AddRefreshRect(Pack_Point(x0, y0), Pack_Point(x1, y1));
    }
};

}  // namespace refresh_test
