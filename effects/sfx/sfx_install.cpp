/*
 * Connects the effect code to the other parts of the game by storing its functions in their hook
 * tables, job registry and starter table; no effect is started here. Where a hook's signature
 * differs from the function behind it, a small adapter in the unnamed namespace converts the
 * arguments or the result.
 */
#include "effects/sfx/sfx_install.h"

#include "core/object/k2object.h"
#include "core/save/save_hooks.h"
#include "core/sched/job_registry.h"
#include "core/shell/shell_hooks.h"
#include "effects/sfx/effect_task_check.h"
#include "effects/sfx/sfx.h"
#include "effects/sfx/sfx_cntrl.h"
#include "effects/sfx/sfx_rows.h"
#include "effects/sfx/sfx_starters.h"
#include "effects/sfx/sfx_table.h"
#include "units/unit/unit_place_hooks.h"
#include "world/map/impact_hooks.h"
#include "world/registry/sdi_registry.h"

namespace {

// Shell hooks pass an i32 and expect a status, while F takes and returns nothing; the result is 1
// whenever F comes back.
template <void (*F)()>
i32 Shell_Step(i32) {
    F();
    return 1;
}

// The cast is unchecked, so the caller must pass a pointer that was an SFX*.
i32 Index_Of(void* instance) {
    return static_cast<SFX*>(instance)->slot;
}

void* Instance_At(i32 index) {
    return SFX_At(index);
}

// The impact and registry hooks pass x and y apart; Create_SFX_At wants them packed into one
// position.
void Create_At(const SFXDef* list, i32 x, i32 y, i32 z) {
    Create_SFX_At(list, Pack_XY(x, y), z);
}

// The 1 asks for a registered controller, which also makes its Start take a reference on the
// owner.
i32 Start_Texture_Row(SFXStartInfo info) {
    return StartSFXTextureAnim(info, 1);
}

}  // namespace

void Install_SFX_Effects() {
    Shell_Hooks.StartSFXTable = Shell_Step<StartSFXTable>;
    Shell_Hooks.FreeSFXTable = Shell_Step<FreeSFXTable>;
    Shell_Hooks.ResetSFXTable = Shell_Step<ResetSFXTable>;
    Shell_Hooks.FlushSFXTable = Shell_Step<FlushSFXTable>;
    Save_Game_Hooks.SLSFXTable = SLSFXTable;
    Screen_Effect_Refs.IndexOf = Index_Of;
    Screen_Effect_Refs.At = Instance_At;
    Register_Job(SFX_JOB_ID, SFXJob);
    Add_Ring_Load_Check(Check_Effect_Tasks);
    Register_Job(SFX_TEXTURE_ANIM_JOB_ID, SFXTextureAnimJob);
    Register_Job(SFX_KEY_ANIM_JOB_ID, SFXKeyAnimJob);
    K2Object_Factories.MakeSFXCntrl = MakeSFXCntrl;
    Register_SFX_Starter(SFX_TEXTURE_ANIM, Start_Texture_Row);
    Register_SFX_Starter(SFX_KEY_ANIM, StartSFXKeyAnim);
    Install_SFX_Rows();
    Unit_Place_Hooks.createSFX = Create_SFX;
    Unit_Place_Hooks.createSFXTimed = Create_SFX_Timed;
    Unit_Place_Hooks.createSFXAt = Create_SFX_At;
    Impact_Hooks.createSFXAt = Create_At;
    Impact_Hooks.createSFXAtTimed = Create_SFX_AtTimed;
    SDI_Hooks.createSFXAt = Create_At;
}
