// A small stand-in battle for the scheduler, instance table and saved-game
// tests (and the load fuzzer): three object families (units with a mover part
// and a built-in weapon, weapons that lie on the map, and drawable image
// effects), stand-in jobs of
// every argument serializer, and stand-in save parts of the other libraries.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/object/k2object.h"
#include "core/save/game_save.h"
#include "core/save/save_hooks.h"
#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"

namespace standin {

constexpr u16 UNIT_ID = 1001;
constexpr u16 WEAPON_ID = 2001;
constexpr u16 BUILTIN_WEAPON_ID = 2002;
constexpr u16 EFFECT_ID = 3001;
constexpr u8 EFFECT_CHECK = 55;
constexpr u8 UNIT_CHECK = 77;
constexpr u32 NAME_SIZE = 32;
constexpr u32 POOL_NODES = 9192;

// The job ids the stand-in jobs go under, one per argument serializer.
constexpr i32 JOB_INSTANCE = 1700;   // a game object
constexpr i32 JOB_COMPONENT = 1400;  // a unit's mover
constexpr i32 JOB_WEAPON = 1900;     // a weapon
constexpr i32 JOB_EFFECT = 5000;     // a screen effect
constexpr i32 JOB_VALUES = 9004;     // two plain numbers
constexpr i32 JOB_NONE = 9000;       // nothing saved

// The place an object keeps its instance index, as the drawable base does.
class Registered : public K2Object {
  public:
    i32 InstanceIndex() override { return index; }
    i32 index = -1;

  protected:
    void Register(u16 definition) {
        id = definition;
        index = New_Instance(this);
    }
    void Unregister() {
        if (index >= 0 && index < _gMaxInstances && InstTbl && InstTbl[index] == this)
            RemoveFromInstTbl(index);
    }
    i32 SL_Index(SaveLoadManager* s) { return s->SL4(&index); }
};

class Weapon : public Registered {
  public:
    Weapon() = default;
    Weapon(u16 definition, K2Object* owner, bool onMap) : owner(owner) {
        if (onMap) {
            Register(definition);
        } else {
            id = definition;
        }
    }
    ~Weapon() override { Unregister(); }
    i32 IsWeapon() override { return 1; }
    i32 GetMajorType() override { return MAJOR_WEAPON; }
    K2Object* GetOwner() override { return owner; }
    i32 DoSL(SaveLoadManager* s) override { return K2Object::DoSL(s) && SL_Index(s); }
    K2Object* owner = nullptr;
};

// An image effect on the drawable base, with one word of its own.
class Effect : public K2ObjChild {
  public:
    Effect() = default;
    explicit Effect(i32 word) : word(word) {
        id = EFFECT_ID;
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    ~Effect() override {
        if (instanceIndex >= 0 && instanceIndex < _gMaxInstances && InstTbl &&
            InstTbl[instanceIndex] == this)
            RemoveFromInstTbl(instanceIndex);
    }
    i32 GetMajorType() override { return MAJOR_FXIMG; }
    i32 SL(SaveLoadManager* s) override {
        K2ObjChild::SL(s);
        u8 check = EFFECT_CHECK;
        return s->SL4(&word) && s->SL1(&check) && check == EFFECT_CHECK;
    }
    i32 word = 0;
};

struct Mover {
    K2Object* owner;
};

class Unit : public Registered {
  public:
    Unit() : builtin(BUILTIN_WEAPON_ID, this, false) {}
    Unit(i32 hp, const char* text, bool withMover) : Unit() {
        Register(UNIT_ID);
        this->hp = hp;
        std::snprintf(name, sizeof name, "%s", text);
        hasMover = withMover ? 1 : 0;
    }
    ~Unit() override {
        ++deleted;
        Unregister();
    }
    i32 GetMajorType() override { return MAJOR_UNIT; }
    i32 GetTeam() override { return team; }
    i32 GetLifeState() override { return life; }
    void* GetMover() override { return hasMover ? &mover : nullptr; }
    K2Object* FindWeaponById(i32 weaponId) override {
        return weaponId == BUILTIN_WEAPON_ID ? &builtin : nullptr;
    }
    i32 AfterLoad() override {
        ++afterLoads;
        return afterLoadResult;
    }
    i32 DoSL(SaveLoadManager* s) override {
        u8 check = UNIT_CHECK;
        if (!K2Object::DoSL(s) || !SL_Index(s) || !s->SL4(&hp) || !s->SL4(&team) ||
            !s->SL1(&hasMover) || !s->SLString(name, sizeof name) || !s->SL1(&check))
            return 0;
        return check == UNIT_CHECK && hasMover <= 1;
    }

    Weapon builtin;
    Mover mover{this};
    i32 hp = 0;
    i32 team = 0;
    i32 life = 0;
    u8 hasMover = 0;
    char name[NAME_SIZE] = {};
    i32 afterLoads = 0;
    // What every unit's after-load answers: 0 refuses the loaded state.
    static inline i32 afterLoadResult = 1;
    static inline int deleted = 0;
};

// The screen effect table: eight slots of plain numbers.
inline i32 g_effects[8];
inline i32 Effect_Index_Of(void* instance) {
    for (i32 k = 0; k < 8; ++k)
        if (instance == &g_effects[k]) return k;
    return -1;
}
inline void* Effect_At(i32 index) {
    return index >= 0 && index < 8 ? &g_effects[index] : nullptr;
}

// Every run of a stand-in job, in order: its job id and first word.
inline i32 g_runs[64];
inline int g_runCount = 0;
inline i32 Record_Run(Task* t, i32 job) {
    if (g_runCount < 64) g_runs[g_runCount++] = job * 1000 + t->word0;
    return 1;
}
inline i32 Job_Instance(Task* t) {
    return Record_Run(t, JOB_INSTANCE);
}
inline i32 Job_Component(Task* t) {
    return Record_Run(t, JOB_COMPONENT);
}
inline i32 Job_Weapon(Task* t) {
    return Record_Run(t, JOB_WEAPON);
}
inline i32 Job_Effect(Task* t) {
    return Record_Run(t, JOB_EFFECT);
}
inline i32 Job_Values(Task* t) {
    return Record_Run(t, JOB_VALUES);
}
inline i32 Job_None(Task* t) {
    return Record_Run(t, JOB_NONE);
}
inline K2Object* Mover_Owner(void* component) {
    return static_cast<Mover*>(component)->owner;
}

inline K2Object* Make_Unit(u16) {
    return new Unit();
}
inline K2Object* Make_Weapon(u16) {
    return new Weapon();
}
inline K2Object* Make_Effect(u16, i32) {
    return new Effect();
}

// The other libraries' save parts: a light table of one word, the effect
// table's eight numbers (and where the stream stood when it was reached), a
// map of one name.
inline i32 g_light = 0;
inline i32 g_effectsAt = -1;
inline char g_mapName[NAME_SIZE] = "DEMO.MAP";
inline i32 SL_Light(SaveLoadManager* s) {
    return s->SL4(&g_light);
}
inline i32 SL_Effects(SaveLoadManager* s) {
    g_effectsAt = s->Tell();
    return s->SLBytes(g_effects, sizeof g_effects);
}
inline i32 SL_Map(SaveLoadManager* s) {
    return s->SLString(g_mapName, sizeof g_mapName);
}
inline Task* g_cursorTask = nullptr;

inline void Install_Hooks() {
    K2Object_Factories.MakeUnit = Make_Unit;
    K2Object_Factories.MakeVisualWeapon = Make_Weapon;
    K2Object_Factories.MakeFXImg = Make_Effect;
    Save_Game_Hooks.SLLightTable = SL_Light;
    Save_Game_Hooks.SLSFXTable = SL_Effects;
    Save_Game_Hooks.SLGameMap = SL_Map;
    Screen_Effect_Refs.IndexOf = Effect_Index_Of;
    Screen_Effect_Refs.At = Effect_At;
    Global_Task_Refs[GLOBAL_TASK_CURSOR] = &g_cursorTask;
    Register_Job(JOB_INSTANCE, Job_Instance);
    Register_Job(JOB_COMPONENT, Job_Component, Mover_Owner);
    Register_Job(JOB_WEAPON, Job_Weapon);
    Register_Job(JOB_EFFECT, Job_Effect);
    Register_Job(JOB_VALUES, Job_Values);
    Register_Job(JOB_NONE, Job_None);
}

// The heap, the table, the scheduler and the hooks, once per process.
inline void Start() {
    static bool started = false;
    if (started) return;
    started = true;
    if (!Init_Mem(32 << 20, 64 << 20, 20000)) std::abort();
    Start_Inst_Table();
    if (!Scheduler_Init(POOL_NODES)) std::abort();
    Install_Hooks();
}

// A fresh battle with only the start task, as the game reset leaves it. The
// objects go without their destructors touching the table, so that this
// also clears up after a load that was refused half-way.
inline void Reset() {
    Start();
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        InstTbl[i] = InstTblMirror[i] = nullptr;
        delete o;
    }
    Reset_Inst_Table();
    ResetMajorScheduler();
    GameTick = 0;
    g_runCount = 0;
    g_cursorTask = nullptr;
    Unit::afterLoadResult = 1;
    Install_Hooks();
}

inline void Add_Start_Task() {
    AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
}

// The battle of the round trip: three units and a weapon on the map with a
// freed index among them, and one task of every serializer.
struct World {
    Unit* a;
    Unit* b;
    Weapon* onMap;
};
inline World Build_World() {
    Add_Start_Task();
    World w{};
    w.a = new Unit(120, "alpha", true);
    auto* gone = new Unit(1, "gone", false);
    w.b = new Unit(80, "beta", false);
    w.onMap = new Weapon(WEAPON_ID, w.a, true);
    delete gone;  // its index is the next one handed out
    w.b->team = 3;
    g_effects[2] = 42;
    g_light = 7;
    GameTick = 1000;
    AddTask(Job_Instance, w.a, w.b, 0)->word0 = 1;
    AddTask(Job_Component, &w.a->mover, nullptr, 3)->word0 = 2;
    AddTask(Job_Weapon, w.onMap, nullptr, 0)->word0 = 3;
    AddTask(Job_Weapon, &w.b->builtin, nullptr, 1)->word0 = 4;
    AddTask(Job_Effect, &g_effects[2], nullptr, 2)->word0 = 5;
    AddTask(Job_Values, reinterpret_cast<void*>(std::intptr_t{-5}),
            reinterpret_cast<void*>(std::intptr_t{9}), 0)
        ->word0 = 6;
    Task* later = AddTask(Job_None, nullptr, nullptr, 500);
    later->word0 = 7;
    later->word1 = 77;
    g_cursorTask = later;
    return w;
}

// A fatal report printed for the parent test, then the end of the child.
[[noreturn]] inline void Print_Fatal_And_Exit(i32 code) {
    std::printf("FATAL %d: %s\n", code, SystemErrorText);
    std::fflush(stdout);
    std::_Exit(3);
}

}  // namespace standin
