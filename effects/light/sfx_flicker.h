// A flicker: flashes its owner in the row's colour, on for one period and
// back to white for the next, for Time:Value flashes or, under
// SFX_LOOP_STATE, while the owner keeps the row's status effects. The
// period is the row's Intensity:S ticks.
#pragma once

#include "effects/light/sfx_object.h"

constexpr u16 SFX_FLICKER_ID = 27002;
constexpr i32 JOB_SFX_FLICKER = 3203;

class SFXFlicker : public SFXObjectBase {
  public:
    // The loader's empty flicker; a saved one is registered.
    SFXFlicker();
    SFXFlicker(const SFXStartInfo& start, bool registered);

    i32 DoSL(SaveLoadManager* s) override;
    i32 Process() override;
    i32 SL(SaveLoadManager* s) override;
    i32 GetMajorType() override { return MAJOR_SFXFLICKER; }

    // A registered flicker takes an owner reference; one outside the
    // instance table takes none.
    i32 Start();
    static i32 Job(Task* task);

    i32 Count() const { return count; }
    u8 Phase() const { return phase; }

  private:
    void Set_Owner_Colour(float r, float g, float b);

    i32 count = 0;
    u8 phase = 0;
    float flash[3] = {0.0f, 0.0f, 0.0f};
    float ownerColour[3] = {0.0f, 0.0f, 0.0f};
    u8 registered = 0;
};

// 1 when started or skipped by its rules (no owner, a structure where
// structures are not allowed, an owner that may not show the effect); 0
// when the start failed. The colour mode is always 1, the light colour.
i32 StartSFXFlicker(SFXStartInfo info, i32 registerFlag, i32 structuresAllowed, i32 colourMode);
