// Light, fade and flicker effects in a saved game: a battle saved mid-way,
// loaded and saved again gives the same bytes and runs on as it would have;
// each damaged field fails the load; the loader's factory and the table's
// save.
#include <functional>
#include <string>

#include "core/save/game_save.h"
#include "core/save/save_load_manager.h"
#include "core/save/state_hash.h"
#include "tests/effects/effect_save.h"
#include "tests/effects/light_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/sav_writer.h"

namespace light_test {
namespace {

class LightSave : public LightEnv {
  protected:
    void SetUp() override {
        LightEnv::SetUp();
        K2Object_Factories.MakeUnit = [](u16) -> K2Object* { return new Owner; };
        fadeIn = List(FADE_IN_EFFECT_CODE,
                      {SfxRow(SFX_FADE_IN).loop(SFX_LOOP_TIME, 8).color(0, 0, 0, 255, 255, 255)});
        light = List(TEST_CODE, {SfxRow(SFX_LIGHT)
                                     .variety(SFX_LIGHT_LOCAL)
                                     .owner(SFX_OWNER_THIS)
                                     .loop(SFX_LOOP_TIME, 40)
                                     .size(20, 100)
                                     .color(0, 100, 200, 255, 0, 200)
                                     .intensity(1, 5)});
        fadeOut = List(TEST_CODE + 1, {SfxRow(SFX_FADE_OUT)
                                           .owner(SFX_OWNER_UNIT)
                                           .loop(SFX_LOOP_TIME, 6)
                                           .color(255, 255, 255, 0, 0, 0)});
        flicker = List(TEST_CODE + 2, {SfxRow(SFX_FLICKER)
                                           .owner(SFX_OWNER_THIS)
                                           .loop(SFX_LOOP_TIME, 9)
                                           .color(9, 8, 7, 9, 8, 7)
                                           .intensity(3, 3)});
    }

    // A battle with one of each: a light on a moving owner, a fade-out, a
    // flicker, and a light that has already ended.
    void Start_Battle() {
        owner = new Owner(50, 60, 0);
        ASSERT_EQ(StartSFXLight(Info(light, owner)), 1);
        ASSERT_EQ(StartSFXLight(Info(light, owner)), 1);
        ASSERT_EQ(StartSFXFadeOut(Info(fadeOut, nullptr)), 1);
        ASSERT_EQ(StartSFXFlicker(Info(flicker, owner), 1, 0, 1), 1);
        Run_Ticks(5);
        owner->Move(70, 60, 1);
        SFXStartInfo shortOne = Info(light, owner);
        shortOne.timeValue = 2;
        ASSERT_EQ(StartSFXLight(shortOne), 1);
        Run_Ticks(6);
    }
    std::string Save_Battle(const char* name) const { return effect_save::Save_Battle(dir, name); }
    void Clear_Battle() {
        for (i32 i = 0; i < _gMaxInstances; ++i) delete InstTbl[i];
        Reset_Inst_Table();
        ResetMajorScheduler();
        ResetLights(0);
    }
    void Load_Battle(const char* name) const { effect_save::Load_Battle(dir, name); }
    static u64 Digest() {
        StateHash h;
        Hash_Light_Effects(h);
        for (i32 i = 0; i < SCENE_LIGHT_COUNT; ++i) h.Add(Scene_Lights[i]->red);
        return h.Value();
    }

    // One save part alone in a block, and the block loaded back.
    std::string Save_Part(const std::function<i32(SaveLoadManager*)>& part) const {
        return effect_save::Save_Part(dir, part);
    }
    i32 Load_Part(const std::string& block,
                  const std::function<i32(SaveLoadManager*)>& part) const {
        return effect_save::Load_Part(dir, block, part);
    }
    // A 32-bit value written over the block, counted back from its end.
    static std::string Patched(std::string block, i32 fromEnd, i32 value) {
        std::memcpy(&block[block.size() - static_cast<std::size_t>(fromEnd)], &value, 4);
        return block;
    }

    TempDir dir{true};
    Owner* owner = nullptr;
    const SFXDef* fadeIn = nullptr;
    const SFXDef* light = nullptr;
    const SFXDef* fadeOut = nullptr;
    const SFXDef* flicker = nullptr;
};

TEST_F(LightSave, ABattleSavedMidwayLoadsSavesTheSameAndRunsOnTheSame) {
    Start_Battle();
    const std::string first = Save_Battle("ONE");
    Run_Ticks(200);
    const u64 straight = Digest();
    const std::string afterStraight = Save_Battle("LATER");

    Clear_Battle();
    GameTick -= 200;
    Load_Battle("ONE");
    EXPECT_EQ(Save_Battle("TWO"), first);
    EXPECT_EQ(Light_Table.usedCount, 2);
    Run_Ticks(200);
    EXPECT_EQ(Digest(), straight);
    EXPECT_EQ(Save_Battle("LATER2"), afterStraight);
}

// The battle start after a load keeps the loaded table and gives the scene
// its running fade's colour back.
TEST_F(LightSave, TheBattleStartAfterALoadKeepsTheLightsAndTheFadedScene) {
    Start_Battle();
    Save_Battle("ONE");
    Clear_Battle();
    Load_Battle("ONE");
    ASSERT_NE(Shell_Hooks.ResetLights, nullptr);
    ASSERT_EQ(Shell_Hooks.ResetLights(1), 1);
    EXPECT_EQ(Light_Table.usedCount, 2);
    EXPECT_FLOAT_EQ(Scene_Lights[1]->red, 0.0f);  // the unit light, faded out
    EXPECT_FLOAT_EQ(Scene_Lights[0]->red, 1.0f);
}

// A frame drawn between two digests leaves them equal; a step does not.
TEST_F(LightSave, TheDigestFollowsTheEffectsAndNotTheFramesDrawn) {
    Start_Battle();
    const u64 before = Digest();
    Light_Table_Add_Frame();
    Light_Table_Remove_Frame();
    EXPECT_EQ(Digest(), before);
    Run_Ticks(2);
    EXPECT_NE(Digest(), before);
}

TEST_F(LightSave, TheLightTableLoadsBackAndRefusesACountItsEntriesContradict) {
    ASSERT_EQ(AllocLight(), 0);
    ASSERT_EQ(AllocLight(), 1);
    Light_Table.entries[1].range = 77;
    Light_Table.fadeOutAllowed = 0;
    Light_Table.fadeInsStarted = 3;
    const std::string block = Save_Part(SLLightTable);
    ASSERT_EQ(block.size(), 4u + 100 * 43 + 16);
    ResetLights(0);
    ASSERT_EQ(Load_Part(block, SLLightTable), 1);
    EXPECT_EQ(Light_Table.usedCount, 2);
    EXPECT_EQ(Light_Table.entries[1].range, 77);
    EXPECT_EQ(Light_Table.entries[1].freeFlag, 0);
    EXPECT_EQ(Light_Table.fadeInsStarted, 3);

    struct Case {
        const char* name;
        std::size_t offset;
        u8 value;
    };
    const std::size_t flags = 4 + 100 * 43;
    const Case bad[] = {{"count above the entries", 0, 3},
                        {"count below the entries", 0, 1},
                        {"a free flag of 2", 4 + 5 * 43 + 32, 2},
                        {"an entry in use beyond the count", 4 + 7 * 43 + 32, 0},
                        {"a fade flag of 2", flags, 2}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        std::string damaged = block;
        damaged[c.offset] = static_cast<char>(c.value);
        ResetLights(0);
        EXPECT_EQ(Load_Part(damaged, SLLightTable), 0);
        EXPECT_EQ(Light_Table.usedCount, 0);  // nothing of it was taken
    }
}

TEST_F(LightSave, EachDamagedEffectFieldFailsTheLoad) {
    Start_Battle();
    auto* point = Live<SFXLight>(MAJOR_SFXLIGHT)[0];
    auto* fade = Only<SFXFadeOut>(MAJOR_SFXFADEOUT);
    auto* flash = Only<SFXFlicker>(MAJOR_SFXFLICKER);
    const i32 freeIndex = 60;
    struct Case {
        const char* name;
        K2Object* object;
        i32 fromEnd;
        i32 value;
    };
    // Counted back from the end: a light's elapsed ticks 4, its two flags 8,
    // period 4, light index, state; a fade's six words, then its state; a
    // flicker's flash colour 12, phase 1, period 4, state.
    const Case bad[] = {
        {"light state", point, 24, 3},           {"light index free", point, 20, freeIndex},
        {"light index outside", point, 20, 100}, {"running light without an index", point, 20, -1},
        {"light owner gone", point, 131, 4000},  {"fade state", fade, 28, -1},
        {"fade owner gone", fade, 107, 4000},    {"flicker state", flash, 21, 9},
        {"flicker phase", flash, 13, 2},         {"flicker without an owner", flash, 100, -1},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        const std::string block = Save_Part([&](SaveLoadManager* s) { return c.object->SL(s); });
        // The loaded copies take the original's instance index, so they are
        // left to the game heap, which the test's end frees.
        K2Object* copy = MakeSFX(0, c.object->GetMajorType());
        EXPECT_EQ(Load_Part(block, [&](SaveLoadManager* s) { return copy->SL(s); }), 1);
        copy = MakeSFX(0, c.object->GetMajorType());
        EXPECT_EQ(Load_Part(Patched(block, c.fromEnd, c.value),
                            [&](SaveLoadManager* s) { return copy->SL(s); }),
                  0);
    }
    EXPECT_EQ(Fatal_Of([] { MakeSFX(3, MAJOR_SFXTEXTUREANIM); }), 2738493);
    EXPECT_STREQ(SystemErrorText, "MakeSFX ERROR[3][10]");
}

// Values no running light reaches, as a damaged save may hold them: the
// step neither overflows its counter nor converts a radius out of range.
TEST_F(LightSave, ALoadedLightAtTheTopOfItsRangesStillSteps) {
    Start_Battle();
    auto* point = Live<SFXLight>(MAJOR_SFXLIGHT)[0];
    std::string block = Save_Part([&](SaveLoadManager* s) { return point->SL(s); });
    const i64 forever = INT64_MAX;
    const float huge = 3.0e38f;
    // From the end: elapsed 4; the record's Time:Value 48, its size delta 80.
    block = Patched(block, 4, INT32_MAX - 1);
    std::memcpy(&block[block.size() - 48], &forever, 8);
    std::memcpy(&block[block.size() - 80], &huge, 4);
    auto* copy = static_cast<SFXLight*>(MakeSFX(0, MAJOR_SFXLIGHT));  // left to the game heap
    ASSERT_EQ(Load_Part(block, [&](SaveLoadManager* s) { return copy->SL(s); }), 1);
    const i32 radius = copy->Radius();
    EXPECT_EQ(copy->Process(), 1);
    EXPECT_EQ(copy->Process(), 1);
    EXPECT_EQ(copy->Radius(), radius);
}

}  // namespace
}  // namespace light_test
