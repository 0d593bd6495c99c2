// The drawable, animated base of every game object that shows a shape:
// orientation, scale, frame animation, key and texture shapes, bone angles,
// its screen rectangle and draw tile, reference counting and render state.
// Shapes belong to their motion tables; the object only refers to them.
#pragma once

#include "core/object/k2object.h"

constexpr u8 K2OBJCHILD_CHECK_FIRST = 127;
constexpr u8 K2OBJCHILD_CHECK_LAST = 103;
constexpr i32 K2OBJCHILD_MAX_BONES = 3;

class K2ObjChild : public K2Object {
  public:
    K2ObjChild();
    ~K2ObjChild() override;

    void UpdateDrawRect() override;
    i32 DoSL(SaveLoadManager* s) override;
    i32 AddRef(i32 uniqNum, u32 info) override;
    i32 Release(i32 uniqNum, u32 info) override;
    i32 Draw(u32 clipUL, u32 clipLR, u32 view) override;
    i32 DrawSimple() override;
    i32 DrawAt(u32 clipUL, u32 clipLR, u32 view, const i16* point) override;
    i32 GetFrameCount() override { return frameCount; }
    i32 GetFrame() override { return frame; }
    i32 HasKeyShape() override { return key.shape != nullptr; }
    i32 SetMotion(Shape* s) override;
    i32 SetMotionReverse(Shape* s) override;
    i32 GetBoneCount() override { return boneCount; }
    float GetBoneAngle(i32 i) override;
    i32 SetBoneAngle(i32 i, float angle) override;
    i32 AddBoneAngle(i32 i, float angle) override;
    i32 GetShapeWidth() override;
    i32 GetShapeHeight() override;
    void SetHeading(float a) override { heading = a; }
    void SetPitch(float a) override { pitch = a; }
    void SetRoll(float a) override { roll = a; }
    i32 SetScale(float sx, float sy) override;
    i32 SetScale2(float sx, float sy) override { return SetScale(sx, sy); }
    float GetHeading() override { return heading; }
    float GetPitch() override { return pitch; }
    float GetRoll() override { return roll; }
    float GetScaleX() override { return scaleX; }
    float GetScaleY() override { return scaleY; }
    i32 StepFrame() override;
    i32 SetFrame(i32 n) override;
    void PlayForward() override { frameStep = 1; }
    void PlayBackward() override;
    void SetFlagC() override { flagC = 1; }
    i32 GetFlagC() override { return flagC; }
    i32 Destroy() override;
    i32 RemoveIfInserted() override;
    u32* GetDrawUL(u32* out) override;
    u32* GetDrawLR(u32* out) override;
    u32* CalcDrawUL(u32* out) override;
    u32* CalcDrawLR(u32* out) override;
    i32 Insert2Map() override;
    i32 RemoveFromMap() override;
    i32 SetPosition(u32 xy, i32 newZ) override;
    i32 WriteMapRecord(FileHandle file) override;
    i32 ReadMapRecord(FileHandle file) override;
    i32 InstanceIndex() override { return instanceIndex; }
    // A load that fails leaves each object it made holding the slot it was
    // made in, whatever its block got to, so the game's end can empty the
    // table as after a load that worked.
    void Keep_Slot(i32 index) { instanceIndex = static_cast<i16>(index); }
    i32 GetLifeState() override { return lifeState; }
    void SetLifeState(i32 v) override { lifeState = v; }
    void RefreshDrawArea(i32) override {}
    i32 ShapeQueryA() override;
    i32 ShapeTest(i32 a, i32* b, i32* c, i32* d) override;
    i32 FindShapePoint(i32 a, i32* ox, i32* oy, i32* oz) override;
    i32 BlurShape(void* a, i32 b, i32* c) override;
    i32 ShapeQueryB(i32* a, i32* b) override;
    i32 ShapeQueryC(i32* a, i32* b) override;
    void SetMark() override { mark = 1; }
    void ClearMark() override { mark = 0; }
    i32 GetMark() override { return mark; }
    i32 GetRefCount() override { return refCount; }
    i32 UpdateTileLink() override;
    void SetLightColor(float r, float g, float b) override;
    void SetTint(i32 r, i32 g, i32 b) override;
    void GetTint(i32* r, i32* g, i32* b) override;
    void GetLightColor(float* r, float* g, float* b) override;
    void SetRenderOption3(u8 v) override { renderOption3 = v; }
    void SetRenderOption1(u8 v) override { renderOption1 = v; }
    void SetRenderOption2(u8 v) override { renderOption2 = v; }
    void SetRenderOption5(u8 v) override { renderOption5 = v; }
    u8 GetRenderOption5() override { return renderOption5; }
    void SetColorScaleOn(u8 v) override { colorScaleOn = v; }
    void SetColorScale(float a, float b, float c, float d) override;
    void GetColorScale(float* a, float* b, float* c, float* d) override;
    i32 SetKeyShape(i32 definition, i32 row, i32 index, i32 shapeFrame) override;
    i32 SetTextureShape(i32 definition, i32 row, i32 index, i32 shapeFrame) override;
    i32 ClearKeyShape() override;
    i32 ClearTextureShape() override;
    i32 HasTextureShape() override { return texture.shape != nullptr; }
    i32 StepKeyShape() override;
    i32 StepTextureShape() override;
    void SetDrawModeA(u8 v) override { drawModeA = v; }
    void SetDrawModeB(u8 v) override { drawModeB = v; }
    i32 IsInserted() override { return inMap; }
    i32 SL(SaveLoadManager* s) override;
    i32 GetMajorType() override { return MAJOR_OBJCHILD; }
    i32 SetDrawValue(i32 v) override;
    i32 GetDrawValue() override { return drawValue; }
    i32 IsDrawable() override { return 1; }

    // Added after the shared operations.
    virtual void SetHighlight(u8 on) { highlight = on; }

  protected:
    // A heading squashed for the 2:1 view of the map.
    static float View_Heading(float h);

    // A key or texture shape: the shape, its frame and where it came from.
    struct ExtraShape {
        Shape* shape;
        i16 frame;
        i16 definition;
        u8 row;
        u8 index;
    };

    // Hands the render switches and colour scale to the shape, and the light
    // colour: white while highlighted, else the tint unless it is all 255.
    void Set_Render_State();
    // Sets the bones, rotation, scale and frame; z and the key shape when asked.
    void Pose(bool withZ, bool withKey);
    void Set_Bones();
    void Attach_Key();
    // The carrier's ride point of a riding object; fatal when it is gone.
    void Ride_Point(i16* out);
    // The first frame of the posed shape whose point a is not at the
    // origin writes the outputs; the last query's answer.
    i32 Find_Frame_Point(i32 a, i32* ox, i32* oy, i32* oz);
    i32 Set_Extra_Shape(ExtraShape& e, i32 definition, i32 row, i32 index, i32 shapeFrame);
    static void Clear_Extra_Shape(ExtraShape& e);
    static i32 Step_Extra_Shape(ExtraShape& e);
    i32 Compute_Box(u32* ul, u32* lr);
    i32 SL_Fields(SaveLoadManager* s);
    i32 Digest_Fields(SaveLoadManager* s);

    float heading = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    u8 mark = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    i16 frame = 0;
    i16 frameCount = 0;
    i16 frameStep = 1;
    ExtraShape key{nullptr, 0, 0, 1, 1};
    ExtraShape texture{nullptr, 0, 0, 1, 1};
    u8 drawModeA = 0;
    u8 drawModeB = 0;
    u8 flagC = 0;
    i8 boneCount = 0;
    float boneAngles[K2OBJCHILD_MAX_BONES] = {0.0f, 0.0f, 0.0f};
    u32 drawTile = 0xFFFFFFFFu;
    u32 drawTile2 = 0xFFFFFFFFu;
    u32 drawUL = 0;
    u32 drawLR = 0;
    i16 instanceIndex = -1;
    u8 inMap = 0;
    i32 refCount = 1;
    i32 extraWord = 1;
    i32 lifeState = 0;
    u8 renderOption4 = 0;
    u8 renderOption1 = 0;
    u8 renderOption2 = 0;
    u8 renderOption3 = 0;
    u8 colorScaleOn = 0;
    u8 renderOption5 = 0;
    float lightColor[3] = {255.0f, 255.0f, 255.0f};
    u8 tint[3] = {255, 255, 255};
    float colorScaleFactor = 1.0f;
    float colorScale[3] = {1.0f, 1.0f, 1.0f};
    Shape* shape = nullptr;
    i32 drawValue = 0;
    u8 highlight = 0;
};
