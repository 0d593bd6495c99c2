// The surroundings of the light, fade and flicker effects: the heap, the
// instance table, the scheduler and the effect table, the effects
// installed, row lists built with the row writer and reachable by effect
// code, and an owner whose life, status effects and position the tests set.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <initializer_list>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/save/save_hooks.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "core/tables/sfx_tables.h"
#include "effects/light/sfx_light_effects.h"
#include "effects/sfx/sfx.h"
#include "effects/sfx/sfx_starters.h"
#include "effects/sfx/sfx_table.h"
#include "effects/shapes/scene_light.h"
#include "effects/shapes/scene_tables.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "render3d/math/light.h"
#include "tests/effects/effect_world.h"
#include "tests/support/fatal_stop.h"
#include "tools/formats/sfx_row_writer.h"

namespace light_test {

using test_support::Fatal_Of;

class Owner : public K2ObjChild {
  public:
    // The loader's empty owner.
    Owner() = default;
    Owner(i16 px, i16 py, i16 pz) {
        id = 1001;
        SetPositionRaw(Pack_XY(px, py), pz);
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    ~Owner() override {
        if (instanceIndex >= 0 && InstTbl && InstTbl[instanceIndex] == this)
            RemoveFromInstTbl(instanceIndex);
    }
    i32 TestEffect(i32 m1, i32 m2) override { return (effects1 & m1) || (effects2 & m2); }
    i32 IsStructure() override { return structure; }
    // Saved and rebuilt as a unit.
    i32 GetMajorType() override { return MAJOR_UNIT; }
    void Move(i16 px, i16 py, i16 pz) { SetPositionRaw(Pack_XY(px, py), pz); }
    void Kill() { lifeState = 1; }
    const float* Light() const { return lightColor; }
    const float* Scale() const { return colorScale; }
    float Factor() const { return colorScaleFactor; }
    u8 ScaleOn() const { return colorScaleOn; }

    i32 effects1 = 0;
    i32 effects2 = 0;
    i32 structure = 0;
};

constexpr i32 TEST_CODE = 5;  // the effect code the tests' own list goes under

class LightEnv : public ::testing::Test {
  protected:
    void SetUp() override {
        effect_world::Open();
        Clear_SFX_Starters();
        Install_Light_Effects();
        StartSFXTable();
        ResetSFXTable();
        Clear_Scene_Tables();
        ResetLights(0);
        SFX_Tables = {};
        codes.push_back({0, {nullptr, nullptr}});
        SFX_Tables.keyed[10] = codes.data();
    }
    void TearDown() override {
        FlushSFXTable();
        effect_world::Close();
        FreeSFXTable();
        DeleteSceneLights();
        Clear_SFX_Starters();
        SFX_Tables = {};
        K2Object_Factories = {};
        Save_Game_Hooks = {};
        Shell_Hooks.ResetLights = nullptr;
        Frame_Light_Hooks = {};
        System_Error_Msg_Hook = nullptr;
        End_Mem();
    }

    // A list of rows kept for the test, put under an effect code so that a
    // saved record can name it.
    const SFXDef* List(i32 code, std::initializer_list<SfxRow> rows) {
        const std::string bytes = Sfx_List(rows);
        std::vector<SFXDef>& list = lists.emplace_back(bytes.size() / sizeof(SFXDef));
        std::memcpy(list.data(), bytes.data(), bytes.size());
        codes.back() = {code, {list.data(), nullptr}};
        codes.push_back({0, {nullptr, nullptr}});
        SFX_Tables.keyed[10] = codes.data();
        return list.data();
    }
    // The start record the runner makes for a list's first row.
    static SFXStartInfo Info(const SFXDef* list, K2Object* owner, u32 position = 0, u16 z = 0) {
        SFXStartInfo info = SFX_Row_Record(list, 0);
        info.owner = list[0].Class_Ow == SFX_OWNER_THIS ? owner : nullptr;
        info.position = position;
        info.z = z;
        return info;
    }
    // One scheduler pass per tick.
    static void Run_Ticks(i32 n) { effect_world::Run_Ticks(n); }
    // The running effect objects of a major type, in instance order.
    template <class T>
    static std::vector<T*> Live(i32 majorType) {
        std::vector<T*> out;
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            K2Object* o = InstTbl[i];
            if (o && o->GetMajorType() == majorType &&
                static_cast<SFXObjectBase*>(o)->State() != SFX_STATE_FINISHED)
                out.push_back(static_cast<T*>(o));
        }
        return out;
    }
    template <class T>
    static T* Only(i32 majorType) {
        std::vector<T*> all = Live<T>(majorType);
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? nullptr : all[0];
    }

    std::deque<std::vector<SFXDef>> lists;
    std::vector<SFXKeyedRow> codes;
};

}  // namespace light_test
