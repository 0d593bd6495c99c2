// Map markers: the list that shows no 51st marker, the removal that takes
// plain markers on its edge and spares visible ones, the pulse, the glow,
// the fog's and the shell's access, and markers in a saved battle.
#include <algorithm>

#include "core/save/state_hash.h"
#include "core/shell/shell_hooks.h"
#include "effects/light/light_table.h"
#include "effects/marker/marker_fximg.h"
#include "effects/shapes/scene_light.h"
#include "tests/effects/effect_save.h"
#include "tests/effects/fximg_fixture.h"
#include "tests/support/fuzz_seed.h"
#include "tools/demo/demo_defs.h"
#include "world/fog/fog_hooks.h"

namespace fximg_test {
namespace {

class Markers : public FXImgEnv {
  protected:
    void SetUp() override {
        FXImgEnv::SetUp();
        Define(MARKER_VISIBLE_ID, "MARK", {"F4"});
        Marker_ClearList();
    }
    void TearDown() override {
        Marker_ClearList();
        FXImgEnv::TearDown();
    }
    static i32 Listed() {
        return static_cast<i32>(std::count_if(std::begin(MarkerList), std::end(MarkerList),
                                              [](MarkerFXImg* m) { return m != nullptr; }));
    }
    static i32 Live_Markers() {
        i32 n = 0;
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (InstTbl[i] && InstTbl[i]->GetMajorType() == MAJOR_MARKERFXIMG &&
                InstTbl[i]->GetLifeState() != LIFE_DEAD)
                ++n;
        return n;
    }
    static MarkerFXImg* Listed_At(i16 px, i16 py) {
        for (MarkerFXImg* m : MarkerList) {
            if (!m) continue;
            i16 p[3];
            m->GetPosition(p);
            if (p[0] == px && p[1] == py) return m;
        }
        return nullptr;
    }
    static u32 At(i16 px, i16 py) { return Pack_XY(px, py); }
};

// Fifty markers fill the list; the 51st answers 1 but is neither listed
// nor left on the map.
TEST_F(Markers, TheFiftyFirstMarkerIsNotShown) {
    for (i32 k = 0; k < MARKER_SLOTS; ++k)
        ASSERT_EQ(Marker_CreateAtPoint(At(static_cast<i16>(10 * k), 100), 0), 1);
    EXPECT_EQ(Listed(), MARKER_SLOTS);
    EXPECT_EQ(Live_Markers(), MARKER_SLOTS);
    EXPECT_EQ(Marker_CreateAtLocation(At(0, 0), At(40, 40)), 1);
    EXPECT_EQ(Marker_CreateAt(At(0, 0), At(40, 40)), 1);
    EXPECT_EQ(Listed(), MARKER_SLOTS);
    EXPECT_EQ(Live_Markers(), MARKER_SLOTS);
    Run_Ticks(3);
    EXPECT_EQ(Live_Markers(), MARKER_SLOTS);
}

// The rectangle's edge counts; a visible marker inside it stays, and so
// does a plain one a pixel outside. A freed slot takes the next marker.
TEST_F(Markers, RemovalTakesPlainMarkersOnItsEdgeAndSparesVisibleOnes) {
    Marker_CreateAt(At(100, 100), At(100, 100));
    Marker_CreateAt(At(140, 110), At(160, 130));  // midpoint (150, 120)
    Marker_CreateAt(At(151, 120), At(151, 120));
    Marker_CreateAtLocation(At(110, 110), At(110, 110));
    MarkerFXImg* edge = Listed_At(150, 120);
    ASSERT_NE(edge, nullptr);
    edge->AddRef(0, 0);
    ASSERT_EQ(Listed(), 4);
    EXPECT_EQ(Marker_RemoveAt(At(100, 100), At(150, 120)), 1);
    EXPECT_EQ(Listed(), 2);
    EXPECT_EQ(Listed_At(100, 100), nullptr);
    EXPECT_EQ(Listed_At(150, 120), nullptr);
    EXPECT_NE(Listed_At(151, 120), nullptr);
    ASSERT_NE(Listed_At(110, 110), nullptr);
    EXPECT_EQ(Listed_At(110, 110)->ID(), MARKER_VISIBLE_ID);
    Run_Ticks(3);
    EXPECT_EQ(edge->Running(), FXIMG_FINISHED);
    EXPECT_EQ(edge->GetLifeState(), LIFE_DEAD);
    EXPECT_EQ(Live_Markers(), 2);
    Marker_CreateAt(At(5, 5), At(5, 5));
    EXPECT_EQ(MarkerList[0], Listed_At(5, 5));
    edge->Release(0, 0);
}

// Growth while the pulse count is 0..128, shrinking while it is above: 129
// steps up, then 127 down; the frames loop.
TEST_F(Markers, TheMarkerPulsesAndLoopsItsFrames) {
    Marker_CreateAtPoint(At(50, 50), 0);
    MarkerFXImg* m = MarkerList[0];
    ASSERT_NE(m, nullptr);
    for (i32 k = 0; k < 129; ++k) m->Process();
    EXPECT_NEAR(m->GetScaleX(), 1.0f + 129 * 0.05f, 1e-3f);
    EXPECT_EQ(m->Alpha(), 128);
    for (i32 k = 129; k < 256; ++k) m->Process();
    EXPECT_NEAR(m->GetScaleX(), 1.0f + 2 * 0.05f, 1e-3f);
    EXPECT_NEAR(m->GetScaleY(), 1.0f + 2 * 0.05f, 1e-3f);
    EXPECT_EQ(m->GetFrame(), 256 % 4);
}

// The visible marker glows orange, tilted; the plain one keeps the plain
// look and draws nothing.
TEST_F(Markers, TheVisibleMarkerGlowsAndThePlainOneDrawsNothing) {
    Marker_CreateAtPoint(At(50, 60), 7);
    Marker_CreateAt(At(10, 10), At(30, 50));
    MarkerFXImg* shown = MarkerList[0];
    MarkerFXImg* plain = MarkerList[1];
    float rgb[3];
    shown->GetLightColor(&rgb[0], &rgb[1], &rgb[2]);
    EXPECT_EQ(rgb[0], 200.0f);
    EXPECT_EQ(rgb[1], 150.0f);
    EXPECT_EQ(rgb[2], 0.0f);
    EXPECT_NEAR(shown->GetPitch(), 1.3f, 1e-6f);
    plain->GetLightColor(&rgb[0], &rgb[1], &rgb[2]);
    EXPECT_EQ(rgb[2], 255.0f);
    EXPECT_EQ(plain->GetPitch(), 0.0f);
    i16 p[3];
    plain->GetPosition(p);
    EXPECT_EQ(p[0], 20);
    EXPECT_EQ(p[1], 30);
    EXPECT_EQ(p[2], MARKER_LOCATION_Z);
    Log.clear();
    EXPECT_EQ(plain->Draw(0, At(639, 479), 0), 1);
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(shown->Draw(0, At(639, 479), 0), 1);
    EXPECT_EQ(Log.size(), 1u);
}

std::vector<K2Object*> Marker_Visits;

// The demo installation has the visible marker's definition.
TEST_F(Markers, TheDemoDrawsTheVisibleMarker) {
    EXPECT_EQ(i32{MARKER_VISIBLE_ID}, DEMO_MARKER);
}

// The fog stamps every listed marker; the shell empties and refills the
// list through its hooks.
TEST_F(Markers, TheFogAndTheShellReachTheList) {
    Install_Markers();
    Marker_CreateAtPoint(At(50, 60), 0);
    Marker_CreateAt(At(10, 10), At(30, 50));
    Marker_Visits.clear();
    Fog_Hooks.forEachMarker([](K2Object* o) { Marker_Visits.push_back(o); });
    EXPECT_EQ(Marker_Visits, (std::vector<K2Object*>{MarkerList[0], MarkerList[1]}));
    ASSERT_NE(Shell_Hooks.Marker_ClearList, nullptr);
    EXPECT_EQ(Shell_Hooks.Marker_ClearList(0), 1);
    EXPECT_EQ(Listed(), 0);
    EXPECT_EQ(Shell_Hooks.Marker_RelinkAfterLoad(0), 1);
    EXPECT_EQ(Listed(), 2);
    Fog_Hooks = {};
    Shell_Hooks = {};
}

// Earlier tests may leave lights in the table, which a load checks.
class MarkerSave : public Markers {
  protected:
    void SetUp() override {
        Markers::SetUp();
        ResetLights(0);
    }
    void TearDown() override {
        DeleteSceneLights();
        Markers::TearDown();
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
    std::vector<i32> Listed_Indexes() const {
        std::vector<i32> out;
        for (MarkerFXImg* m : MarkerList)
            if (m) out.push_back(m->InstanceIndex());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Three markers (one plain, without a definition) and one removed but not
// yet ended: after the load the list holds the three, the battle saves the
// same bytes and pulses on to the same state.
TEST_F(MarkerSave, ABattleWithMarkersLoadsItsListAndRunsOnTheSame) {
    Marker_CreateAtPoint(At(50, 60), 0);
    Marker_CreateAt(At(10, 10), At(30, 50));
    Marker_CreateAtLocation(At(300, 300), At(400, 400));
    Marker_CreateAt(At(500, 500), At(500, 500));
    Run_Ticks(7);
    Marker_RemoveAt(At(500, 500), At(500, 500));
    const std::vector<i32> listed = Listed_Indexes();
    ASSERT_EQ(listed.size(), 3u);
    const std::string first = effect_save::Save_Battle(dir, "FIRST");
    Run_Ticks(300);
    const u64 straight = Digest();

    Clear_Battle();
    GameTick -= 300;
    effect_save::Load_Battle(dir, "FIRST");
    Marker_ClearList();
    Marker_RelinkAfterLoad();
    EXPECT_EQ(Listed_Indexes(), listed);
    EXPECT_EQ(effect_save::Save_Battle(dir, "AGAIN"), first);
    Run_Ticks(300);
    EXPECT_EQ(Digest(), straight);
    EXPECT_EQ(Live_Markers(), 3);
}

// A plain marker's block loads without a definition and saves the same.
TEST_F(MarkerSave, APlainMarkerLoadsWithoutADefinition) {
    Marker_CreateAt(At(10, 10), At(30, 50));
    Run_Ticks(3);
    const std::string block =
        effect_save::Save_Part(dir, [](SaveLoadManager* s) { return MarkerList[0]->SL(s); });
    K2Object* back = MakeFXImg(0, MAJOR_MARKERFXIMG);
    ASSERT_EQ(effect_save::Load_Part(dir, block, [&](SaveLoadManager* s) { return back->SL(s); }),
              1);
    EXPECT_EQ(back->GetDefinition(), nullptr);
    EXPECT_EQ(effect_save::Save_Part(dir, [&](SaveLoadManager* s) { return back->SL(s); }), block);
    // The image-effect fuzz target loads a marker after a first byte of 4.
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("fximg", "marker.bin", std::string(1, '\4') + block));
}

}  // namespace
}  // namespace fximg_test
