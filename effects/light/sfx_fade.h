// Scene fades: tint the three scene lights (owner class 0), one of them
// (2, 3, 4) or the owner's colour scale (1) towards a colour and back. A
// fade-out holds its end colour 70 steps and then starts the fade-in of
// effect code 29; fade-outs and fade-ins strictly alternate, one pair at a
// time.
#pragma once

#include "effects/light/sfx_object.h"

constexpr u16 SFX_FADE_IN_ID = 27000;
constexpr u16 SFX_FADE_OUT_ID = 27001;
constexpr i32 JOB_SFX_FADE_IN = 3201;
constexpr i32 JOB_SFX_FADE_OUT = 3202;
constexpr i32 FADE_HOLD_STEPS = 70;
constexpr i32 FADE_IN_EFFECT_CODE = 29;

class SFXFade : public SFXObjectBase {
  public:
    i32 DoSL(SaveLoadManager* s) override;
    // The colour and intensity onto the target the owner class names.
    void Apply();

    float Red() const { return red; }
    float Green() const { return green; }
    float Blue() const { return blue; }
    float Intensity() const { return intensity; }
    i32 Hold() const { return hold; }

  protected:
    SFXFade(u16 definitionId, bool registered) : SFXObjectBase(definitionId, registered) {}
    // An owner-class-1 fade without an owner is fatal with the class's text.
    void Take_Start(const SFXStartInfo& start, const char* noOwnerText);
    // Schedules, applies the start colour, takes the owner.
    i32 Start_Fade(JobFn job);
    // One step: the elapsed ticks, and any change of colour or intensity
    // applied.
    void Step_Colour();
    bool Duration_Over();
    // The six words from the period on, in the class's field order.
    virtual i32 SL_Words(SaveLoadManager* s) = 0;

    i32 hold = 0;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float intensity = 0.0f;
    i32 elapsed = 0;
};

class SFXFadeIn : public SFXFade {
  public:
    SFXFadeIn() : SFXFade(SFX_FADE_IN_ID, false) {}
    explicit SFXFadeIn(const SFXStartInfo& start);
    i32 Process() override;
    i32 SL(SaveLoadManager* s) override;
    i32 GetMajorType() override { return MAJOR_SFXFADEIN; }
    i32 Start();
    static i32 Job(Task* task);

  private:
    i32 SL_Words(SaveLoadManager* s) override;
    // The next fade-out may start once the fade-in is over.
    void On_Finish() override;
};

class SFXFadeOut : public SFXFade {
  public:
    SFXFadeOut() : SFXFade(SFX_FADE_OUT_ID, false) {}
    explicit SFXFadeOut(const SFXStartInfo& start);
    i32 Process() override;
    i32 SL(SaveLoadManager* s) override;
    i32 GetMajorType() override { return MAJOR_SFXFADEOUT; }
    i32 Start();
    static i32 Job(Task* task);

  private:
    i32 SL_Words(SaveLoadManager* s) override;
    void Start_Fade_In();
};

// The scene lights a battle start makes after a load are white: every
// running scene fade puts its colour back on them.
void Reapply_Scene_Fades();

// 1 started; 0 refused by the pairing (no object made) or not scheduled.
i32 StartSFXFadeIn(SFXStartInfo info);
i32 StartSFXFadeOut(SFXStartInfo info);
