// Image effects step by step: the play modes' frames, fades and ends, the
// freeze with the owner, the ore shimmer, the trigger on the owner, and what
// each job gives back, in which order, when its effect ends.
#include <cstring>
#include <functional>

#include "engine/memory/node_pool.h"
#include "tests/effects/fximg_fixture.h"
#include "world/map/map.h"

namespace fximg_test {
namespace {

class FXImgSteps : public FXImgEnv {};

struct PlayCase {
    const char* name;
    u16 kind;
    u8 playMode;
    i32 parameter;
    std::vector<i32> frames;  // after each step; the last step ends it
    std::vector<i32> alphas;
};

TEST_F(FXImgSteps, PlayModesStepTheirFramesAndFadesThenEnd) {
    const std::vector<PlayCase> cases = {
        {"one-frame play once", ONE, FXIMG_PLAY_ONCE, 1, {1}, {255}},
        {"four-frame play once", FOUR, FXIMG_PLAY_ONCE, 1, {1, 2, 3, 4}, {255, 255, 255, 255}},
        // -255 / 4 truncates to -63: the alpha falls by 63 at each wrap.
        {"loop and fade over 4",
         FOUR,
         FXIMG_PLAY_LOOP_FADE,
         4,
         {1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0},
         {255, 255, 255, 192, 192, 192, 192, 129, 129, 129, 129, 66, 66, 66, 66, 3}},
        // A loop count of 0 would divide by zero and never end: it is 1.
        {"loop and fade over 0", FOUR, FXIMG_PLAY_LOOP_FADE, 0, {1, 2, 3, 0}, {255, 255, 255, 0}},
        // One pass, then the last frame for two more steps.
        {"hold for 3",
         FOUR,
         FXIMG_PLAY_HOLD,
         3,
         {1, 2, 3, 3, 3, 3},
         {255, 255, 255, 255, 255, 255}},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        Effect* e = Make(c.kind);
        ASSERT_EQ(e->Start(Pack_XY(100, 100), 0, 1, FXIMG_DRAW_ALPHA, 1, c.playMode, c.parameter),
                  1);
        for (size_t step = 0; step < c.frames.size(); ++step) {
            EXPECT_EQ(e->running, FXIMG_RUNNING) << "before step " << step + 1;
            e->Process();
            EXPECT_EQ(e->frame, c.frames[step]) << "step " << step + 1;
            EXPECT_EQ(e->alpha, c.alphas[step]) << "step " << step + 1;
        }
        EXPECT_EQ(e->running, FXIMG_FINISHED);
    }
}

TEST_F(FXImgSteps, AnOwnerWithBothFreezeBitsHoldsTheEffectUntilAStopOrItsDeath) {
    for (const char* end : {"stop", "death", "thaw"}) {
        SCOPED_TRACE(end);
        auto* owner = new Owner(1001, 100, 100, 0);
        Effect* e = Make(FOUR);
        e->SetOwnerObject(owner);
        ASSERT_EQ(e->Start(Pack_XY(100, 100), 0, 1, 1, 1, FXIMG_PLAY_LOOP_FADE, 2), 1);
        owner->effects = 0x20 | 0x800;
        for (i32 k = 0; k < 6; ++k) e->Process();
        EXPECT_EQ(e->frame, 0);
        EXPECT_EQ(e->running, FXIMG_RUNNING);
        owner->effects = 0x800;  // one bit alone does not freeze
        e->Process();
        EXPECT_EQ(e->frame, 1);
        owner->effects = 0x20 | 0x800;
        if (end == std::string("stop")) e->stopRequest = 1;
        if (end == std::string("death")) owner->Kill();
        if (end == std::string("thaw")) owner->effects = 0;
        e->Process();
        EXPECT_EQ(e->running, end == std::string("thaw") ? FXIMG_RUNNING : FXIMG_FINISHED);
    }
}

TEST_F(FXImgSteps, PlayModeThreeLoopsWhileTheOwnerHasItsBits) {
    auto* owner = new Owner(1001, 100, 100, 0);
    Effect* e = Make(FOUR);
    e->SetOwnerObject(owner);
    ASSERT_EQ(e->Start(Pack_XY(100, 100), 0, 1, 1, 1, FXIMG_PLAY_WHILE_EFFECT, 0x40), 1);
    owner->effects = 0x40;
    for (i32 k = 0; k < 9; ++k) e->Process();
    EXPECT_EQ(e->frame, 1);
    EXPECT_EQ(e->running, FXIMG_RUNNING);
    owner->effects = 0;
    e->Process();
    EXPECT_EQ(e->running, FXIMG_FINISHED);
}

struct OreCase {
    i32 ore;
    std::vector<i32> frames;
    std::vector<i32> hidden;
};

TEST_F(FXImgSteps, AnOreShimmerSwingsWithTheOreLeft) {
    const std::vector<OreCase> cases = {
        {600, {1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 5, 6, 7}, std::vector<i32>(14, 0)},
        // Low 0: one hidden step at the bottom of each swing.
        {50,
         {1, 2, 2, 1, 0, 0, 1, 2, 2, 1, 0, 0, 1, 2},
         {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0}},
        // No ore: hidden throughout; the bottom turns without a pause.
        {0, {1, 2, 2, 1, 0, 1, 2, 2, 1, 0, 1, 2, 2, 1}, std::vector<i32>(14, 1)},
    };
    for (const OreCase& c : cases) {
        SCOPED_TRACE(c.ore);
        auto* site = new Owner(1556, 300, 300, 0);
        site->ore = c.ore;
        Effect* e = Make(EIGHT);
        ASSERT_GT(e->StartStructOverlay(site, 0), 0);
        EXPECT_EQ(e->drawMode, FXIMG_DRAW_SHADOW);
        for (size_t step = 0; step < c.frames.size(); ++step) {
            e->Overlay_Step();
            EXPECT_EQ(e->frame, c.frames[step]) << "step " << step + 1;
            EXPECT_EQ(e->drawMode == FXIMG_DRAW_HIDDEN, c.hidden[step] == 1) << "step " << step + 1;
        }
        EXPECT_EQ(e->running, FXIMG_RUNNING);
    }
}

TEST_F(FXImgSteps, AnAttachedOverlayOnAUnitWithoutItsStateEndsAtItsFirstStep) {
    auto* unit = new Owner(1001, 100, 100, 0);
    unit->effects = 0x8000;
    Effect* kept = Make(FOUR);
    Effect* lost = Make(FOUR);
    ASSERT_GT(kept->StartAttached(unit, 0x8000), 0);
    ASSERT_GT(lost->StartAttached(unit, 0x10), 0);
    Run_Ticks(3);  // first due at tick 2
    EXPECT_EQ(kept->running, FXIMG_RUNNING);
    EXPECT_EQ(kept->frame, 1);
    EXPECT_EQ(lost->running, FXIMG_FINISHED);
    EXPECT_EQ(lost->IsInserted(), 0);
}

// The unit code's pictures: a structure's overlay lasts, a building
// structure's image ends with its building state.
TEST_F(FXImgSteps, TheUnitCodesStructurePicturesStartOnTheirStructure) {
    ASSERT_TRUE(Unit_Place_Hooks.startStructOverlay && Unit_Hooks.attachProductionImage);
    auto* hall = new Owner(1501, 200, 200, 0);
    hall->effects = 0x20000;
    ASSERT_EQ(Unit_Place_Hooks.startStructOverlay(hall, FOUR), 1);
    ASSERT_EQ(Unit_Hooks.attachProductionImage(hall, FOUR), 1);
    auto pictures = [hall] {
        std::vector<FXImg*> found;
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (auto* fx = dynamic_cast<FXImg*>(InstTbl[i]))
                if (fx->GetAttachedTarget() == hall && fx->Running() == FXIMG_RUNNING)
                    found.push_back(fx);
        return found;
    };
    Run_Ticks(3);
    EXPECT_EQ(pictures().size(), 2u);
    hall->effects = 0;
    Run_Ticks(3);
    ASSERT_EQ(pictures().size(), 1u);
    EXPECT_EQ(pictures()[0]->GetAction(), 1);  // the overlay's action
}

TEST_F(FXImgSteps, APlayOnceEffectStartsItsFollowUpWhereItEnds) {
    Effect* e = Make(ONE);
    e->followUpId = FOUR;
    ASSERT_EQ(e->Start(Pack_XY(120, 80), 5, 1, 1, 1, FXIMG_PLAY_ONCE, 1), 1);
    Run_Ticks(1);
    FXImg* next = nullptr;
    for (i32 i = 0; i < _gMaxInstances; ++i)
        if (InstTbl[i] && InstTbl[i] != e && InstTbl[i]->ID() == FOUR)
            next = static_cast<FXImg*>(InstTbl[i]);
    ASSERT_NE(next, nullptr);
    i16 at[3];
    next->GetPosition(at);
    EXPECT_EQ(at[0], 120);
    EXPECT_EQ(at[1], 80);
    EXPECT_EQ(at[2], 5);
    EXPECT_EQ(next->Running(), FXIMG_RUNNING);
}

TEST_F(FXImgSteps, TheTriggerFrameRunsTheOwnerOncePerPass) {
    auto* caster = new Owner(1001, 100, 100, 0);
    caster->AddRef(0, 0);  // the reference the caller hands over
    Effect* e = Make(FOUR);
    ASSERT_EQ(e->StartWithOwner(Pack_XY(100, 100), 0, 1, caster, 2), 1);
    Run_Ticks(3);  // due at 2: frame 1
    EXPECT_TRUE(Log.empty());
    Run_Ticks(1);  // frame 2
    EXPECT_EQ(Log, std::vector<std::string>{"owner process"});
    Run_Ticks(2);  // frame 3, then the end: the owner's reference goes back
    EXPECT_EQ(Log, (std::vector<std::string>{"owner process", "owner 99991100", "self 99991101"}));
}

struct JobCase {
    i32 job;
    std::function<void(Effect*, Owner*)> start;
    std::vector<std::string> releases;
};

// Loaded-only jobs are scheduled by hand on an effect holding its owner.
void Schedule_Loaded(Effect* e, Owner* o, i32 job) {
    e->SetOwnerObject(o);
    o->AddRef(0, 0);
    e->running = FXIMG_RUNNING;
    e->SetAction(1);
    e->Place(Pack_XY(100, 100), 0);
    ASSERT_NE(AddTask(LookupByID(job), static_cast<K2Object*>(e), nullptr, 0), nullptr);
}

TEST_F(FXImgSteps, EachJobGivesBackTheOwnerAndItselfInItsOrder) {
    const std::vector<JobCase> cases = {
        {JOB_FXIMG,
         [](Effect* e, Owner* o) {
             e->SetOwnerObject(o);
             e->Start(Pack_XY(100, 100), 0, 1, 1, 1, FXIMG_PLAY_ONCE, 1);
         },
         {"owner 99991100", "self 99991101"}},
        {JOB_FXIMG_ATTACHED,
         [](Effect* e, Owner* o) { e->StartAttached(o, 0x10); },
         {"self 99991106", "owner 99991107"}},
        {JOB_FXIMG_OVERLAY,
         [](Effect* e, Owner* o) {
             o->effects = 0x800;
             e->StartStructOverlay(o, 0);
         },
         {"self 99991108", "owner 99991109"}},
        {JOB_FXIMG_COUNTDOWN,
         [](Effect* e, Owner* o) {
             e->mirror = 2;  // the interval of 1 takes two steps
             Schedule_Loaded(e, o, JOB_FXIMG_COUNTDOWN);
         },
         {"owner 99991102", "self 99991103"}},
        {JOB_FXIMG_LOOP,
         [](Effect* e, Owner* o) {
             Schedule_Loaded(e, o, JOB_FXIMG_LOOP);
             o->Kill();
         },
         {"self 99991104", "owner 99991105"}},
        {JOB_FXIMG_DRIFT,
         [](Effect* e, Owner* o) { Schedule_Loaded(e, o, JOB_FXIMG_DRIFT); },
         {"owner 99991110", "self 99991111"}},
        {JOB_FXIMG_SFX,
         [](Effect* e, Owner* o) { Schedule_Loaded(e, o, JOB_FXIMG_SFX); },
         {"owner 99991112", "self 99991113"}},
    };
    for (const JobCase& c : cases) {
        SCOPED_TRACE(c.job);
        auto* owner = new Owner(1001, 100, 100, 0);
        Effect* e = Make(ONE);
        c.start(e, owner);
        Log.clear();
        Run_Ticks(5);
        EXPECT_EQ(Log, c.releases);
        EXPECT_EQ(e->IsInserted(), 0);
        EXPECT_EQ(e->GetLifeState(), 1);
        EXPECT_EQ(owner->GetRefCount(), 1);
    }
}

TEST_F(FXImgSteps, TheDriftStepMovesUpAndAsideUntilTheLastFrame) {
    auto* owner = new Owner(1001, 100, 100, 0);
    Effect* e = Make(FOUR);
    const float factor = 3.0f;  // half of 3 per step rounds to 2
    std::memcpy(&e->driftFactor, &factor, sizeof factor);
    Schedule_Loaded(e, owner, JOB_FXIMG_DRIFT);
    for (i32 k = 0; k < 3; ++k) e->Drift_Step();
    i16 at[3];
    e->GetPosition(at);
    EXPECT_EQ(at[0], 106);
    EXPECT_EQ(at[1], 97);
    e->Drift_Step();
    EXPECT_EQ(e->running, FXIMG_FINISHED);
}

// On a real map's object grid an effect drifting across the map's top edge,
// either way and into the small negative coordinates that share row 0, is
// found in its cell when its job takes it off the map, and leaves no cell
// naming it.
TEST_F(FXImgSteps, ADriftOverTheMapsEdgeLeavesTheEffectInTheCellItIsRemovedFrom) {
    struct Case {
        i16 startY;
        i32 driftStep;
        i32 steps;
    } cases[] = {{70, 40, 2}, {10, 20, 1}, {10, 80, 1}, {-10, -80, 1}, {-100, 20, 3}};
    ASSERT_EQ(Dbg_Init_Node_Heap(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startY);
        auto* map = new Map;
        CurrentMap = map;
        ASSERT_EQ(map->AllocGrid(4, 8), 1);
        Map_AttachObjectGrid();
        auto* owner = new Owner(1001, 100, 100, 0);
        Effect* e = Make(EIGHT);
        Schedule_Loaded(e, owner, JOB_FXIMG_DRIFT);
        e->RemoveFromMap();
        e->Place(Pack_XY(100, c.startY), 0);
        e->driftStep = c.driftStep;
        const i32 fatal = Fatal_Of([&] {
            for (i32 k = 0; k < c.steps; ++k) e->Drift_Step();
            e->running = FXIMG_FINISHED;
            Run_Ticks(3);
        });
        EXPECT_EQ(fatal, 0);
        EXPECT_EQ(e->IsInserted(), 0);
        for (i32 column = 0; column < map->objectColumns; ++column)
            for (i32 row = 0; row < map->objectRows; ++row)
                EXPECT_EQ(map->Cell(column, row)->first, 0u) << column << "," << row;
        delete map;
        CurrentMap = nullptr;
    }
    Dbg_End_Node_Heap();
}

}  // namespace
}  // namespace fximg_test
