// How the shape layer draws a terrain tile: raised (animated) ground is the
// shape's alpha draw at 70, at the animation frame (the same draw a
// structure's shadow makes at 125); other ground is the plain clipped draw.
#include "effects/shapes/tile_shape_draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shape/shape.h"
#include "world/tiles/tile.h"

namespace {

// Logs the draws a tile asks of its shape.
class DrawLog final : public Shape {
  public:
    DrawLog() { frameCount = 5; }
    i32 DrawClipped(u32, u32 lr, i32 x, i32 y) override { return Log("clipped", 0, lr, x, y); }
    i32 DrawClippedAlpha(u32, u32 lr, i32 alpha, i32 x, i32 y) override {
        return Log("alpha", alpha, lr, x, y);
    }
    i32 DrawClippedBlended(u32, u32 lr, i32 x, i32 y) override {
        return Log("blended", 0, lr, x, y);
    }
    i32 Log(const char* what, i32 value, u32 lr, i32 x, i32 y) {
        draws.push_back(std::string(what) + " " + std::to_string(value) + " at " +
                        std::to_string(x) + "," + std::to_string(y) + " frame " +
                        std::to_string(currentFrame) + " clip " + std::to_string(lr));
        return 1;
    }
    std::vector<std::string> draws;
};

TEST(TileShapeDraw, RaisedGroundIsTheAlphaDrawAtSeventyAndOtherGroundIsOpaque) {
    Install_Tile_Shape_Draw();
    struct Case {
        i32 animated;
        const char* drawn;
    } cases[] = {{1, "alpha 70 at 130,-20 frame 3 clip 77"},
                 {0, "clipped 0 at 130,-20 frame 0 clip 77"}};
    for (const Case& c : cases) {
        DrawLog shape;
        const TileDrawing d{&shape, 130, -20, 64, c.animated, 3, 0, 0, 77};
        EXPECT_EQ(Tile_Draw_Hooks.draw(nullptr, d), 1);
        EXPECT_EQ(shape.draws, std::vector<std::string>{c.drawn}) << c.animated;
    }
    Tile_Draw_Hooks = {};
}

}  // namespace
