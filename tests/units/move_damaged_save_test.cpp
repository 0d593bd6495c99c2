// Every movement kind's saved block, damaged in each place its load checks:
// the load answers 0 (or the unit that owns the controller refuses it once
// the ring is back), and no damage stops the program. Saving keeps its
// fatal reports.
#include <functional>
#include <string>

#include "core/sched/scheduler.h"
#include "tests/units/flight_fixture.h"

using namespace flight_test;

namespace {

constexpr i32 DAMAGED_SHOT_KIND = 1132;
// The base block of a journey with a target: 36 bytes of journey, the
// owner, the target flag and index, the task's ring position; the own
// fields follow.
constexpr std::size_t AT_OWNER = 36;
constexpr std::size_t AT_TARGET_FLAG = 40;
constexpr std::size_t AT_TARGET = 44;
constexpr std::size_t AT_TASK = 48;
constexpr std::size_t AT_OWN = 52;
constexpr i32 EMPTY_SLOT = 900;
constexpr i32 PAST_TABLE = 1 << 20;

class MoveDamagedSave : public FlightEnv {
  protected:
    void SetUp() override {
        FlightEnv::SetUp();
        Define_Flyer(FLYER_KIND, 60, 5, 20, 80, 30, 10);
        Define_Flyer(DAMAGED_SHOT_KIND, 150, 0, 0, 0, 0, 0);
    }
    // A unit that suits the movement kind, on its way to a target.
    static Walker* Journey_Of(i32 kind, Walker* target) {
        Walker* w = nullptr;
        if (kind <= 1) {
            w = new Walker(move_test::STRAIGHT_KIND, 100, 400);
        } else if (kind == 2) {
            w = new Walker(move_test::GROUND_KIND, move_test::Cell_Centre(4),
                           move_test::Cell_Centre(24));
        } else {
            w = new Flyer(kind <= 4 ? FLYER_KIND : DAMAGED_SHOT_KIND, 100, 400);
        }
        w->Use_Mover(Create_Movement(kind));
        EXPECT_EQ(w->Mover()->MoveToObject(target, 0, 0), 1) << kind;
        return w;
    }
};

TEST_F(MoveDamagedSave, EveryKindFailsTheLoadOfADamagedBlockWithoutAStop) {
    auto* target = new Walker(move_test::STRAIGHT_KIND, move_test::Cell_Centre(24),
                              move_test::Cell_Centre(30));
    using Damage = std::function<std::string(const std::string&)>;
    const auto at = [](std::size_t offset, i32 value) -> Damage {
        return [=](const std::string& b) { return With_I32(b, offset, value); };
    };
    const auto cut = [](std::size_t keep) -> Damage {
        return [=](const std::string& b) { return b.substr(0, keep); };
    };
    const Damage shorter = [](const std::string& b) { return b.substr(0, b.size() - 1); };
    // Kinds -1 apply to every kind.
    const struct {
        const char* what;
        i32 kind;
        Damage damage;
    } cases[] = {
        {"owner -1", -1, at(AT_OWNER, -1)},
        {"owner in an empty slot", -1, at(AT_OWNER, EMPTY_SLOT)},
        {"owner past the table", -1, at(AT_OWNER, PAST_TABLE)},
        {"target flag", -1, at(AT_TARGET_FLAG, 2)},
        {"target in an empty slot", -1, at(AT_TARGET, EMPTY_SLOT)},
        {"target past the table", -1, at(AT_TARGET, PAST_TABLE)},
        {"task below -1", -1, at(AT_TASK, -2)},
        {"cut in the journey", -1, cut(30)},
        {"cut by a byte", -1, shorter},
        {"route count", 2, at(AT_OWN, 101)},
        {"route index", 2, at(AT_OWN + 404, -1)},
        {"segment flag size", 2, at(AT_OWN + 1020, 101)},
        {"curve step past its count", 3, at(AT_OWN, 1 << 16)},
        {"curve count", 4, at(AT_OWN + 4, -1)},
        {"plan count", 3, at(AT_OWN + 68, 101)},
        {"plan index", 4, at(AT_OWN + 68 + 4 + 600, -1)},
    };
    for (i32 kind = 0; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        Walker* w = Journey_Of(kind, target);
        for (i32 t = 0; t < 6; ++t) Tick();
        ASSERT_NE(w->Mover()->GetTask(), nullptr);
        const std::string saved = Save(w->Mover());
        for (const auto& c : cases) {
            if (c.kind != -1 && c.kind != kind) continue;
            SCOPED_TRACE(c.what);
            Movement* m = Create_Movement(kind);
            m->SetOwner(w);
            EXPECT_EQ(Load(m, c.damage(saved)), 0);
            delete m;
        }

        // The ring position must hold this controller's journey: the unit
        // that owns a controller whose position holds another task, or
        // none, refuses the load.
        Task* own = w->Mover()->GetTask();
        const i32 ownIndex = Task2Index(own);
        const i32 other = ownIndex == 0 ? 1 : 0;
        auto* holder = new Walker(move_test::STRAIGHT_KIND, 300, 300);
        for (i32 index : {other, MajorScheduler->taskCount, ownIndex}) {
            SCOPED_TRACE(index);
            holder->Use_Mover(Create_Movement(kind));
            ASSERT_EQ(Load(holder->Mover(), With_I32(saved, AT_TASK, index)), 1);
            EXPECT_EQ(holder->AfterLoad(), 0);
        }
        // Once the ring's task names the loaded controller, it is found.
        holder->Use_Mover(Create_Movement(kind));
        ASSERT_EQ(Load(holder->Mover(), saved), 1);
        own->firstArg = holder->Mover();
        EXPECT_EQ(holder->AfterLoad(), 1);
        EXPECT_EQ(holder->Mover()->GetTask(), own);
        own->firstArg = w->Mover();
        delete holder;
        w->Mover()->Stop();
    }
}

// Saving stays strict: a controller that has lost its owner is a broken
// invariant of the running game.
TEST_F(MoveDamagedSave, SavingAnyKindWithoutAnOwnerStops) {
    for (i32 kind = 0; kind <= 8; ++kind) {
        Movement* m = Create_Movement(kind);
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Save("ORPHAN"), 1);
        ASSERT_EQ(s.BeginBlock(FLIGHT_BLOCK), 1);
        const world_test::Fatal f = world_test::Fatal_Of([&] { m->SL(&s); });
        EXPECT_NE(f.code, 0) << kind;
        s.Close();
        delete m;
    }
}

}  // namespace
