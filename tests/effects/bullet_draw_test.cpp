// Drawing a bullet: its shape posed at its height, heading, pitch and frame
// and drawn clipped at its screen position; the lit kind through the full
// drawable draw with its light colour.
#include <algorithm>

#include "tests/effects/bullet_fixture.h"

namespace bullet_test {
namespace {

class PoseShape final : public Shape {
  public:
    i32 GetFrameCount() const override { return 4; }
    void SetColor(float r, float, float) override { Log.push_back("colour " + std::to_string(r)); }
    i32 SetOrientation(float h, float p, float r) override {
        Log.push_back("turn " + std::to_string(h) + " " + std::to_string(p) + " " +
                      std::to_string(r));
        return 1;
    }
    i32 SetFrame(i32 f) override {
        Log.push_back("frame " + std::to_string(f));
        return 1;
    }
    i32 DrawClipped(u32, u32, i32 sx, i32 sy) override {
        Log.push_back("draw " + std::to_string(sx) + "," + std::to_string(sy) + " z " +
                      std::to_string(drawZ));
        return 1;
    }
};

// A bullet whose current shape the test gives.
class Posed : public Bullet {
  public:
    using Bullet::Bullet;
    void Use(Shape* s) { K2ObjChild::SetMotion(s); }
};

using BulletDraw = BulletEnv;

TEST_F(BulletDraw, PosesItsShapeAndDrawsItAtItsScreenPosition) {
    PoseShape shape;
    for (u16 kind : {ARROW, LIT}) {
        SCOPED_TRACE(kind);
        Log.clear();
        auto* b = new Posed(kind);
        b->SetPositionRaw(Pack_XY(100, 60), 9);
        b->Use(&shape);
        b->SetFrame(2);
        b->SetHeading(0.5f);
        b->SetPitch(0.25f);
        b->SetRoll(1.0f);
        EXPECT_EQ(b->Draw(0, Pack_XY(640, 480), Pack_XY(-20, 10)), 1);
        if (kind == ARROW) {
            EXPECT_EQ(Log, (std::vector<std::string>{"turn 0.500000 0.250000 0.000000", "frame 2",
                                                     "draw 80,70 z 9"}));
        } else {
            EXPECT_EQ(Log.front(), "colour 255.000000");
            EXPECT_EQ(Log.back(), "draw 80,70 z 9");
            EXPECT_NE(std::find(Log.begin(), Log.end(), "turn 0.500000 0.250000 1.000000"),
                      Log.end());
        }
        delete b;
    }
    auto* bare = new Posed(STAB);
    EXPECT_EQ(bare->Draw(0, Pack_XY(640, 480), 0), 0);
    delete bare;
}

}  // namespace
}  // namespace bullet_test
