// The owner object of the screen effect tests and the effects' fuzz target:
// it records what effects do to it, and the tests set its life, its status
// masks and its shapes' cycles. It saves as a unit.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/save/save_load_manager.h"

namespace sfx_test {

inline std::vector<std::string> Log;

inline void Note(const char* format, auto... args) {
    if constexpr (sizeof...(args) == 0) {
        Log.push_back(format);
    } else {
        char text[160];
        std::snprintf(text, sizeof text, format, args...);
        Log.push_back(text);
    }
}

class Owner final : public K2ObjChild {
  public:
    // The loader's empty owner: its fields come from the stream.
    Owner() = default;
    Owner(i32 px, i32 py, i32 pz) {
        x = static_cast<i16>(px);
        y = static_cast<i16>(py);
        z = static_cast<i16>(pz);
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    ~Owner() override {
        if (instanceIndex != -1) RemoveFromInstTbl(instanceIndex);
    }
    i32 TestEffect(i32 m1, i32 m2) override { return (mask1 & m1) | (mask2 & m2); }
    void SetDrawModeB(u8 v) override { Note("drawModeB %d", v); }
    void SetLightColor(float r, float g, float b) override {
        Note("light %g %g %g", r, g, b);
        K2ObjChild::SetLightColor(r, g, b);
    }
    i32 SetTextureShape(i32 d, i32 r, i32 i, i32 f) override {
        Note("texture %d %d %d %d", d, r, i, f);
        texture.definition = static_cast<i16>(d);
        hasTexture = true;
        return 1;
    }
    i32 StepTextureShape() override { return Step("texture"); }
    i32 ClearTextureShape() override {
        Note("clear texture");
        hasTexture = false;
        return 1;
    }
    i32 HasTextureShape() override { return hasTexture; }
    i32 SetKeyShape(i32 d, i32 r, i32 i, i32 f) override {
        Note("key %d %d %d %d", d, r, i, f);
        key.definition = static_cast<i16>(d);
        hasKey = true;
        return 1;
    }
    i32 StepKeyShape() override { return Step("key"); }
    i32 ClearKeyShape() override {
        Note("clear key");
        hasKey = false;
        return 1;
    }
    i32 HasKeyShape() override { return hasKey; }
    void OnPlaced() override { ++placed; }
    // Saved as a unit, so that the loader builds it again.
    i32 GetMajorType() override { return MAJOR_UNIT; }
    i32 SL(SaveLoadManager* s) override {
        return K2ObjChild::SL(s) && s->SL4(&mask1) && s->SL4(&mask2) && s->SL4(&steps);
    }
    // The object as the dying code leaves it: dead, off the books.
    void Die() { lifeState = 1; }

    u32 mask1 = 0;
    u32 mask2 = 0;
    i32 cycle = 3;  // steps of one shape cycle
    i32 steps = 0;
    i32 placed = 0;
    bool hasKey = false;
    bool hasTexture = false;

  private:
    // A cycle completes (0) every `cycle` steps, as a shape's frames wrap.
    i32 Step(const char* what) {
        Note("step %s", what);
        return ++steps % cycle == 0 ? 0 : 1;
    }
};

}  // namespace sfx_test
