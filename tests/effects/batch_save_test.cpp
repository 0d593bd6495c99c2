// Particle batches in a saved game: a battle of batches and markers saved
// mid-way loads, saves the same bytes and runs on to the same state; one
// batch's block loads and saves the same; each damaged field or length
// fails the load.
#include "core/save/state_hash.h"
#include "core/shell/game_random.h"
#include "effects/light/light_table.h"
#include "effects/marker/marker_fximg.h"
#include "effects/shapes/scene_light.h"
#include "tests/effects/batch_fixture.h"
#include "tests/effects/effect_save.h"
#include "tests/support/fuzz_seed.h"

namespace fximg_test {
namespace {

class BatchSave : public BatchEnv {
  protected:
    void SetUp() override {
        BatchEnv::SetUp();
        Define(MARKER_VISIBLE_ID, "MARK", {"F4"});
        Marker_ClearList();
        // Earlier tests may leave lights in the table, which a load checks.
        ResetLights(0);
    }
    void TearDown() override {
        DeleteSceneLights();
        Marker_ClearList();
        BatchEnv::TearDown();
    }
    void Clear_Battle() {
        for (i32 i = 0; i < _gMaxInstances; ++i) delete InstTbl[i];
        Reset_Inst_Table();
        ResetMajorScheduler();
        Marker_ClearList();
    }
    static u64 Digest() {
        StateHash h;
        Hash_FXImg(h);
        return h.Value();
    }
    std::string Save_One(K2Object& e) const {
        return effect_save::Save_Part(dir, [&](SaveLoadManager* s) { return e.SL(s); });
    }
    i32 Load_One(const std::string& block) {
        loaded = MakeFXImg(0, MAJOR_BATCHFXIMG);
        return effect_save::Load_Part(dir, block,
                                      [&](SaveLoadManager* s) { return loaded->SL(s); });
    }
    // A trailing rain that loops on its unit, a jet on the unit's blur
    // points, a fountain of blur explosions and a smoke trail to a target.
    void Start_Battle() {
        auto* unit = new Carrier(100, 100);
        unit->blurCount = 4;
        auto* aim = new Carrier(400, 250);
        unit->aim = aim;
        SFXDef& rain = Row(0);
        rain.Class_Vt = SFX_TRAIL_BLUR;
        rain.SizeY_S = 3;
        rain.Time_LType = SFX_LOOP_DIE;
        rain.randomSize = 40;
        rain.randomSizeY = 10;
        rain.PosE_Y = 60;
        rain.batchTerm = 5;
        rain.randomFlag = 3;
        SFXDef& jet = Row(1);
        jet.batchType = SFX_BATCH_TYPE_JET;
        jet.hotspotFlag = BATCH_ON_BLUR_POINTS;
        jet.Time_LType = SFX_LOOP_DIE;
        jet.Time_Value = 5;
        SFXDef& fountain = Row(2);
        fountain.Class_Vt = SFX_BATCH_BLUR_EXPLOSION;
        fountain.SizeY_S = 2;
        fountain.batchType = SFX_BATCH_TYPE_FOUNTAIN;
        fountain.Time_LType = SFX_LOOP_STATE;
        fountain.Time_Value = 0x8000;
        fountain.Tex_Cut = 9;
        fountain.randomSize = 120;
        fountain.cutDelay = 20;
        unit->effects = 0x8000;
        SFXDef& smoke = Row(3);
        smoke.batchType = SFX_BATCH_TYPE_SMOKE;
        smoke.batchSpeed = 3;
        for (i32 k = 0; k < LISTS; ++k) ASSERT_NE(Start(k, unit), nullptr);
        Marker_CreateAtPoint(Pack_XY(50, 60), 0);
        Marker_CreateAt(Pack_XY(10, 10), Pack_XY(30, 50));
        Run_Ticks(7);
    }
    mutable K2Object* loaded = nullptr;
};

TEST_F(BatchSave, ABattleOfBatchesSavedMidwayLoadsSavesTheSameAndRunsOnTheSame) {
    Start_Battle();
    const std::string first = effect_save::Save_Battle(dir, "FIRST");
    const u32 seed = Game_Rand_State();
    Run_Ticks(60);
    const u64 straight = Digest();
    const std::string later = effect_save::Save_Battle(dir, "LATER");

    Clear_Battle();
    GameTick -= 60;
    Game_Srand(seed);
    effect_save::Load_Battle(dir, "FIRST");
    Marker_ClearList();
    Marker_RelinkAfterLoad();
    EXPECT_EQ(effect_save::Save_Battle(dir, "AGAIN"), first);
    Run_Ticks(60);
    EXPECT_EQ(Digest(), straight);
    EXPECT_EQ(effect_save::Save_Battle(dir, "LATER2"), later);
}

class BatchBlock : public BatchSave {
  protected:
    // A rain of three trailing drops, four ticks on.
    std::string Saved_Rain() {
        Row().Class_Vt = SFX_TRAIL_BLUR;
        Row().SizeY_S = 2;
        Row().batchCount = 3;
        Row().PosE_X = 80;
        BatchFXImg* b = Start();
        Run_Ticks(4);
        return Save_One(*b);
    }
    // Offsets from the end: the check byte, the trails (a flag and 24 bytes
    // each), the particle records, elapsed and count.
    static constexpr size_t TRAILS = 3 * 25;
    static size_t Particle_At(const std::string& block, i32 p) {
        return block.size() - 1 - TRAILS - 3 * 100 + static_cast<size_t>(p) * 100;
    }
    static size_t Count_At(const std::string& block) { return Particle_At(block, 0) - 8; }
};

TEST_F(BatchBlock, ABatchLoadsAndSavesTheSameBytes) {
    const std::string block = Saved_Rain();
    ASSERT_EQ(Load_One(block), 1);
    auto* back = dynamic_cast<BatchFXImg*>(loaded);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Count(), 3);
    EXPECT_EQ(back->Particle(2).stepsDone, 4);
    ASSERT_NE(back->Particle(2).trail, nullptr);
    EXPECT_EQ(Save_One(*back), block);
    // The trail's place in the record is a zero word.
    i32 word = -1;
    std::memcpy(&word, &block[Particle_At(block, 1) + 92], 4);
    EXPECT_EQ(word, 0);
    // The image-effect fuzz target loads a batch after a first byte of 12.
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("fximg", "batch.bin", std::string(1, '\14') + block));
}

TEST_F(BatchBlock, BadCountsFieldsAndLengthsFailTheLoad) {
    const std::string block = Saved_Rain();
    const size_t count = Count_At(block);
    const size_t p1 = Particle_At(block, 1);
    struct Case {
        const char* what;
        size_t at;
        i32 value;
        size_t width;
    } cases[] = {
        {"count 0", count, 0, 4},
        {"count 256", count, 256, 4},
        {"count past the bytes left", count, 200, 4},
        {"count negative", count, -1, 4},
        {"elapsed negative", count + 4, -1, 4},
        {"motion 5", p1, 5, 1},
        {"frame negative", p1 + 87, -1, 4},
        {"steps done past the total", p1 + 31, 20, 4},
        {"steps done below 0", p1 + 31, -1, 4},
        {"frame interval 0", p1 + 83, 0, 4},
        {"finished 3", p1 + 91, 3, 1},
        {"fade 151", p1 + 96, 151, 4},
        {"trail flag 2", block.size() - 1 - 25, 2, 1},
        {"check byte", block.size() - 1, 'Q', 1},
    };
    for (const Case& c : cases) {
        std::string bad = block;
        std::memcpy(&bad[c.at], &c.value, c.width);
        EXPECT_EQ(Load_One(bad), 0) << c.what;
    }
    EXPECT_EQ(Load_One(block.substr(0, block.size() - 10)), 0) << "short trail";
    // A row without a trail gives no room for one.
    Row().SizeY_S = 0;
    EXPECT_EQ(Load_One(block), 0) << "trail of no points";
}

}  // namespace
}  // namespace fximg_test
