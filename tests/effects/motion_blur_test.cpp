// The motion blur trail: how long a counted trail grows and fades, the
// capacity that draws nothing, the alphas of its quads, where its points go,
// the unit that stops, and its saved block with the checks of its load.
#include "effects/blur/motion_blur.h"

#include <cstring>

#include "core/tables/sfx_tables.h"
#include "engine/display/display_state.h"
#include "tests/effects/effect_save.h"
#include "tests/effects/fximg_fixture.h"
#include "tests/support/fuzz_seed.h"

namespace fximg_test {
namespace {

// A target whose shape has the blur points the test gives.
class BlurTarget : public Owner {
  public:
    BlurTarget(i16 px, i16 py, std::vector<i16> pts) : Owner(1001, px, py, 0), points(pts) {}
    i32 ShapeQueryA() override { return static_cast<i32>(points.size() / 3); }
    i32 BlurShape(void* out, i32 max, i32* count) override {
        *count = std::min(max, ShapeQueryA());
        std::memcpy(out, points.data(), static_cast<size_t>(*count) * 6);
        return 1;
    }
    i32 IsUnit() override { return unit; }
    i32 IsMoving() override { return moving; }
    i32 GetMovementFlag() override { return movementFlag; }
    void SetMovementFlag(i32 v) override { movementFlag = v; }
    std::vector<i16> points;
    i32 unit = 0;
    i32 moving = 1;
    i32 movementFlag = 1;
};

// The box the blur's shape gives with its key shape on.
class KeyBoxShape final : public Shape {
  public:
    i32 AttachKeyShape(Shape* k) override {
        attached = k;
        return 1;
    }
    i32 DetachKeyShape() override {
        attached = nullptr;
        return 1;
    }
    i32 GetBox(float, float, float, u32* ul, u32* lr) override {
        if (!attached) return 0;
        *ul = Pack_Point(-10, -40);
        *lr = Pack_Point(30, 0);
        return 1;
    }
    Shape* attached = nullptr;
};

// Gives a started trail a key shape and its own box shape.
struct KeyedBlur : MotionBlur {
    static void Key(MotionBlur* b, Shape* own, Shape* keyShape) {
        b->*(&KeyedBlur::shape) = own;
        (b->*(&KeyedBlur::key)).shape = keyShape;
    }
};

struct Quad {
    float x[4];
    float a1, a2;
};
std::vector<Quad> Quads;

class Blur : public FXImgEnv {
  protected:
    void SetUp() override {
        FXImgEnv::SetUp();
        Define(MOTION_BLUR_ID, "BLUR", {"F1"});
        rows[0] = SFXDef{};
        rows[0].Class_Tp = SFX_MOTION_BLUR;
        rows[0].Intensity_S = 5;
        rows[0].Intensity_E = 10;
        rows[0].Time_LType = SFX_LOOP_TIME;
        rows[0].Time_Value = 20;
        rows[1] = SFXDef{};
        codes[0] = {101, {rows, nullptr}};
        codes[1] = {0, {nullptr, nullptr}};
        SFX_Tables.keyed[10] = codes;
        Quads.clear();
        Driver_Table.Drv_Draw_Fade_Quad = [](MeshVertex* a, MeshVertex* b, MeshVertex* c,
                                             MeshVertex* d, float, float, float, float a1,
                                             float a2) {
            Quads.push_back({{a->screenX, b->screenX, c->screenX, d->screenX}, a1, a2});
        };
        K2Object_Factories.MakeUnit = [](u16) -> K2Object* { return new Owner; };
    }
    void TearDown() override {
        Driver_Table.Drv_Draw_Fade_Quad = nullptr;
        SFX_Tables = {};
        FXImgEnv::TearDown();
    }
    SFXStartInfo Record(K2Object* owner) {
        SFXStartInfo info{};
        info.list = rows;
        info.owner = owner;
        info.ownerClass = SFX_OWNER_THIS;
        info.loopType = rows[0].Time_LType;
        info.timeValue = rows[0].Time_Value;
        return info;
    }
    // The blur a start made, kept alive by the test.
    static MotionBlur* Started() {
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (auto* b = dynamic_cast<MotionBlur*>(InstTbl[i]); b && b->GetRefCount() > 0) {
                b->AddRef(0, 0);
                return b;
            }
        return nullptr;
    }
    MotionBlur* Start(BlurTarget* t) {
        EXPECT_EQ(StartSFXMotionBlur(Record(t)), 1);
        return Started();
    }
    BlurTarget* Target() {
        return new BlurTarget(100, 200, {0, 0, 0, 10, 0, 0, 0, 20, 0, 10, 20, 0});
    }

    SFXDef rows[2];
    SFXKeyedRow codes[2];
};

// Capacity 5 and 20 ticks: 20 growing steps (up to 4 records), then 3 of
// fade-out, then the end, which gives back the target.
TEST_F(Blur, ACountedTrailGrowsTwentyTicksAndFadesThree) {
    BlurTarget* t = Target();
    MotionBlur* b = Start(t);
    ASSERT_NE(b, nullptr);
    i32 growing = 0;
    i32 fading = 0;
    i32 maxInUse = 0;
    for (i32 k = 0; k < 40 && b->Running() != FXIMG_FINISHED; ++k) {
        const i32 before = b->Faded();
        Run_Ticks(1);
        maxInUse = std::max(maxInUse, b->InUse());
        if (b->Faded() > before)
            ++fading;
        else if (b->Running() == FXIMG_RUNNING)
            ++growing;
    }
    EXPECT_EQ(growing, 20);
    EXPECT_EQ(fading, 3);
    EXPECT_EQ(maxInUse, 4);
    EXPECT_EQ(b->Running(), FXIMG_FINISHED);
    EXPECT_EQ(b->GetRefCount(), 1);
    EXPECT_NE(std::find(Log.begin(), Log.end(), "owner 99991100"), Log.end());
    EXPECT_EQ(t->movementFlag, 0) << "a faded trail lets the next movement start it again";
}

// Capacity 1 (also from Intensity:S 0): no record is ever in use and
// nothing is drawn.
TEST_F(Blur, CapacityOneDrawsNothing) {
    for (i32 intensity : {1, 0, -3}) {
        rows[0].Intensity_S = intensity;
        MotionBlur* b = Start(Target());
        ASSERT_NE(b, nullptr);
        Run_Ticks(5);
        EXPECT_EQ(b->Capacity(), 1);
        EXPECT_EQ(b->InUse(), 0);
        EXPECT_EQ(b->Draw(0, 0, 0), 0);
        EXPECT_TRUE(Quads.empty());
        b->Release(0, 0);
    }
}

// Capacity 5: step 50; a pair of records gives one quad per point pair,
// the newest pair 150 and 100.
TEST_F(Blur, TheQuadsFadeFiftyPerRecord) {
    MotionBlur* b = Start(Target());
    Run_Ticks(2);
    ASSERT_EQ(b->InUse(), 2);
    EXPECT_EQ(b->Draw(0, 0, 0), 1);
    ASSERT_EQ(Quads.size(), 2u);
    EXPECT_EQ(Quads[0].a1, 150.0f);
    EXPECT_EQ(Quads[0].a2, 100.0f);
    Quads.clear();
    Run_Ticks(5);
    b->Draw(0, 0, Pack_XY(1000, 0));
    std::vector<std::pair<float, float>> alphas;
    for (const Quad& q : Quads) alphas.push_back({q.a1, q.a2});
    EXPECT_EQ(alphas, (std::vector<std::pair<float, float>>{
                          {150, 100}, {150, 100}, {100, 50}, {100, 50}, {50, 0}, {50, 0}}));
    // Points 0 and 1 at x 0 and 10 of the target at 100, the view at 1000.
    EXPECT_EQ(Quads[0].x[0], 1100.0f);
    EXPECT_EQ(Quads[0].x[1], 1110.0f);
}

// The follow point is the target's place plus the offset turned by its
// heading; the points spread around it by Intensity:E tenths.
TEST_F(Blur, PointsSitAroundTheTurnedFollowPoint) {
    rows[0].Pos_X = 10;
    rows[0].Intensity_E = 20;
    BlurTarget* t = new BlurTarget(100, 200, {3, -4, 5, 0, 0, 0});
    t->SetHeading(1.5707964f);
    MotionBlur* b = Start(t);
    Run_Ticks(1);
    ASSERT_EQ(b->InUse(), 1);
    const i16* p = b->Point(0, 0);
    // The offset (10, 0) turned a quarter: (0, 10).
    EXPECT_EQ(p[0], 100 + 6);
    EXPECT_EQ(p[1], 210 - 8);
    EXPECT_EQ(p[2], 5);
}

// With a key shape the trail follows the middle of its own box, at the
// target's place and z 0, and strings the points down by Intensity:E
// hundredths of their x.
TEST_F(Blur, AKeyShapedTrailFollowsTheMiddleOfItsBox) {
    rows[0].Intensity_E = 50;
    BlurTarget* t = new BlurTarget(100, 200, {10, 7, 5, -21, 0, 3});
    MotionBlur* b = Start(t);
    KeyBoxShape own;
    KeyBoxShape keyShape;
    KeyedBlur::Key(b, &own, &keyShape);
    Run_Ticks(1);
    ASSERT_EQ(b->InUse(), 1);
    // The box (-10, -40)..(30, 0): its middle (10, -20).
    const i16* p = b->Point(0, 0);
    EXPECT_EQ(p[0], 110);
    EXPECT_EQ(p[1], 180 + 5);
    EXPECT_EQ(p[2], 5);
    const i16* q = b->Point(0, 1);
    EXPECT_EQ(q[0], 110);
    EXPECT_EQ(q[1], 180 - 10);
    i16 at[3];
    b->GetPosition(at);
    EXPECT_EQ(at[0], 110);
    EXPECT_EQ(at[1], 180);
    EXPECT_EQ(at[2], 0);
    EXPECT_EQ(own.attached, nullptr) << "the key shape is taken off again";
    KeyedBlur::Key(b, nullptr, nullptr);
}

// A unit that stops ends the trail the same tick, without a fade; a dead
// target too.
TEST_F(Blur, AStoppedUnitOrADeadTargetEndsTheTrailAtOnce) {
    for (bool dies : {false, true}) {
        BlurTarget* t = Target();
        t->unit = 1;
        MotionBlur* b = Start(t);
        Run_Ticks(3);
        if (dies)
            t->Kill();
        else
            t->moving = 0;
        Run_Ticks(1);
        EXPECT_EQ(b->Running(), FXIMG_FINISHED);
        EXPECT_EQ(b->Faded(), 0);
        EXPECT_EQ(t->movementFlag, 0);
        b->Release(0, 0);
    }
}

TEST_F(Blur, NoTargetOrNoBlurPointsStartsNothing) {
    EXPECT_EQ(StartSFXMotionBlur(Record(nullptr)), 0);
    EXPECT_EQ(StartSFXMotionBlur(Record(new BlurTarget(1, 1, {}))), 0);
    EXPECT_EQ(Started(), nullptr);
}

class BlurSave : public Blur {
  protected:
    std::string Save_One(K2Object& e) const {
        return effect_save::Save_Part(dir, [&](SaveLoadManager* s) { return e.SL(s); });
    }
    i32 Load_One(const std::string& block) {
        loaded = MakeFXImg(0, MAJOR_MOTIONBLUR);
        return effect_save::Load_Part(dir, block,
                                      [&](SaveLoadManager* s) { return loaded->SL(s); });
    }
    K2Object* loaded = nullptr;
};

// The trail's own fields sit after the image effect's, before the history
// of capacity x points x 6 bytes: check byte, capacity, in use, points,
// faded, then the rest.
TEST_F(BlurSave, ATrailLoadsAndSavesTheSameBytes) {
    MotionBlur* b = Start(Target());
    Run_Ticks(3);
    const std::string block = Save_One(*b);
    ASSERT_EQ(Load_One(block), 1);
    auto* back = dynamic_cast<MotionBlur*>(loaded);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->InUse(), 3);
    EXPECT_EQ(back->Point(2, 1)[0], b->Point(2, 1)[0]);
    EXPECT_EQ(Save_One(*back), block);
    // The image-effect fuzz target loads a trail after a first byte of 2.
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("fximg", "blur.bin", std::string(1, '\2') + block));
}

// A trail whose job ended, or one that never started, has no target and
// waits to be freed: it is saved so and loads; a running one without its
// target does not.
TEST_F(BlurSave, AnEndedOrUnstartedTrailLoadsWithoutItsTarget) {
    BlurTarget* t = Target();
    t->unit = 1;
    MotionBlur* b = Start(t);
    Run_Ticks(3);
    t->moving = 0;
    Run_Ticks(1);
    ASSERT_EQ(b->Running(), FXIMG_FINISHED);
    ASSERT_EQ(b->GetAttachedTarget(), nullptr);
    const std::string block = Save_One(*b);
    ASSERT_EQ(Load_One(block), 1);
    EXPECT_EQ(Save_One(*loaded), block);

    auto* unstarted = new MotionBlur(1);
    ASSERT_EQ(unstarted->StartBlur(Record(new BlurTarget(1, 1, {}))), 0);
    const std::string empty = Save_One(*unstarted);
    ASSERT_EQ(Load_One(empty), 1);
    EXPECT_EQ(Save_One(*loaded), empty);

    MotionBlur* running = Start(Target());
    Run_Ticks(2);
    const std::string alive = Save_One(*running);
    // The image effect's owner flag and index, before its motion byte, the
    // trail's 40 bytes and its history: the flag 0 and no index.
    const size_t ownerWord = alive.size() - 5 * 4 * 6 - 40 - 1 - 8;
    std::string orphan = alive;
    const i32 none = 0;
    std::memcpy(&orphan[ownerWord], &none, 4);
    orphan.erase(ownerWord + 4, 4);
    EXPECT_EQ(Load_One(orphan), 0);
}

TEST_F(BlurSave, BadTrailFieldsFailTheLoad) {
    MotionBlur* b = Start(Target());
    Run_Ticks(3);
    const std::string block = Save_One(*b);
    const size_t own = block.size() - 5 * 4 * 6 - 40;  // the check byte
    struct Case {
        const char* what;
        size_t at;
        i32 value;
    } cases[] = {
        {"capacity not the row's", own + 1, 6}, {"in use at capacity", own + 5, 5},
        {"in use below 0", own + 5, -1},        {"no points", own + 9, 0},
        {"faded past in use", own + 13, 4},     {"points past the bound", own + 9, 1 << 15},
    };
    for (const Case& c : cases) {
        std::string bad = block;
        std::memcpy(&bad[c.at], &c.value, 4);
        EXPECT_EQ(Load_One(bad), 0) << c.what;
    }
    std::string bad = block;
    bad[own] = 'M';
    EXPECT_EQ(Load_One(bad), 0) << "check byte";
    EXPECT_EQ(Load_One(block.substr(0, block.size() - 7)), 0) << "short history";
}

}  // namespace
}  // namespace fximg_test
