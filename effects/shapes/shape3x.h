// Model shapes: a 3D model drawn in the sprite world, placed like a sprite by
// its origin and box, animated by a motion frame per shape frame, with named
// points (nodes) the game asks about.
#pragma once

#include <memory>
#include <vector>

#include "core/shape/shape.h"
#include "effects/shapes/model_data.h"
#include "render3d/math/light.h"
#include "render3d/math/mesh.h"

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

    float GetScale() const override { return drawScaleX * baseScaleX; }
    void SetScaleXY(float sx, float sy) override {
        drawScaleX = sx;
        drawScaleY = sy;
    }
    void SetScale(float s) override { SetScaleXY(s, s); }
    i32 GetBoneCount() override { return modelData->HookCount(); }
    // Kept in the model data: every shape of the model shows the last one.
    i32 SetOrientation(float heading, float pitch, float roll) override;
    i32 GetBox(float heading, float sx, float sy, u32* ul, u32* lr) override;
    i32 SetBoneAngle(i32 hook, float angle) override;
    void SetTint(u32 colour) override;
    i32 SetActiveFrameList(i32 list) override;
    i32 ShowFrameList(i32 list) override;
    i32 HideFrameList(i32 list) override;
    i32 GetLastFrameList() override { return modelData->lastFrameList; }
    // The key shape's motion key and held point apply to the next draw or
    // point query only.
    i32 AttachKeyShape(Shape* key) override;
    i32 DetachKeyShape() override;
    i32 SetFrame(i32 frame) override;
    i32 SetFrameIndex(i32 frame) override;
    i32 DrawAt(i32 x, i32 y) override;
    i32 DrawClippedAlpha(u32 clipUL, u32 clipLR, i32 alpha, i32 x, i32 y) override;
    i32 DrawSilhouette(u32 clipUL, u32 clipLR, i32 alpha, i32 x, i32 y) override;
    i32 DrawClippedMirrored(u32 clipUL, u32 clipLR, i32 x, i32 y) override {
        return DrawClipped(clipUL, clipLR, x, y);
    }
    i32 DrawClipped(u32 clipUL, u32 clipLR, i32 x, i32 y) override;
    i32 DrawWithTextureShape(u32 clipUL, u32 clipLR, i32 alpha, i32 x, i32 y,
                             Shape* texture) override;
    i32 GetNodeCount(i32 kind) override;
    i32 GetPointNodeCount() override { return modelData->nodeKindCounts[NODE_POINT]; }
    i32 GetFrameNodePoint(i32 index, i32* x, i32* y, i32* z) override;
    i32 GetFramePoint(i32 index, i32* x, i32* y, i32* z) override;
    i32 ProjectPointOffset(i32 point, u32 xy, i32 z, i32* ox, i32* oy, i32* oz) override;
    i32 GetHeldOffset(i32* x, i32* y) override;
    i32 GetBlurPoints(void* points, i32 max, i32* count) override;
    i32 GetBlurSpan(i32* a, i32* b) override;
    i32 GetBlurPointCount() override { return modelData->nodeKindCounts[NODE_BLUR]; }
    i32 GetPartPoint(i32 group, i32* x, i32* y, i32* z) override;
    i32 GetMergePoint(i32 index, i32* x, i32* y, i32* z) override {
        return GetNodePoint(NODE_MERGE, index, x, y, z);
    }
    i32 GetMergePointCount() override { return modelData->nodeKindCounts[NODE_MERGE]; }
    i32 GetRidePoint(i32 index, i32* x, i32* y, i32* z) override {
        return GetNodePoint(NODE_RIDEPOS, index, x, y, z);
    }
    i32 GetRidePointCount() override { return modelData->nodeKindCounts[NODE_RIDEPOS]; }
    // A hidden group shows again after the next draw.
    i32 HidePartGroup(i32 group) override;
    i32 ShowPartGroup(i32 group) override;
    i32 GetTextureFrameCount() override { return modelData->textureFrameCount; }
    i32 SetTextureFrame(i32 frame) override;
    // The motion of the shape's own slot; none for a shared motion.
    void* GetMotion() override;
    i32 NextNodeFrame(i32 frame) override;
    i32 AttachToNode(i32 kind, i32 index, Shape* shape) override;
    void DetachFromNode(i32 kind, i32 index) override;
    i32 GetNodeMatrix(i32 index, float* matrix3x4) override;
    i32 GetNodePoint(i32 kind, i32 index, i32* x, i32* y, i32* z) override;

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
    enum class Use { Query, Blur, Draw, Silhouette };
    bool Read(i32 file);
    void Release_Model_Data();
    // Poses the model for a draw or a point query of the object at (x, y);
    // Finish undoes what Prepare set up for the same use.
    void Prepare(Use use, i32 x, i32 y);
    void Finish(Use use);
    void Add_Lights(i32 x, i32 y);
    void Add_Shadows(i32 x, i32 y);
    float Depth(i32 y) const;
    ModelNode* Node(i32 kind, i32 index);
    ModelNode* Redirected(i32 number);
    // The node's frame chain from the node up to the root, then what an
    // attached shape holds at its first node before it.
    void Node_Matrix(const ModelNode& node, Matrix34* out);
    // Projects POINT in the node's space with the screen centre at the model
    // origin; the world and view matrices are kept.
    MeshVertex Project(const Matrix34& node, Vec3 point);
    i32 Node_Point(ModelNode* node, i32* x, i32* y, i32* z);
    const ShapePointList* Current_Point_List() const;

    Matrix34 savedView{};
    std::vector<Light3D*> madeLights;
};

Shape* Make_Shape_3X();
