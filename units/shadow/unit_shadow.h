// The ground shadow of a unit or a tile: a game object of its own, listed in
// the draw tiles and drawn before its owner, that follows the owner at an
// offset from the owner's kind, height and size. Its picture comes from the
// motion table of its kind. An owner whose shadow follows its outline (a
// tile, or a unit off the ground) is drawn a second time, darkened, at the
// shadow's place instead.
#pragma once

#include "core/object/k2object.h"

class UnitShadow : public K2Object {
  public:
    // The kind is the owner's shadow kind, or the one given; a kind without a
    // definition is fatal. No reference is taken on the owner.
    explicit UnitShadow(K2Object* owner);
    UnitShadow(K2Object* owner, i32 kind);
    ~UnitShadow() override = default;

    void UpdateDrawRect() override;
    i32 DoSL(SaveLoadManager* s) override;
    i32 Draw(u32 clipUL, u32 clipLR, u32 view) override;
    ObjectDef* GetDefinition() override { return definition; }
    i32 GetFrameCount() override { return frameCount; }
    i32 GetFrame() override { return frame; }
    i32 SetAction(i32 a) override;
    i32 SetMotion(Shape* s) override;
    Motion* GetMotionTable() override { return motion; }
    void SetHeading(float a) override { heading = a; }
    void SetPitch(float a) override { pitch = a; }
    void SetRoll(float a) override { roll = a; }
    i32 SetScale(float sx, float sy) override;
    float GetHeading() override { return heading; }
    float GetPitch() override { return pitch; }
    float GetRoll() override { return roll; }
    float GetScaleX() override { return scaleX; }
    float GetScaleY() override { return scaleY; }
    i32 StepFrame() override;
    i32 SetFrame(i32 n) override;
    i32 GetBaseZ() override;
    i32 IsShadow() override { return 1; }
    i32 ShadowNeedsOffset() override;
    i32 GetShadowFlag() override { return shadowFlag; }
    i32 Place(u32 xy, i32 newZ) override;
    i32 Destroy() override;
    i32 RemoveIfInserted() override;
    u32* GetDrawUL(u32* out) override;
    u32* GetDrawLR(u32* out) override;
    u32* CalcDrawUL(u32* out) override;
    u32* CalcDrawLR(u32* out) override;
    i32 Insert2Map() override;
    i32 RemoveFromMap() override;
    i32 SetPosition(u32 ownerXY, i32 newZ) override;
    K2Object* GetOwner() override { return owner; }
    i32 UpdateTileLink() override;
    Shape* GetShadowShape() override { return shape; }
    i32 GetSlopeUnder() override;
    i32 IsInserted() override { return inMap; }
    i32 SL(SaveLoadManager* s) override;
    i32 SetDrawValue(i32 v) override {
        drawValue = v;
        return 1;
    }
    i32 GetDrawValue() override { return drawValue; }
    i32 IsDrawable() override { return 1; }

  private:
    void Take_Motion();
    // The rectangle of either kind of shadow; 0 when there is none.
    i32 Compute_Rect();

    ObjectDef* definition = nullptr;
    K2Object* owner = nullptr;
    Motion* motion = nullptr;
    i16 action = 1;
    float heading = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    i16 frame = 0;
    i16 frameCount = 0;
    i16 frameStep = 0;
    u32 drawTile = 0;
    u32 drawTile2 = 0;
    u8 inMap = 0;
    i16 keptA = 0;
    u8 keptB = 0;
    u8 keptC = 0;
    Shape* shape = nullptr;
    u32 drawUL = 0;
    u32 drawLR = 0;
    i32 lifeState = 0;
    i32 drawValue = 0;
    i32 shadowFlag = 0;
};
