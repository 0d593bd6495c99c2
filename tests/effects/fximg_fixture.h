// The image effect tests' world: the heap, the instance table and the
// scheduler with the image effects installed; effect definitions whose motion
// files name recording shapes ("Fn" has n frames); an owner whose life,
// status bits, ore, colours and dock state the tests set and which logs the
// references given back to it, and an effect that logs its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "effects/fximg/fximg.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "render3d/math/render_state.h"
#include "render3d/math/vertex_transform.h"
#include "tests/effects/effect_world.h"
#include "tests/support/fatal_stop.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/def_row_writer.h"
#include "tools/formats/mot_writer.h"
#include "units/motion/motion_cache.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"

namespace fximg_test {

using test_support::Fatal_Of;

inline std::vector<std::string> Log;

inline std::string Text(const char* format, auto... values) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Logs each draw with what the renderer state was during it.
class RecShape final : public Shape {
  public:
    explicit RecShape(i32 frames) { frameCount = frames; }
    i32 SetOrientation(float h, float, float) override {
        heading = h;
        return 1;
    }
    void SetTint(u32 c) override { tint = c; }
    i32 HidePartGroup(i32 part) override {
        Log.push_back(Text("hide part %d", part));
        return 1;
    }
    i32 DrawClipped(u32, u32, i32 x, i32 y) override {
        Log.push_back(Text("draw %d,%d mode %d variant %d time %d", x, y, ModelEffectMode,
                           ModelEffectKind, ModelEffectTime));
        return 1;
    }
    i32 DrawClippedAlpha(u32, u32, i32 alpha, i32 x, i32 y) override {
        Log.push_back(Text("alpha %d at %d,%d", alpha, x, y));
        return 1;
    }
    i32 DrawClippedMirrored(u32, u32, i32 x, i32 y) override {
        Log.push_back(Text("mirrored %d,%d flag %d", x, y, Shadow_Draw_Flag));
        return 1;
    }
    float heading = 0.0f;
    u32 tint = 0;
};

inline Shape* Load_Rec_Shape(const char* name, i32) {
    return new RecShape(name[0] == 'F' ? std::atoi(name + 1) : 1);
}

class Owner : public K2ObjChild {
  public:
    Owner() = default;
    Owner(u16 kind, i16 px, i16 py, i16 pz) {
        id = kind;
        SetPositionRaw(Pack_XY(px, py), pz);
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    ~Owner() override {
        if (instanceIndex != -1) RemoveFromInstTbl(instanceIndex);
    }
    i32 TestEffect(i32 m1, i32) override { return effects & m1; }
    i32 GetResource2() override { return ore; }
    i32 GetDockState() override { return docked; }
    i32 GetTeam() override { return 4; }
    i32 Process() override {
        Log.push_back("owner process");
        return 1;
    }
    i32 Release(i32 u, u32 code) override {
        Log.push_back(Text("owner %u", code));
        return K2ObjChild::Release(u, code);
    }
    // Saved and rebuilt as a unit, with what the tests set.
    i32 GetMajorType() override { return MAJOR_UNIT; }
    i32 SL(SaveLoadManager* s) override {
        return K2ObjChild::SL(s) && s->SL4(&effects) && s->SL4(&ore);
    }
    void Kill() { lifeState = 1; }
    using K2ObjChild::lightColor;
    using K2ObjChild::tint;

    i32 effects = 0;
    i32 ore = 0;
    i32 docked = 0;
};

// An effect whose fields the tests reach and whose own release is logged.
class Effect : public FXImg {
  public:
    Effect() = default;
    explicit Effect(u16 kind) : FXImg(kind, 1) {}
    i32 Release(i32 u, u32 code) override {
        Log.push_back(Text("self %u", code));
        return FXImg::Release(u, code);
    }
    using FXImg::alpha;
    using FXImg::attached;
    using FXImg::drawMode;
    using FXImg::driftFactor;
    using FXImg::driftStep;
    using FXImg::followUpId;
    using FXImg::frame;
    using FXImg::frameCount;
    using FXImg::heading;
    using FXImg::lightColor;
    using FXImg::mirror;
    using FXImg::motion;
    using FXImg::owner;
    using FXImg::parameter;
    using FXImg::playMode;
    using FXImg::running;
    using FXImg::stepInterval;
    using FXImg::stopRequest;
    using FXImg::teamColour;
    using FXImg::triggerFrame;
};

// Definitions: ONE (action 1 and 2 of one frame), FOUR (four frames),
// EIGHT (eight frames), with a step interval of 1 tick. Names fill at
// most four bytes: the fifth ends them, the interval follows.
constexpr u16 ONE = 4101;
constexpr u16 FOUR = 4104;
constexpr u16 EIGHT = 4108;

class FXImgEnv : public ::testing::Test {
  protected:
    void SetUp() override {
        effect_world::Open();
        Install_FXImg();
        Clear_Definitions();
        Clear_Motion_Tables();
        Reset_Motion_Globals();
        Install_Motion_Hooks();
        LoadShape_Hook = Load_Rec_Shape;
        Define(ONE, "ONE", {"F1"});
        Define(FOUR, "FOUR", {"F4"});
        Define(EIGHT, "OCT", {"F8"});
        Log.clear();
    }
    void TearDown() override {
        effect_world::Close();
        Free_All_Motions();
        Clear_Motion_Tables();
        Clear_Definitions();
        LoadShape_Hook = nullptr;
        K2Object_Factories = {};
        Unit_Place_Hooks.startStructOverlay = nullptr;
        Unit_Hooks.attachProductionImage = nullptr;
        System_Error_Msg_Hook = nullptr;
        Shadow_Draw_Flag = 0;
        ModelEffectMode = MODEL_EFFECT_NONE;
        End_Mem();
    }
    // Actions 1 and 2 show the same minors.
    void Define(u16 kind, const char* name, const std::vector<std::string>& minors) {
        const DefRow row = Effect_Row(kind, name).i32_at(9, 1);
        ASSERT_EQ(Create_Definition(kind, row.str().data(), static_cast<i32>(row.str().size())), 1);
        dir.write(std::string(name) + ".MOT", MotWriter().action(minors).action(minors).str());
    }
    // The test keeps one reference, so the effect outlives its job's end.
    static Effect* Make(u16 kind) {
        auto* e = new Effect(kind);
        e->AddRef(0, 0);
        return e;
    }
    static void Run_Ticks(i32 n) { effect_world::Run_Ticks(n); }

    TempDir dir{true};
};

}  // namespace fximg_test
