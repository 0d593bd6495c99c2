// Loads arbitrary bytes as one saved image effect (its drawable part and its
// own fields), then, when it loaded running, runs each of the jobs' steps on
// it a few times and draws it. An odd first byte loads a smoke emitter
// instead and lets it puff a few times; a first byte of bit 1 (and not bit
// 0) a blur trail of the table's blur row, stepped and drawn; a first byte
// of both bits a falling wreck, stepped. A first byte with bit 2 loads a map
// marker, or with bit 3 too a particle batch of one of the table's batch
// rows; either is stepped, drawn and saved again. Each input loads, is
// refused (0), or stops with a fatal report, which the harness turns into a
// rejection.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/tables/sfx_tables.h"
#include "effects/batch/batch_fximg.h"
#include "effects/blur/motion_blur.h"
#include "effects/fximg/fximg.h"
#include "effects/marker/marker_fximg.h"
#include "effects/smoke/smoke_img.h"
#include "effects/wreck/shadow_fximg.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_save_block.h"
#include "tools/formats/def_row_writer.h"
#include "tools/formats/mot_writer.h"
#include "units/motion/motion_cache.h"

namespace {

constexpr u16 EFFECT_ID = 4104;

// The owner a saved effect may name: instance 0.
class Owner : public K2ObjChild {
  public:
    Owner() {
        id = 1557;
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    i32 TestEffect(i32 m1, i32) override { return m1 & 0x8000; }
    i32 GetResource2() override { return 70; }
};

// A loaded effect holds the index it was saved with: it leaves the table
// alone when it goes.
class Loaded : public FXImg {
  public:
    ~Loaded() override { instanceIndex = -1; }
    void Steps() {
        Process();
        Attached_Step();
        Overlay_Step();
        Countdown_Step();
        Drift_Step();
        StandardLoop();
        StepFromSFX();
        Draw(0, Pack_XY(639, 479), 0);
    }
};

class LoadedSmoke : public SmokeImg {
  public:
    LoadedSmoke() : SmokeImg(0) {}
    ~LoadedSmoke() override { instanceIndex = -1; }
};

class LoadedBlur : public MotionBlur {
  public:
    ~LoadedBlur() override { instanceIndex = -1; }
};

class LoadedWreck : public ShadowFXImg {
  public:
    ~LoadedWreck() override { instanceIndex = -1; }
};

class LoadedMarker : public MarkerFXImg {
  public:
    ~LoadedMarker() override { instanceIndex = -1; }
};

class LoadedBatch : public BatchFXImg {
  public:
    ~LoadedBatch() override { instanceIndex = -1; }
};

// The blur row a saved trail names: effect code 101, capacity 5; then the
// batch rows a saved batch names: a trailing rain (the seed's), a fountain
// of blur explosions, sunlight light explosions, a jet on the owner's blur
// points, smoke and flowers.
SFXDef Blur_Rows[2];
constexpr i32 BATCH_ROWS = 6;
SFXDef Batch_Rows[BATCH_ROWS][2];
SFXKeyedRow Blur_Codes[2 + BATCH_ROWS];

void Batch_Row(i32 k, u8 type, u8 variety) {
    SFXDef& r = Batch_Rows[k][0];
    r.Class_Tp = SFX_BATCH_ANIM;
    r.Class_Vt = variety;
    r.ID = EFFECT_ID;
    r.Time_LType = k % 2 ? SFX_LOOP_DIE : SFX_LOOP_TIME;
    r.Time_Value = 6;
    r.batchType = type;
    r.batchCount = 3;
    r.batchSpeed = 5;
    r.SizeY_S = 2;
    r.PosE_X = 80;
    r.randomSize = 40;
    r.randomFlag = static_cast<u8>(k);
    r.hotspotFlag = type == SFX_BATCH_TYPE_JET ? BATCH_ON_BLUR_POINTS : 0;
    Blur_Codes[1 + k] = {110 + k, {Batch_Rows[k], nullptr}};
}

// A loaded marker or batch runs a few ticks, draws, and saves again.
void Run_And_Save(FXImg* e, bool batch) {
    for (i32 k = 0; k < 3; ++k) {
        if (!e->Process() && batch) break;
        e->Draw(0, Pack_XY(639, 479), 0);
    }
    SaveLoadManager out;
    if (out.Open4Save("AGAIN") != 1 || !out.BeginBlock(5000)) std::abort();
    e->SL(&out);
    out.EndBlock();
    out.Close();
}

class FourFrames : public Shape {
  public:
    FourFrames() { frameCount = 4; }
};

// Successors a step started go, the owner stays.
void Clear_Started() {
    for (i32 i = 1; i < _gMaxInstances; ++i) delete InstTbl[i];
}

std::string g_dir;

bool Setup() {
    g_dir = fuzz::Make_Work_Dir("fximg");
    fuzz::InDir in(g_dir);
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    Start_Inst_Table();
    if (!Scheduler_Init(4000)) std::abort();
    AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
    Install_FXImg();
    Install_Motion_Hooks();
    LoadShape_Hook = [](const char*, i32) -> Shape* { return new FourFrames; };
    const DefRow row = Effect_Row(EFFECT_ID, "FOUR").i32_at(9, 1);
    if (!Create_Definition(EFFECT_ID, row.str().data(), static_cast<i32>(row.str().size())))
        std::abort();
    if (!MotWriter().action({"F4"}).action({"F4"}).build().save("FOUR.MOT")) std::abort();
    const DefRow blur = Effect_Row(MOTION_BLUR_ID, "BLUR").i32_at(9, 1);
    if (!Create_Definition(MOTION_BLUR_ID, blur.str().data(), static_cast<i32>(blur.str().size())))
        std::abort();
    if (!MotWriter().action({"F1"}).build().save("BLUR.MOT")) std::abort();
    Blur_Rows[0].Class_Tp = SFX_MOTION_BLUR;
    Blur_Rows[0].Intensity_S = 5;
    Blur_Codes[0] = {101, {Blur_Rows, nullptr}};
    Batch_Row(0, SFX_BATCH_TYPE_RAIN, SFX_TRAIL_BLUR);
    Batch_Row(1, SFX_BATCH_TYPE_FOUNTAIN, SFX_BATCH_BLUR_EXPLOSION);
    Batch_Row(2, SFX_BATCH_TYPE_SUNLIGHT, SFX_BATCH_LIGHT_EXPLOSION);
    Batch_Row(3, SFX_BATCH_TYPE_JET, SFX_BATCH_PARTICLE);
    Batch_Row(4, SFX_BATCH_TYPE_SMOKE, SFX_BATCH_PARTICLE);
    Batch_Row(5, SFX_BATCH_TYPE_FLOWER, SFX_BATCH_PARTICLE);
    const DefRow mark = Effect_Row(MARKER_VISIBLE_ID, "MARK").i32_at(9, 1);
    if (!Create_Definition(MARKER_VISIBLE_ID, mark.str().data(),
                           static_cast<i32>(mark.str().size())))
        std::abort();
    if (!MotWriter().action({"F4"}).build().save("MARK.MOT")) std::abort();
    SFX_Tables.keyed[10] = Blur_Codes;
    new Owner;
    fuzz::Reject_On_System_Error();
    fuzz::Reject_On_Fatal_Report();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    if (size == 0) return 0;
    fuzz::InDir in(g_dir);
    SaveLoadManager s;
    fuzz::Open_As_Block(&s, "FXIMG", 5000, data + 1, size - 1);
    if (data[0] & 4) {
        const bool batch = (data[0] & 8) != 0;
        FXImg* e = batch ? static_cast<FXImg*>(new LoadedBatch) : new LoadedMarker;
        try {
            if (e->SL(&s) && e->Running() != FXIMG_FINISHED) Run_And_Save(e, batch);
        } catch (const fuzz::Rejected&) {
        }
        if (e->IsInserted()) e->RemoveFromMap();
        delete e;
    } else if ((data[0] & 3) == 3) {
        auto* wreck = new LoadedWreck;
        try {
            if (wreck->SL(&s) && wreck->Running() != FXIMG_FINISHED)
                for (i32 k = 0; k < 3; ++k) wreck->Process();
        } catch (const fuzz::Rejected&) {
        }
        if (wreck->IsInserted()) wreck->RemoveFromMap();
        delete wreck;
    } else if ((data[0] & 3) == 2) {
        auto* blur = new LoadedBlur;
        try {
            if (blur->SL(&s) && blur->Running() != FXIMG_FINISHED)
                for (i32 k = 0; k < 3; ++k) {
                    blur->Process();
                    blur->UpdateDrawRect();
                    blur->Draw(0, Pack_XY(639, 479), 0);
                }
        } catch (const fuzz::Rejected&) {
        }
        if (blur->IsInserted()) blur->RemoveFromMap();
        delete blur;
    } else if (data[0] & 1) {
        auto* smoke = new LoadedSmoke;
        try {
            if (smoke->SL(&s))
                for (i32 k = 0; k < 3 && smoke->Process(); ++k) {
                }
        } catch (const fuzz::Rejected&) {
        }
        delete smoke;
    } else {
        auto* effect = new Loaded;
        try {
            if (effect->SL(&s) && effect->Running() != FXIMG_FINISHED) {
                for (i32 k = 0; k < 3; ++k) effect->Steps();
            }
        } catch (const fuzz::Rejected&) {
        }
        if (effect->IsInserted()) effect->RemoveFromMap();
        delete effect;
    }
    Clear_Started();
    ResetMajorScheduler();
    AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
    return 0;
}
