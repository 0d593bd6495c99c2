// A light effect: a light sprite on the map (variety SFX_LIGHT_MAP) or a
// point light of the light table (any other variety) that grows, shrinks
// and changes colour every step, following its owner for owner class
// SFX_OWNER_THIS.
#pragma once

#include "effects/light/sfx_object.h"

class Motion;

constexpr u16 SFX_LIGHT_ID = 24000;
constexpr i32 JOB_SFX_LIGHT = 3200;

// 1 while an effect draws itself; the shapes' drawing reads it.
extern i32 Effect_Drawing;

class SFXLight : public SFXObjectBase {
  public:
    // The loader's empty light.
    SFXLight();
    explicit SFXLight(const SFXStartInfo& start);

    i32 DoSL(SaveLoadManager* s) override;
    i32 Draw(u32 clipUL, u32 clipLR, u32 view) override;
    ObjectDef* GetDefinition() override { return definition; }
    void SetDefinition(ObjectDef* d) override { definition = d; }
    i32 Process() override;
    i32 SL(SaveLoadManager* s) override;
    i32 GetMajorType() override { return MAJOR_SFXLIGHT; }

    // Schedules, takes the owner and its light; 0 with nothing taken when a
    // point light finds the table full or the scheduler refuses.
    i32 Start();
    static i32 Job(Task* task);

    float Red() const { return red; }
    float Green() const { return green; }
    float Blue() const { return blue; }
    float Intensity() const { return intensity; }
    i32 Radius() const { return radius; }
    i32 LightIndex() const { return lightIndex; }

  private:
    bool Shaped() const { return Row().Class_Vt == SFX_LIGHT_MAP; }
    // The shape of the row's light definition, fatal with the caller's texts.
    void Take_Shape(bool loading);
    void Rescale();
    // Colour, intensity, position and range into the table entry.
    void Write_Entry();
    // Leaves the map and becomes dead before its last reference goes.
    void On_Finish() override { Destroy(); }

    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float intensity = 0.0f;
    i32 lx = 0;
    i32 ly = 0;
    i32 lz = 0;
    i32 radius = 0;
    ObjectDef* definition = nullptr;
    Motion* motion = nullptr;
    i32 lightIndex = -1;
    i32 flagA = 1;
    i32 flagB = 1;
    i32 elapsed = 0;
};

i32 StartSFXLight(SFXStartInfo info);
// After a load: 0 unless every light table entry in use is held by exactly
// one running point light.
i32 Check_Light_Holders();
