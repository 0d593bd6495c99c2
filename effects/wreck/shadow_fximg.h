// The falling wreck of a unit killed by an area impact: an image effect that
// plays the death animation, drops and tumbles the dead body with its shadow
// under it, raises a landing effect and breaks the model apart.
#pragma once

#include "effects/fximg/fximg.h"

class ShadowFXImg : public FXImg {
  public:
    // The loader's empty object: no shadow.
    ShadowFXImg() = default;
    // The unit's shadow kind and the unit; with a unit, a shadow of it rides
    // along. No reference is taken here.
    ShadowFXImg(u16 shadowId, K2Object* unit);
    ~ShadowFXImg() override;

    i32 DoSL(SaveLoadManager* s) override;
    i32 Process() override;
    i32 Destroy() override;
    i32 SetPosition(u32 xy, i32 newZ) override;
    K2Object* GetShadow() override { return shadow; }
    i32 GetMajorType() override { return MAJOR_SHADOWFXIMG; }
    void SetProbeDistance(i32 d) override { probeDistance = static_cast<u16>(d); }
    // The break-up goes on stepping the frame past the death animation.
    i32 FramesPastCount() const override;
    void SetTeamColour(i32 c) { teamColour = c; }

    // 0 when its task could not be scheduled (nothing is placed), else 1.
    i32 StartWreck(u32 xy, i32 atZ, i32 actionRow, u8 mode, u8 minorRow, u8 play, i32 param);

    float ShadowScale() const { return shadowScale; }
    u8 Mirror() const { return mirror; }
    u8 DrawMode() const { return drawMode; }
    i32 Parameter() const { return parameter; }

  private:
    // The break-up once the wreck is down.
    i32 Landed();

    u16 probeDistance = 1;
    i16 fallStep = 3;
    K2Object* shadow = nullptr;
    float shadowScale = 1.0f;
    float wreckPitch = 0.0f;
    float wreckRoll = 0.0f;
};

// The area impact's falling body of a dead unit, at its place with the
// action (1 or 4).
void Start_Falling_Body(K2Object* unit, i32 action);
void Install_Wreck();
