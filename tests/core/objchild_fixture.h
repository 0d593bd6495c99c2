// Stand-ins for the drawable object tests: a shape that records every call
// made to it, a small object grid that lists objects per cell, and a
// drawable object whose fields and family answers the tests can set.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/object/k2objchild.h"
#include "core/object/object_grid.h"
#include "core/shape/shape.h"
#include "engine/base/game_services.h"
#include "render3d/math/render_state.h"
#include "tests/core/standin_world.h"
#include "tests/support/fatal_stop.h"

namespace objchild_test {

using test_support::Fatal;
using test_support::Fatal_Of;

// Calls are kept as text in the order they arrive, so tests compare whole strings and can check
// both the values passed and the order. The setters change nothing but the log; SetFrame also
// stores the frame.
class RecShape final : public Shape {
  public:
    // Both corners belong to the box, so it is 29 + 10 + 1 = 40 wide and 9 + 20 + 1 = 30 high.
    // GetBox must give the same corners, because the tests expect sizes and draw corners that
    // agree.
    RecShape(i32 frames, i32 parts) : frames(frames), parts(parts) {
        boxLeft = -10;
        boxTop = -20;
        boxRight = 29;
        boxBottom = 9;
    }
    i32 GetFrameCount() const override { return frames; }
    i32 GetBoneCount() override { return parts; }

    void SetScale(float s) override { Log("SetScale %g", s); }
    void SetLit(u8 v) override { Log("SetLit %d", v); }
    void SetReceiveShadows(u8 v) override { Log("SetReceiveShadows %d", v); }
    void SetAmbientFromColorScale(u8 v) override { Log("SetAmbientFromColorScale %d", v); }
    void SetLightIndex(u8 v) override { Log("SetLightIndex %d", v); }
    void SetColorScale(float r, float g, float b, float f) override {
        Log("SetColorScale %g %g %g %g", r, g, b, f);
    }
    void SetColor(float r, float g, float b) override { Log("SetColor %g %g %g", r, g, b); }
    i32 SetOrientation(float h, float p, float r) override {
        Log("SetOrientation %.6f %g %g", h, p, r);
        return 1;
    }
    // Ignores the angles, so a turned object keeps the same draw rectangle and the expected
    // corners are plain sums with the position.
    i32 GetBox(float, float, float, u32* ul, u32* lr) override {
        *ul = Pack_XY(-10, -20);
        *lr = Pack_XY(29, 9);
        return 1;
    }
    i32 SetBoneAngle(i32 bone, float a) override {
        Log("SetBoneAngle %d %g", bone, a);
        return 1;
    }
    i32 AttachKeyShape(Shape*) override {
        Log("AttachKeyShape");
        return 1;
    }
    i32 SetFrame(i32 f) override {
        Log("SetFrame %d", f);
        current = f;
        return 1;
    }
    i32 DrawAt(i32 x, i32 y) override { return Drawn("DrawAt", x, y); }
    // Alpha is logged before the draw, so the draw stays the last entry and the alpha is the one
    // before it. DrawWithTextureShape keeps the same order.
    i32 DrawClippedAlpha(u32, u32, i32 alpha, i32 x, i32 y) override {
        Log("alpha %d", alpha);
        return Drawn("DrawClippedAlpha", x, y);
    }
    i32 DrawClipped(u32, u32, i32 x, i32 y) override { return Drawn("DrawClipped", x, y); }
    i32 DrawClippedBlended(u32, u32, i32 x, i32 y) override {
        return Drawn("DrawClippedBlended", x, y);
    }
    i32 DrawWithTextureShape(u32, u32, i32 alpha, i32 x, i32 y, Shape*) override {
        Log("alpha %d", alpha);
        return Drawn("DrawWithTextureShape", x, y);
    }
    // Depends on the last SetFrame: frame 2 has the point (7, 0, -3) and other frames give zeros.
    // The result 40 + current tells a test which frame was set when the search stopped.
    i32 GetFramePoint(i32, i32* x, i32* y, i32* z) override {
        *x = current == 2 ? 7 : 0;
        *y = 0;
        *z = current == 2 ? -3 : 0;
        return 40 + current;
    }
    i32 HidePartGroup(i32 g) override {
        Log("HidePartGroup %d", g);
        return 1;
    }
    i32 ShowPartGroup(i32 g) override {
        Log("ShowPartGroup %d", g);
        return 1;
    }
    void SetDrawZ(i32 z) override { Log("SetDrawZ %d", z); }

    // Compares whole entries, so "SetColor 1 2 3" is not found in a "SetColorScale" line, and
    // number formatting has to match exactly.
    bool Has(const std::string& call) const {
        return std::find(log.begin(), log.end(), call) != log.end();
    }

    i32 frames;
    i32 parts;
    i32 current = 0;
    std::vector<std::string> log;

  private:
    // The hidden this pointer counts as argument 1, so the format string is 2 and the values start
    // at 3. Entries longer than 95 characters are cut, not overrun.
    __attribute__((format(printf, 2, 3))) void Log(const char* format, ...) {
        char line[96];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        log.emplace_back(line);
    }
    // The draw with the switches that were set when it ran.
    i32 Drawn(const char* what, i32 x, i32 y) {
        // The switches are read during the call because a caller may restore them once the draw
        // returns; reading them afterwards would miss what the draw saw.
        Log("%s %d %d shading %d mark %d mode %d", what, x, y, ShadingSwitch, highlight, blendMode);
        return 1;
    }
};

// A grid of 4 x 3 cells that lists its objects.
inline std::map<std::pair<i32, i32>, std::vector<K2Object*>> g_cells;
inline void Grid_Insert(i32 c, i32 r, K2Object* o, i32) {
    g_cells[{c, r}].push_back(o);
}
// Takes out every copy of the pointer. A cell that has no entry yet gets an empty one, and
// removing an unlisted object does nothing else.
inline void Grid_Remove(i32 c, i32 r, K2Object* o) {
    auto& v = g_cells[{c, r}];
    v.erase(std::remove(v.begin(), v.end(), o), v.end());
}
// Looking up a cell creates it when missing. A test that expects g_cells to be empty must
// therefore check that before it calls this.
inline std::vector<K2Object*> Cell(i32 c, i32 r) {
    return g_cells[{c, r}];
}

// A drawable object with its fields in reach and its family answers set.
class Probe : public K2ObjChild {
  public:
    using K2ObjChild::boneAngles;
    using K2ObjChild::boneCount;
    using K2ObjChild::frame;
    using K2ObjChild::frameCount;
    using K2ObjChild::frameStep;
    using K2ObjChild::highlight;
    using K2ObjChild::inMap;
    using K2ObjChild::instanceIndex;
    using K2ObjChild::key;
    using K2ObjChild::refCount;
    using K2ObjChild::shape;
    using K2ObjChild::texture;
    using K2ObjChild::x;
    using K2ObjChild::y;
    using K2ObjChild::z;
    // Counts stack objects too, so a test of deferred deletion has to compare the count before its
    // own local probes go out of scope.
    ~Probe() override { ++deleted; }
    i32 IsUnit() override { return unit; }
    i32 IsGroundUnit() override { return ground; }
    i32 IsInPathMap() override { return inPathMap; }
    i32 IsRiding() override { return riding; }
    i32 GetCarrierIndex() override { return carrier; }
    // Part 1 is the single visible part, which makes DrawAt hide and restore group 0 in the part
    // test.
    i32 IsPartVisible(i32 part) override { return part == 1; }
    void SetId(u16 v) { id = v; }

    i32 unit = 0;
    i32 ground = 0;
    i32 inPathMap = 0;
    i32 riding = 0;
    i32 carrier = -1;
    static inline int deleted = 0;
};

// A carrier whose ride point is fixed.
class Carrier : public standin::Registered {
  public:
    Carrier() { Register(1500); }
    ~Carrier() override { Unregister(); }
    void GetRidePoint2(i16* out) override {
        out[0] = 300;
        out[1] = 400;
        out[2] = 50;
    }
};

class ObjChildEnv : public ::testing::Test {
  protected:
    void SetUp() override {
        standin::Reset();
        // Throwing leaves the reporting function at once, so statements after the fatal report do
        // not run. Tests use this to show what had changed by then.
        System_Error_Msg_Hook = [](i32 c) { throw Fatal{c}; };
        g_cells.clear();
        // Cells are 64 units wide and high, so this grid covers x 0 to 255 and y 0 to 191.
        Map_Object_Grid = {4, 3, Grid_Insert, Grid_Remove};
        Probe::deleted = 0;
        ShadingSwitch = 1;
    }
    // The hook and the grid are globals; clearing them keeps the throwing hook and the test cells
    // from reaching later tests.
    void TearDown() override {
        Map_Object_Grid = {};
        System_Error_Msg_Hook = nullptr;
    }
};

}  // namespace objchild_test
