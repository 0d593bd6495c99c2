// Saving and loading movement controllers: the fields in their order, the
// target saved only when there is one, a journey's task found again after
// the load, and loads of damaged blocks refused with the controller's
// report instead of indexing outside its lists.
#include <cstring>
#include <string>

#include "core/save/save_load_manager.h"
#include "tests/units/move_fixture.h"
#include "tools/formats/sav_writer.h"

using namespace move_test;

namespace {

constexpr i32 BLOCK = 1000;
constexpr i32 BASE_SIZE = 48;  // without a target
constexpr i32 LAND_OWN_SIZE = 1060;

class MoveSave : public MoveEnv {
  protected:
    void SetUp() override {
        MoveEnv::SetUp();
        Draw(Open_Field(32, 32));
    }
    // The controller's block as saved.
    std::string Save(Movement* m) {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Save("MOVER"), 1);
        EXPECT_EQ(s.BeginBlock(BLOCK), 1);
        const i32 start = s.Tell();
        EXPECT_EQ(m->SL(&s), 1);
        const i32 end = s.Tell();
        s.EndBlock();
        s.Close();
        return dir.read("MOVER.SAV")
            .substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    }
    // Loads a block into the controller: the fatal code (0 when it loads).
    // The fatal code of the load, 0 without one; *result what it gave.
    i32 Load(Movement* m, const std::string& block, i32* result = nullptr) {
        EXPECT_TRUE(SavWriter().block(BLOCK, block).save(dir.file("LOAD.SAV")));
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load("LOAD"), 1);
        EXPECT_EQ(s.GotoBlock(BLOCK), 1);
        i32 loaded = -1;
        const i32 code = world_test::Fatal_Of([&] { loaded = m->SL(&s); }).code;
        if (result) *result = loaded;
        return code;
    }
    static std::string With_I32(std::string block, i32 offset, i32 value) {
        std::memcpy(&block[static_cast<std::size_t>(offset)], &value, 4);
        return block;
    }
};

TEST_F(MoveSave, AStraightJourneySavesItsTargetOnlyWhenItHasOne) {
    auto* target = new Walker(STRAIGHT_KIND, 300, 200);
    auto* w = new Walker(STRAIGHT_KIND, 100, 200);
    auto* first = new OpenMovement;
    w->Use_Mover(first);
    ASSERT_EQ(Move(w, 200, 200), 1);
    Tick();
    EXPECT_EQ(Save(w->Mover()).size(), static_cast<std::size_t>(BASE_SIZE));
    ASSERT_EQ(w->Mover()->MoveToObject(target, 0, 0), 1);
    Tick();
    const std::string saved = Save(w->Mover());
    ASSERT_EQ(saved.size(), static_cast<std::size_t>(BASE_SIZE + 4));
    i32 flag = 0;
    i32 index = 0;
    std::memcpy(&flag, &saved[40], 4);
    std::memcpy(&index, &saved[44], 4);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(index, target->InstanceIndex());

    // Loaded again into the unit's own controller, as a loaded game does.
    const i32 steps = w->Mover()->GetStepsLeft();
    Task* task = w->Mover()->GetTask();
    first->task = nullptr;  // the ring's task goes to the loaded controller
    w->Use_Mover(Create_Movement(1));
    ASSERT_EQ(Load(w->Mover(), saved), 0);
    EXPECT_EQ(w->Mover()->GetOwner(), w);
    EXPECT_EQ(w->Mover()->GetTargetObject(), target);
    EXPECT_EQ(w->Mover()->GetState(), MOVE_STATE_MOVING);
    EXPECT_EQ(w->Mover()->GetStepsLeft(), steps);
    EXPECT_EQ(w->Mover()->GetTask(), nullptr);
    // The ring's task names the controller it drives.
    task->firstArg = w->Mover();
    EXPECT_EQ(w->Mover()->AfterLoad(), 1);
    EXPECT_EQ(w->Mover()->GetTask(), task);
    EXPECT_EQ(Save(w->Mover()), saved);
}

// A ground journey saved mid-walk loads into an equal controller: saving it
// again gives the same bytes, and it finds its task again.
TEST_F(MoveSave, AGroundJourneySavesLoadsAndSavesAlike) {
    auto* w = new Walker(GROUND_KIND, Cell_Centre(4), Cell_Centre(4));
    auto* first = new OpenLand;
    w->Use_Mover(first);
    ASSERT_EQ(Move(w, Cell_Centre(20), Cell_Centre(14)), 1);
    for (i32 i = 0; i < 12; ++i) Tick();
    const std::string saved = Save(w->Mover());
    ASSERT_EQ(saved.size(), static_cast<std::size_t>(BASE_SIZE + LAND_OWN_SIZE));

    Task* task = w->Mover()->GetTask();
    first->task = nullptr;
    auto* copy = new OpenLand;
    w->Use_Mover(copy);
    ASSERT_EQ(Load(copy, saved), 0);
    EXPECT_GT(copy->routeCount, 1);
    EXPECT_EQ(copy->GetMovingBlock(), 1);
    task->firstArg = copy;
    EXPECT_EQ(copy->AfterLoad(), 1);
    EXPECT_EQ(Save(copy), saved);
    // The walk goes on from the loaded state.
    const i32 before = w->placements;
    for (i32 i = 0; i < 5; ++i) Tick();
    EXPECT_GT(w->placements, before);
}

// The turn's heading is not in the block; a unit loaded in the middle of a
// turn turns and walks exactly as the one that was never saved.
TEST_F(MoveSave, AUnitLoadedMidTurnGoesOnAsTheUnbrokenOne) {
    Define_Walker(1009, 2, 60, 8);
    auto* saved = new Walker(1009, Cell_Centre(8), Cell_Centre(8));
    auto* unbroken = new Walker(1009, Cell_Centre(8), Cell_Centre(20));
    auto* first = new OpenLand;
    saved->Use_Mover(first);
    for (Walker* w : {saved, unbroken}) {
        w->SetHeading(1.5f);
        ASSERT_EQ(Move(w, Cell_Centre(24), w->Y() + 64), 1);
    }
    for (i32 i = 0; i < 4; ++i) Tick();
    ASSERT_EQ(saved->Mover()->GetTurning(), 1);
    const std::string block = Save(saved->Mover());
    Task* task = saved->Mover()->GetTask();
    first->task = nullptr;
    auto* loaded = new OpenLand;
    saved->Use_Mover(loaded);
    ASSERT_EQ(Load(loaded, block), 0);
    task->firstArg = loaded;
    ASSERT_EQ(loaded->AfterLoad(), 1);
    for (i32 i = 0; i < 60; ++i) {
        Tick();
        ASSERT_EQ(saved->GetHeading(), unbroken->GetHeading()) << i;
        ASSERT_EQ(saved->X(), unbroken->X()) << i;
        ASSERT_EQ(saved->Y() + 192, unbroken->Y()) << i;
    }
}

// A plan that found no segment leaves the segment index past the count.
TEST_F(MoveSave, AWalkBetweenSegmentsLoads) {
    auto* w = new Walker(GROUND_KIND, Cell_Centre(4), Cell_Centre(4));
    ASSERT_EQ(Move(w, Cell_Centre(20), Cell_Centre(14)), 1);
    for (i32 i = 0; i < 12; ++i) Tick();
    const std::string saved = Save(w->Mover());
    const std::string between = With_I32(With_I32(saved, BASE_SIZE + 512, 0), BASE_SIZE + 916, 1);
    auto* copy = new OpenLand;
    EXPECT_EQ(Load(copy, between), 0);
    EXPECT_EQ(copy->segmentCount, 0);
    EXPECT_EQ(copy->segmentIndex, 1);
    delete copy;
}

TEST_F(MoveSave, DamagedGroundBlocksAreRefused) {
    auto* w = new Walker(GROUND_KIND, Cell_Centre(4), Cell_Centre(4));
    ASSERT_EQ(Move(w, Cell_Centre(20), Cell_Centre(14)), 1);
    for (i32 i = 0; i < 12; ++i) Tick();
    const std::string saved = Save(w->Mover());
    const i32 own = BASE_SIZE;
    const struct {
        const char* what;
        i32 offset;
        i32 value;
    } cases[] = {
        {"owner -1", 36, -1},
        {"owner free", 36, 900},
        {"target flag", 40, 2},
        {"task", 44, -2},
        {"route count", own, 101},
        {"route count negative", own, -1},
        {"route index", own + 404, -1},
        {"route index past", own + 404, 101},
        {"route flag size", own + 508, 101},
        {"segment count", own + 512, 101},
        {"segment index", own + 916, -1},
        {"segment flag size", own + 1020, -1},
    };
    // Each fails the load without a stop: the bytes came from a file.
    for (const auto& c : cases) {
        auto* copy = new OpenLand;
        i32 result = -1;
        EXPECT_EQ(Load(copy, With_I32(saved, c.offset, c.value), &result), 0) << c.what;
        EXPECT_EQ(result, 0) << c.what;
        delete copy;
    }
    auto* copy = new OpenLand;
    i32 result = -1;
    EXPECT_EQ(Load(copy, saved.substr(0, 600), &result), 0) << "a short block";
    EXPECT_EQ(result, 0);
    delete copy;
    Movement* plain = Create_Movement(1);
    EXPECT_EQ(Load(plain, With_I32(saved.substr(0, BASE_SIZE), 36, -1), &result), 0);
    EXPECT_EQ(result, 0);
    delete plain;
}

TEST_F(MoveSave, SavingAControllerWithoutOwnerStopsTheProgram) {
    Movement* m = Create_Movement(2);
    SaveLoadManager s;
    ASSERT_EQ(s.Open4Save("MOVER"), 1);
    ASSERT_EQ(s.BeginBlock(BLOCK), 1);
    const world_test::Fatal f = world_test::Fatal_Of([&] { m->SL(&s); });
    EXPECT_EQ(f.code, 12132);
    EXPECT_EQ(f.text, "Movement::DoSL ERROR0");
    s.Close();
    delete m;
}

}  // namespace
