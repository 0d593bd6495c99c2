/*
 * Connects the light, fade and flicker effects to the job registry, the save, frame and shell
 * hooks and the row starters, and builds the empty objects that a load fills.
 * Install_Light_Effects has to run before any of those tables is used for these effects. The state
 * digest goes through the same save routines as a saved game, so a field added to them enters the
 * digest too.
 */
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/save/save_hooks.h"
#include "core/save/save_load_manager.h"
#include "core/save/state_hash.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_hooks.h"
#include "effects/light/sfx_light_effects.h"
#include "effects/sfx/sfx_starters.h"
#include "effects/shapes/scene_light.h"
#include "engine/base/game_services.h"

namespace {
bool Is_Light_Effect(i32 majorType) {
    // Relies on the four kinds being consecutive, 6 to 9; a kind placed between them would be
    // digested as well.
    return majorType >= MAJOR_SFXLIGHT && majorType <= MAJOR_SFXFLICKER;
}

// Rows of kind 8 flicker with the register flag, structures not allowed and
// the light colour.
i32 Start_Row_Flicker(SFXStartInfo info) {
    return StartSFXFlicker(info, 1, 0, 1);
}

i32 Reset_Lights(i32 loading) {
    ResetLights(loading);
    // Has to follow ResetLights, which replaces the scene lights: fades applied earlier would tint
    // lights about to be deleted.
    if (loading) Reapply_Scene_Fades();
    return 1;
}
}  // namespace

K2Object* MakeSFX(u16 id, i32 kind) {
    switch (kind) {
        case MAJOR_SFXLIGHT:
            return new SFXLight();
        case MAJOR_SFXFADEIN:
            return new SFXFadeIn();
        case MAJOR_SFXFADEOUT:
            return new SFXFadeOut();
        case MAJOR_SFXFLICKER:
            return new SFXFlicker();
        default:
            Report_System_Error(2738493, "MakeSFX ERROR[%d][%d]", id, kind);
    }
}

void Install_Light_Effects() {
    Register_Job(JOB_SFX_LIGHT, SFXLight::Job);
    Register_Job(JOB_SFX_FADE_IN, SFXFadeIn::Job);
    Register_Job(JOB_SFX_FADE_OUT, SFXFadeOut::Job);
    Register_Job(JOB_SFX_FLICKER, SFXFlicker::Job);
    K2Object_Factories.MakeSFX = MakeSFX;
    Save_Game_Hooks.SLLightTable = SLLightTable;
    // SLLightTable can compare the count only with the flags; whether a running light holds each
    // used entry can be told only with the objects loaded.
    Add_Ring_Load_Check(Check_Light_Holders);
    Shell_Hooks.ResetLights = Reset_Lights;
    Frame_Light_Hooks.add = Light_Table_Add_Frame;
    Frame_Light_Hooks.remove = Light_Table_Remove_Frame;
    Register_SFX_Starter(SFX_LIGHT, StartSFXLight);
    Register_SFX_Starter(SFX_FADE_IN, StartSFXFadeIn);
    Register_SFX_Starter(SFX_FADE_OUT, StartSFXFadeOut);
    // A row starter passes just the start record, so the wrapper supplies the flicker's other
    // three arguments.
    Register_SFX_Starter(SFX_FLICKER, Start_Row_Flicker);
}

void Hash_Light_Effects(StateHash& h) {
    SaveLoadManager digest;
    digest.Open4Digest(&h);
    SLLightTable(&digest);
    if (!InstTbl) return;
    for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1)) {
        K2Object* o = InstTbl[i];
        if (!o || !Is_Light_Effect(o->GetMajorType())) continue;
        // The slot number goes in before the fields, so equal effects in different slots give
        // different input to the digest.
        h.Add(i);
        o->DoSL(&digest);
    }
}
