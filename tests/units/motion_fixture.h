// Stand-in shapes for the motion tests: each remembers the name it was
// loaded by, its textured flag and its base scale, and counts destructions.
#pragma once

#include <string>
#include <vector>

#include "core/shape/shape.h"
#include "tests/core/defs_fixture.h"
#include "units/motion/motion_cache.h"

namespace motion_test {

class TestShape final : public Shape {
  public:
    TestShape(const char* n, i32 t) : name(n), textured(t) {}
    ~TestShape() override { ++Destroyed; }
    i32 GetFrameCount() const override { return 1; }
    void ScaleBox(float factor) override { scale = factor; }

    std::string name;
    i32 textured;
    float scale = 0;
    static inline int Destroyed = 0;
    static inline std::vector<std::string> Loaded;
};

inline Shape* Load_Test_Shape(const char* name, i32 textured) {
    TestShape::Loaded.push_back(name);
    return new TestShape(name, textured);
}

inline const TestShape* As_Test(const Shape* shape) {
    return static_cast<const TestShape*>(shape);
}

// Definitions fixture with the motion cache hooked in and stand-in shapes.
class MotionEnv : public defs_test::DefsEnv {
  protected:
    void SetUp() override {
        DefsEnv::SetUp();
        Clear_Motion_Tables();
        Reset_Motion_Globals();
        Install_Motion_Hooks();
        LoadShape_Hook = Load_Test_Shape;
        TestShape::Destroyed = 0;
        TestShape::Loaded.clear();
    }
    void TearDown() override {
        Free_All_Motions();
        Reset_Motion_Globals();
        DefsEnv::TearDown();
    }
};

}  // namespace motion_test
