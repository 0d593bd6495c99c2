// Loads arbitrary bytes as the light table followed by one light, fade or
// flicker (its major type word, then its saved fields), then steps a loaded
// running effect a few times. Each input loads, is refused (0), or stops
// with a fatal report, which the harness turns into a rejection.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "effects/light/sfx_light_effects.h"
#include "effects/sfx/sfx_rows.h"
#include "effects/sfx/sfx_starters.h"
#include "effects/shapes/scene_light.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_save_block.h"

namespace {

// The owner a saved effect may name: instance 0.
class Owner : public K2ObjChild {
  public:
    Owner() { instanceIndex = static_cast<i16>(New_Instance(this)); }
    i32 TestEffect(i32 m1, i32) override { return m1 & 0x400; }
};

// A loaded effect holds the index it was saved with: it leaves the table
// alone when it goes.
template <class T>
class Loaded : public T {
  public:
    ~Loaded() override { this->instanceIndex = -1; }
};

SFXObjectBase* Make(i32 majorType) {
    switch (majorType) {
        case MAJOR_SFXLIGHT:
            return new Loaded<SFXLight>;
        case MAJOR_SFXFADEIN:
            return new Loaded<SFXFadeIn>;
        case MAJOR_SFXFADEOUT:
            return new Loaded<SFXFadeOut>;
        case MAJOR_SFXFLICKER:
            return new Loaded<SFXFlicker>;
        default:
            return nullptr;
    }
}

// Effects a step started (a fade-out's fade-in) go, the owner stays.
void Clear_Started() {
    for (i32 i = 1; i < _gMaxInstances; ++i) delete InstTbl[i];
}

std::string g_dir;

bool Setup() {
    g_dir = fuzz::Make_Work_Dir("lighteffects");
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    Start_Inst_Table();
    if (!Scheduler_Init(4000)) std::abort();
    AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
    Install_Light_Effects();
    Install_SFX_Rows();
    CreateSceneLights();
    new Owner;
    fuzz::Reject_On_System_Error();
    fuzz::Reject_On_Fatal_Report();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::InDir in(g_dir);
    ResetLights(0);
    SaveLoadManager s;
    fuzz::Open_As_Block(&s, "LIGHTS", 5000, data, size);
    SFXObjectBase* effect = nullptr;
    try {
        i32 majorType = 0;
        if (SLLightTable(&s) && s.SL4(&majorType) && (effect = Make(majorType)) && effect->SL(&s) &&
            effect->State() == SFX_STATE_RUNNING) {
            for (i32 k = 0; k < 3; ++k) effect->Process();
        }
    } catch (const fuzz::Rejected&) {
    }
    delete effect;
    Clear_Started();
    ResetMajorScheduler();
    AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
    return 0;
}
