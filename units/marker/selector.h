// The selection marker of a unit: a small game object drawn over its owner,
// showing the marker picture and, under it, the owner's hit-point and
// magic-point bars. Its kind and pictures come from the owner's definition
// and the motion table of that kind: action 1 the marker, 2 the hit-point
// bar, 3 the magic-point bar. The owner creates, places, moves, saves and
// deletes it; the battle view draws it from the draw tiles.
#pragma once

#include "core/object/k2object.h"

class Selector : public virtual K2Object {
  public:
    // The owner's selector kind; a kind without a definition is fatal. No
    // reference is taken on the owner.
    explicit Selector(K2Object* owner);
    ~Selector() override = default;

    void UpdateDrawRect() override;
    i32 DoSL(SaveLoadManager* s) override;
    i32 Draw(u32 clipUL, u32 clipLR, u32 view) override;
    i32 DrawSimple() override { return 0; }
    ObjectDef* GetDefinition() override { return definition; }
    i32 GetFrameCount() override { return frameCount; }
    i32 GetFrame() override { return frame; }
    i32 SetAction(i32 action) override;
    i32 SetMotion(Shape* shape) override;
    Motion* GetMotionTable() override { return motion; }
    i32 StepFrame() override;
    i32 SetFrame(i32 n) override;
    i32 IsSelector() override { return 1; }
    i32 Place(u32 xy, i32 newZ) override;
    i32 Destroy() override;
    i32 RemoveIfInserted() override;
    u32* GetDrawUL(u32* out) override;
    u32* GetDrawLR(u32* out) override;
    u32* CalcDrawUL(u32* out) override;
    u32* CalcDrawLR(u32* out) override;
    i32 Insert2Map() override;
    i32 RemoveFromMap() override;
    i32 SetPosition(u32 xy, i32 newZ) override;
    void OnPlaced() override {}
    K2Object* GetOwner() override { return owner; }
    i32 UpdateTileLink() override;
    // After its owner, so it is drawn over it.
    i32 GetDrawY() override { return y + 2; }
    i32 IsInserted() override { return inMap; }
    i32 SL(SaveLoadManager* s) override;
    i32 SetDrawValue(i32 v) override {
        drawValue = v;
        return 1;
    }
    i32 GetDrawValue() override { return drawValue; }
    i32 IsDrawable() override { return 1; }

  private:
    // The motion of the kind and its three pictures; none without a motion.
    void Take_Shapes(bool withMarker);
    // The marker's box widened over the bars' boxes, placed at the position.
    void Compute_Rect();
    void Draw_Bar(Shape* bar, i32 value, i32 maximum, u32 clipUL, u32 clipLR, u32 view);

    ObjectDef* definition = nullptr;
    K2Object* owner = nullptr;
    Motion* motion = nullptr;
    Shape* hpBar = nullptr;
    Shape* mpBar = nullptr;
    i16 frame = 0;
    i16 frameCount = 0;
    i16 frameStep = 0;
    u32 drawTile = 0;
    u32 drawTile2 = 0;
    u8 inMap = 0;
    Shape* marker = nullptr;
    u32 drawUL = 0;
    u32 drawLR = 0;
    i32 lifeState = 0;
    i32 drawValue = 0;
};
