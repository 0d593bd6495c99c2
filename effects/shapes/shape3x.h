// Model shapes: a 3D model drawn in the sprite world, placed like a sprite by
// its origin and box, animated by a motion frame per shape frame, with named
// points (nodes) the game asks about.
#pragma once

#include <memory>
#include <vector>

#include "core/shape/shape.h"
#include "effects/shapes/model_data.h"

// The entries of one motion frame's point list name point nodes.
struct ShapePointList {
    i32 frame;
    std::vector<i32> entries;
};

class Shape3X final : public Shape {
  public:
    Shape3X() = default;
    ~Shape3X() override;
    Shape3X(const Shape3X&) = delete;
    Shape3X& operator=(const Shape3X&) = delete;

    // NAME with the default extension SHP; the file is closed afterwards.
    i32 Load(const char* name) override;
    // A SHAPE3X file from its start; 0 when it is broken or names a missing
    // model, motion or frame.
    i32 LoadFromFile(i32 file) override;
    const u8* GetFrameMap() override { return frameMap.empty() ? nullptr : frameMap.data(); }
    i32 GetFrameCount() const override { return reportedFrameCount; }
    void GetNegLowerRight(u32* out) const override { *out = negLowerRight; }
    void GetLowerRight(u32* out) const override { *out = lowerRight; }
    void* GetModelData() override { return modelData; }

    ModelData* modelData = nullptr;
    // A motion slot of the model (1..20) or a shared motion id; 0 none.
    i32 motion = 0;
    i32 reportedFrameCount = 0;
    u32 negLowerRight = 0, lowerRight = 0;
    // One optional point list per motion frame; as long as the frame count
    // when the lists were read.
    std::vector<std::unique_ptr<ShapePointList>> pointLists;
    Matrix34 keyMatrix{};
    i32 keyAttached = 0;
    i32 keyOffsetX = 0, keyOffsetY = 0;
    // Shape frame -> motion frame; empty without one.
    std::vector<u8> frameMap;
    i32 motionFrame = 0;

  private:
    bool Read(i32 file);
    void Release_Model_Data();
};

Shape* Make_Shape_3X();
