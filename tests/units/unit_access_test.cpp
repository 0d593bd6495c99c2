// The record's smaller operations: speed and stats, questions passed to the
// mover and weapon set, the heading shared with shadow and rider, the build
// timer, the minimap colour, target holders, and the factories' services.
#include <gtest/gtest.h>

#include "core/shell/game_info.h"
#include "engine/display/display_state.h"
#include "tests/units/unit_fixture.h"

using namespace unit_test;

namespace {

// Exercises units built on a small definition, checking what their getters answer and what they
// pass on to attached objects. A test first defines the kind, then puts a factory into Unit_Hooks,
// and only then builds the unit, since the mover, weapons, shadow, hold and idle task come from
// those hooks. The factories leave pointers in statics or hand out recording classes, so the test
// can steer a part and read what reached it. Global tables changed along the way, such as
// Driver_Table and K2Object_Factories, are put back or emptied at the end of the test.
class UnitAccess : public UnitEnv {};

// A controller whose state and steps the test sets.
class StandInMover : public Movement {
  public:
    i32 GetMovingBlock() override { return 1; }
    // Only records the value, so that a test can see whether building a unit of some kind called
    // it.
    void SetTargetNoBlock(i32 v) override { targetNoBlock = v; }
    void Set(i32 s, i32 steps) {
        state = s;
        stepsLeft = static_cast<i16>(steps);
    }
    i32 targetNoBlock = 0;
};

TEST_F(UnitAccess, SpeedAndBoostedStat) {
    // The 6 placed at 21 comes back as the speed and the 250 placed at 161 as the stat before any
    // bonus.
    ASSERT_EQ(
        Create_Definition(1005, Unit_Row(1005, "U").i32_at(21, 6).i32_at(161, 250).str().data(),
                          UNIT_ROW_SIZE),
        1);
    auto* u = new OpenUnit(1005);
    EXPECT_FLOAT_EQ(u->GetSpeed(), 6.0f);
    u->SetStatMultiplier(1.3f);
    EXPECT_FLOAT_EQ(u->GetSpeed(), 6.0f * 1.3f);
    EXPECT_FLOAT_EQ(u->GetStatMultiplier(), 1.3f);
    EXPECT_EQ(u->GetBoostedStat(), 250);
    u->SetStatBonus(10);
    // 250 + 10 = 260, which wraps to 260 - 256 = 4.
    EXPECT_EQ(u->GetBoostedStat(), 4);  // a byte
    u->SetStatModifier(-20);
    EXPECT_EQ(u->GetStatModifier(), -20);
}

TEST_F(UnitAccess, MovementQueries) {
    // Static, so the hook's captureless lambda can write it. It points at the mover made last.
    static StandInMover* mover = nullptr;
    Unit_Hooks.createMovement = [](i32) -> Movement* { return mover = new StandInMover; };
    Define(1005);
    Define(1114);
    auto* u = new OpenUnit(1005);
    // State 0 answers 0 even with 5 steps left. In the other states shown the steps are the
    // answer, but never less than 1: state 3 with 0 steps still gives 1. State 6 counts as moving
    // yet not as active.
    const struct {
        i32 state;
        i32 steps;
        i32 moving;
        i32 active;
    } cases[] = {{0, 5, 0, 0}, {3, 5, 5, 1}, {3, 0, 1, 1}, {4, 2, 2, 1}, {6, 2, 2, 0}};
    for (const auto& c : cases) {
        mover->Set(c.state, c.steps);
        EXPECT_EQ(u->IsMoving(), c.moving) << c.state << " " << c.steps;
        EXPECT_EQ(u->IsMoverActive(), c.active) << c.state;
    }
    // The mover is still in state 6 from the last case, so it can be busy while not active.
    EXPECT_EQ(u->IsMoverBusy(), 1);
    EXPECT_EQ(mover->targetNoBlock, 0);
    new OpenUnit(1114);
    // Building the 1114 has replaced mover, so this reads the second unit's controller, not the
    // one that stayed at 0 above.
    EXPECT_EQ(mover->targetNoBlock, 1);
    // Without the factory the next unit has no mover, and its queries must answer 0 rather than
    // reach for one.
    Unit_Hooks.createMovement = nullptr;
    auto* still = new OpenUnit(1005);
    EXPECT_EQ(still->IsMoving(), 0);
    EXPECT_EQ(still->IsMoverBusy(), 0);
    EXPECT_EQ(still->GetMoverTargetNoBlock(), 0);
}

TEST_F(UnitAccess, StrengthIsTheRangesTimesHP) {
    Define(1005, 0, 0, 0, 12);
    auto* bare = new OpenUnit(1005);
    // Both start at 1 so that the zeros below prove the call wrote them, even for a unit without
    // weapons.
    i32 a = 1;
    i32 b = 1;
    EXPECT_EQ(bare->GetStrengthValues(&a, &b), 1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    Unit_Hooks.createAttacker = Hero_Weapons;
    auto* armed = new OpenUnit(1005);
    armed->GetStrengthValues(&a, &b);
    // With 12 hit points, 36 is 3 * 12 and 60 is 5 * 12.
    EXPECT_EQ(a, 36);
    EXPECT_EQ(b, 60);
    EXPECT_EQ(armed->GetWeaponCount(), 3);
    EXPECT_EQ(armed->GetWeaponIdAt(2), 2032);
    EXPECT_EQ(armed->IsAttacking(), 0);
}

// A drawable object that records the headings it is given.
class Heading : public Thing {
  public:
    using Thing::Thing;
    // Keeps the whole list of headings, so a test can tell a heading not passed on from one passed
    // on twice.
    void SetHeading(float a) override { turned.push_back(a); }
    i32 IsRiding() override { return riding; }
    std::vector<float> turned;
    i32 riding = 1;
};

// A hold with one fixed passenger. It keeps a plain pointer and does not release it; null means an
// empty hold.
class OneRider : public Cargo {
  public:
    explicit OneRider(K2Object* r) : rider(r) {}
    K2Object* GetFirstPassenger() override { return rider; }
    i32 Unload(i32) override { return 1; }
    void StopTask() override {}
    i32 DoSL(SaveLoadManager*) override { return 1; }
    i32 AfterLoad() override { return 1; }
    K2Object* rider;
};

TEST_F(UnitAccess, TheShadowAndARidingPassengerTurnWithTheUnit) {
    static Heading* shadow = nullptr;
    static Heading* rider = nullptr;
    // Must exist before the carrier is built, because the hold factory reads this pointer when it
    // is called.
    rider = new Heading(1005);
    Unit_Hooks.newShadow = [](Unit*) -> K2Object* { return shadow = new Heading(1001); };
    Unit_Hooks.newCargo = [](i32) -> Cargo* { return new OneRider(rider); };
    Define(1137);
    auto* carrier = new OpenUnit(1137);
    carrier->SetHeading(1.5f);
    EXPECT_EQ(shadow->turned, std::vector<float>{1.5f});
    EXPECT_TRUE(rider->turned.empty());  // not carrying riders yet
    // This flag opens the way to the passenger; the shadow was turned without it.
    carrier->SetCarrier(1);
    carrier->SetHeading(2.0f);
    EXPECT_EQ(rider->turned, std::vector<float>{2.0f});
    // The carrier flag stays set, so it is the passenger's own answer that now stops the heading:
    // its list keeps just the 2.0.
    rider->riding = 0;
    carrier->SetHeading(2.5f);
    EXPECT_EQ(rider->turned.size(), 1u);
    EXPECT_FLOAT_EQ(carrier->GetHeading(), 2.5f);
}

TEST_F(UnitAccess, TheBuildTimerRestartsAnIdleBehaviour) {
    ASSERT_EQ(
        Create_Definition(1005, Unit_Row(1005, "U").i32_at(141, 60).str().data(), UNIT_ROW_SIZE),
        1);
    auto* plain = new OpenUnit(1005);
    EXPECT_EQ(plain->ResetBuildTimer(), 0);
    // Installed after the first unit was built, so only the second gets this idle task and a
    // non-zero answer.
    Unit_Hooks.newIdleTask = [](i32) -> IdleTask* { return new StandInIdle; };
    auto* u = new OpenUnit(1005);
    EXPECT_EQ(u->ResetBuildTimer(), 7);
}

// Counts exactly one team number as its ally, 0 until the test changes it.
struct AlliedTo : Team {
    i32 Number() const override { return 0; }
    i32 Kind() const override { return 0; }
    i32 IsComputer() const override { return 0; }
    i32 IsAllied(i32 t) const override { return t == ally; }
    void DrawStatusLine(i32, i32, i32, i32) override {}
    i32 SL(SaveLoadManager*) override { return 1; }
    i32 ally = 0;
};

TEST_F(UnitAccess, MinimapColourOnTheUnitsCells) {
    // Puts the team number in the red part, so the colour shows whose it is: team 4 gives 4 * 100
    // + 2 * 10 + 3 = 423, team 5 gives 523.
    Unit_Hooks.teamColour = [](i32 team, u8* rgb) {
        rgb[0] = static_cast<u8>(team);
        rgb[1] = 2;
        rgb[2] = 3;
        return 1;
    };
    // The table is global; the whole copy is restored at the end so that later tests do not draw
    // with this colour function.
    const DriverTable saved = Driver_Table;
    Driver_Table.Drv_Make_Color = [](i32 r, i32 g, i32 b) { return u32(r * 100 + g * 10 + b); };
    ASSERT_EQ(CreateGameInfoManager(), 1);
    AlliedTo local;
    GetGameInfoManager()->localTeam = &local;
    Define(1005);
    Define(1502);
    auto* u = new OpenUnit(1005);
    u->SetTeamIndex(4);
    u->Set_Position(100, 40, 0);  // cell 3, 1
    auto* s = new OpenUnit(1502);
    s->SetTeamIndex(5);
    s->Set_Position(100, 40, 0);
    // The 1005 answers on its own cell alone. The 1502 also covers 4,2, one further both ways, but
    // neither 5,2 nor 2,1. A cell outside the unit gives 0.
    const struct {
        OpenUnit* unit;
        i32 cx;
        i32 cy;
        i16 colour;
    } cases[] = {{u, 3, 1, 423}, {u, 4, 1, 0}, {u, 3, 2, 0}, {s, 3, 1, 523},
                 {s, 4, 2, 523}, {s, 5, 2, 0}, {s, 2, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.unit->GetMinimapColour(c.cx, c.cy), c.colour) << c.cx << "," << c.cy;
    // A level of 50 counts as cloaked and hides the unit from a local team that is not allied to
    // team 4; the alliance set below brings the colour back.
    u->cloakLevel = 50;
    EXPECT_EQ(u->GetMinimapColour(3, 1), 0);
    local.ally = 4;
    EXPECT_EQ(u->GetMinimapColour(3, 1), 423);
    // The team lives on this test's stack, so the manager lets go of it before being deleted.
    GetGameInfoManager()->localTeam = nullptr;
    DeleteGameInfoManager();
    Driver_Table = saved;
}

TEST_F(UnitAccess, TargetHoldersKeepAReferenceWhileInUse) {
    auto* target = new Thing(1005);
    UnitTarget t{};
    EXPECT_EQ(t.GetPosition(), nullptr);
    EXPECT_EQ(t.SetUnit(nullptr, 1), 0);
    EXPECT_EQ(t.SetUnit(target, 74280014), 1);
    // One reference from creation and one taken by the holder; Release gives back only the
    // holder's.
    EXPECT_EQ(target->GetRefCount(), 2);
    EXPECT_EQ(t.Release(), 1);
    EXPECT_EQ(target->GetRefCount(), 1);
    EXPECT_EQ(t.inUse, 0);
    EXPECT_EQ(t.Release(), 0);
    EXPECT_EQ(t.SetPosition(Pack_XY(7, 8), 9), 1);
    ASSERT_NE(t.GetPosition(), nullptr);
    EXPECT_EQ(t.GetPosition()[0], 7);
    EXPECT_EQ(t.GetPosition()[1], 8);
    EXPECT_EQ(t.GetPosition()[2], 9);
    // The holder still has the position set above. Neither setter may replace a target in use:
    // Release has to come first, or the program stops.
    defs_test::Expect_Fatal([&] { t.SetPosition(0, 0); }, 4334333);
    defs_test::Expect_Fatal([&] { t.SetUnit(target, 1); }, 4334334);
}

class Refreshed : public Thing {
  public:
    using Thing::Thing;
    i32 IsUnit() override { return 1; }
    void RefreshFromTeam() override { ++refreshed; }
    i32 refreshed = 0;
};

TEST_F(UnitAccess, RefreshingATeamsUnitsAndRebuildingThemForALoad) {
    auto* mine = new Refreshed(1005);
    auto* other = new Refreshed(1005);
    auto* gone = new Refreshed(1005);
    mine->team = 3;
    other->team = 4;
    // Deleted before the call, so the refresh has to get along with an instance that is already
    // gone.
    delete gone;
    Team_RefreshUnits(3);
    EXPECT_EQ(mine->refreshed, 1);
    EXPECT_EQ(other->refreshed, 0);

    Install_Unit_Factories();
    // The factory makes a unit without a record, waiting to be filled by a load, hence the index
    // of -1.
    K2Object* empty = CreateK2Object(1024, MAJOR_UNIT);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->IsUnit(), 1);
    EXPECT_EQ(empty->InstanceIndex(), -1);
    EXPECT_EQ(empty->IsSelected(), 1);
    delete empty;
    // The factories are global and would otherwise stay installed for later tests.
    K2Object_Factories = {};
}

}  // namespace

// A hold answers whether it takes the rider; one that refuses leaves the
// unit not carrying and the answer 0, as does having no hold.
class ChoosyHold : public OneRider {
  public:
    using OneRider::OneRider;
    // Notes the request before answering, so a refused rider is recorded too.
    i32 TakeRider(i32 r) override {
        asked.push_back(r);
        return takes;
    }
    // Static, because the hold is made inside the hook and the test keeps no pointer to it. The
    // list outlives a test and has to be cleared before use.
    static inline std::vector<i32> asked;
    static inline i32 takes = 0;
};

TEST_F(UnitAccess, TakeRiderCarriesOnlyWhatTheHoldTakes) {
    Define(1137);
    Define(1005);
    ChoosyHold::asked.clear();
    EXPECT_EQ((new OpenUnit(1005))->TakeRider(7), 0);
    Unit_Hooks.newCargo = [](i32) -> Cargo* { return new ChoosyHold(nullptr); };
    auto* carrier = new OpenUnit(1137);
    ChoosyHold::takes = 0;
    EXPECT_EQ(carrier->TakeRider(7), 0);
    EXPECT_EQ(carrier->IsCarrier(), 0);
    ChoosyHold::takes = 1;
    EXPECT_EQ(carrier->TakeRider(9), 1);
    EXPECT_EQ(carrier->IsCarrier(), 1);
    // Had the unit without a hold asked anyone, the list would read 7, 7, 9.
    EXPECT_EQ(ChoosyHold::asked, (std::vector<i32>{7, 9}));
}
