// The image effects' place in the job table, the loader's factory and the
// state hash.
#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "core/save/state_hash.h"
#include "core/sched/job_registry.h"
#include "effects/batch/batch_fximg.h"
#include "effects/blur/motion_blur.h"
#include "effects/fximg/fximg.h"
#include "effects/marker/marker_fximg.h"
#include "effects/sfx/sfx_starters.h"
#include "effects/smoke/smoke_img.h"
#include "effects/wreck/shadow_fximg.h"
#include "engine/base/game_services.h"

// Ties the image effects into the scheduler, the loader and the state hash. The factory turns a
// saved major type into an empty object of the matching class, whose state a load then reads
// through DoSL; the id serves only the error report. Install_FXImg publishes the factory and the
// job functions, so it has to run before a load or a task needs them. Hash_FXImg walks the live
// instances of the same six kinds.
K2Object* MakeFXImg(u16 id, i32 majorType) {
    switch (majorType) {
        case MAJOR_FXIMG:
            return new FXImg();
        case MAJOR_SMOKEIMG:
            return new SmokeImg(0);
        case MAJOR_MOTIONBLUR:
            return new MotionBlur();
        case MAJOR_SHADOWFXIMG:
            return new ShadowFXImg();
        case MAJOR_MARKERFXIMG:
            return new MarkerFXImg();
        case MAJOR_BATCHFXIMG:
            return new BatchFXImg();
        default:
            Report_System_Error(89123, "MakeFXImg ERROR[%d][%d]", id, majorType);
    }
}

void Install_FXImg() {
    Register_Job(JOB_FXIMG, FXImg::Job);
    Register_Job(JOB_FXIMG_ATTACHED, FXImg::Attached_Job);
    Register_Job(JOB_FXIMG_OVERLAY, FXImg::Overlay_Job);
    Register_Job(JOB_FXIMG_COUNTDOWN, FXImg::Countdown_Job);
    Register_Job(JOB_FXIMG_LOOP, FXImg::Loop_Job);
    Register_Job(JOB_FXIMG_DRIFT, FXImg::Drift_Job);
    Register_Job(JOB_FXIMG_SFX, FXImg::SFX_Job);
    Register_Job(JOB_FXIMG_LOCAL, FXImg::Local_Job);
    K2Object_Factories.MakeFXImg = MakeFXImg;
    Register_SFX_Starter(SFX_ANIMATION, Start_Animation_Row);
    Install_Smoke();
    Install_Motion_Blur();
    Install_Wreck();
    Install_Markers();
    Install_Batch();
    Install_FXImg_Unit_Hooks();
}

// Runs the save routine DoSL on a digest, so a field added to the save enters the hash as well,
// and the order of the fields matters to both.
void Hash_FXImg(StateHash& h) {
    if (!InstTbl) return;
    SaveLoadManager digest;
    digest.Open4Digest(&h);
    for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1)) {
        K2Object* o = InstTbl[i];
        if (!o) continue;
        const i32 major = o->GetMajorType();
        // These are the kinds MakeFXImg can build; a new kind has to be added in both places.
        if (major != MAJOR_FXIMG && major != MAJOR_SMOKEIMG && major != MAJOR_MOTIONBLUR &&
            major != MAJOR_SHADOWFXIMG && major != MAJOR_MARKERFXIMG && major != MAJOR_BATCHFXIMG)
            continue;
        // The slot index goes in ahead of the state, tying each effect's state to its place in the
        // table.
        h.Add(i);
        o->DoSL(&digest);
    }
}
