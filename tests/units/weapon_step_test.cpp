// The weapon step on writer-built definition rows: starting, closing in,
// the motion and its fire frames, the shot and the hand-back.
#include <algorithm>
#include <cstdlib>

#include "core/tables/game_tables.h"
#include "tests/units/weapon_fixture.h"
#include "world/map/map_terrain.h"
#include "world/map/terrain_tiles.h"

namespace weapon_test {
namespace {

constexpr i32 MSG_NO_MP = 28015;
constexpr i32 MSG_UNDER_RAISED_TILE = 28068;
constexpr i32 MSG_NO_USES = 28069;

class StepRows : public WeaponEnv {
  protected:
    void SetUp() override {
        WeaponEnv::SetUp();
        World_Hooks.LocalTeam = [] { return 1; };
        shooter = new Shooter(1001, 100, 100);
        enemy = new Body(1002, 160, 100, 0, 2);
    }
    // Starts the weapon against the enemy and runs until a bullet flew or
    // the limit passed.
    Weapon* Fire(const DefRow& row, i32 limit = 40) {
        Weapon* w = Arm(shooter, row);
        shooter->Aim_At(enemy);
        EXPECT_EQ(w->Start(), 1);
        for (i32 i = 0; i < limit && Shots.empty(); ++i) Run_Ticks(1, {shooter});
        return w;
    }
    Shooter* shooter = nullptr;
    Body* enemy = nullptr;
};

// One raised tile over terrain cell (0, 0), 128 pixels high.
class RaisedTileDef final : public ObjectDef {
  public:
    i32 GetID() const override { return 0; }
    i32 GetResSize() const override { return 0; }
    i32 SetRes(const void*, i32) override { return 0; }
    const char* GetName() const override { return "raised"; }
    i32 GetTileKind() const override { return TILE_KIND_RAISED; }
};
RaisedTileDef Raised_Def;

class RaisedTile final : public K2Object {
  public:
    RaisedTile() { SetPositionRaw(Pack_XY(0, 0), 128); }
    i32 IsTile() override { return 1; }
    ObjectDef* GetDefinition() override { return &Raised_Def; }
};
RaisedTile The_Raised_Tile;

TEST_F(StepRows, StartRefusesNoUsesAndRangedShotsUnderRaisedTiles) {
    Map map;
    CurrentMap = &map;
    ASSERT_EQ(Terrain_Create(2, 2), 1);
    ASSERT_EQ(Terrain_IndexTile(0, 0, 0), 1);
    Terrain_Tiles.TileAt = [](i32) -> K2Object* { return &The_Raised_Tile; };
    Terrain_Tiles.tileCount = 1;
    struct Case {
        i32 weapon;
        i32 range;
        i16 targetX;  // 10: under the raised tile, 200: in the open
        i32 started;
        i32 message;
    } cases[] = {
        {2105, 300, 200, 0, MSG_NO_USES},
        {2001, 51, 10, 0, MSG_UNDER_RAISED_TILE},
        {2002, 50, 10, 1, 0},
        {2003, 51, 200, 1, 0},
    };
    for (const Case& c : cases) {
        Messages.clear();
        enemy->Move(c.targetX, 10);
        Weapon* w = Arm(shooter, Weapon_Def(c.weapon, c.range));
        shooter->Aim_At(enemy);
        EXPECT_EQ(w->Start(), c.started) << c.weapon;
        EXPECT_EQ(w->GetTask() != nullptr, c.started == 1) << c.weapon;
        EXPECT_EQ(w->GetState(), c.started ? WEAPON_IN_RANGE : WEAPON_STOPPED) << c.weapon;
        if (c.message)
            EXPECT_EQ(Messages, (std::vector<std::pair<i32, i32>>{{1, c.message}})) << c.weapon;
        else
            EXPECT_TRUE(Messages.empty()) << c.weapon;
        w->Stop();
    }
    // Another team's refusal is not shown here.
    Messages.clear();
    auto* stranger = new Shooter(1001, 0, 0, 3);
    Weapon* none = Arm(stranger, Weapon_Def(2105, 300));
    EXPECT_EQ(none->Start(), 0);
    EXPECT_TRUE(Messages.empty());
    Terrain_Free();
}

// Out of range, a moving owner is asked to close in (state 4, its Process
// runs once) and the weapon polls by the target's distance in three
// dimensions; an owner that cannot move stops the weapon.
TEST_F(StepRows, ClosingInPollsEveryTwoTicksBelow500PixelsElseTwelve) {
    struct Case {
        i16 dx, dy, dz;
        i32 interval;
    } cases[] = {{499, 0, 0, 2}, {500, 0, 0, 12}, {300, 399, 0, 2}, {300, 300, 300, 12}};
    for (const Case& c : cases) {
        enemy->Move(static_cast<i16>(100 + c.dx), static_cast<i16>(100 + c.dy), c.dz);
        Weapon* w = Arm(shooter, Weapon_Def(2001, 100));
        shooter->Aim_At(enemy);
        shooter->modesSeen.clear();
        ASSERT_EQ(w->Start(), 1);
        Run_Ticks(2, {shooter});
        EXPECT_EQ(w->GetState(), WEAPON_OUT_OF_RANGE);
        EXPECT_EQ(w->GetStepInterval(), c.interval) << c.dx << "," << c.dy << "," << c.dz;
        Run_Ticks(c.interval, {shooter});
        EXPECT_EQ(shooter->modesSeen, std::vector<i32>{WEAPON_OUT_OF_RANGE});
        w->Stop();
    }
    shooter->hasMover = 0;
    Weapon* w = Arm(shooter, Weapon_Def(2001, 100));
    ASSERT_EQ(w->Start(), 1);
    Run_Ticks(2, {shooter});
    EXPECT_EQ(w->GetTask(), nullptr);
    EXPECT_EQ(w->GetState(), WEAPON_STOPPED);
}

TEST_F(StepRows, Unit1103ShortOfManaStopsBeforeAiming) {
    delete shooter;
    shooter = new Shooter(1103, 100, 100);
    shooter->mp = 4;
    shooter->SetHeading(2.0f);
    Weapon* w = Arm(shooter, Weapon_Def(2001, 200).i32_at(61, 5));
    shooter->Aim_At(enemy);
    ASSERT_EQ(w->Start(), 1);
    Run_Ticks(3, {shooter});
    EXPECT_EQ(w->GetState(), WEAPON_STOPPED);
    EXPECT_EQ(w->GetTask(), nullptr);
    EXPECT_FLOAT_EQ(shooter->GetHeading(), 2.0f);  // never turned
    EXPECT_EQ(shooter->actions, std::vector<i32>{1});
    EXPECT_EQ(Messages, (std::vector<std::pair<i32, i32>>{{1, MSG_NO_MP}}));
    EXPECT_TRUE(Shots.empty());
    EXPECT_EQ(shooter->holds, 0);
}

TEST_F(StepRows, AnOrderWithParam3OneForbidsFiring) {
    shooter->order.param3 = 1;
    Weapon* w = Fire(Weapon_Def(2001, 200));
    EXPECT_TRUE(Shots.empty());
    EXPECT_EQ(w->GetTask(), nullptr);
    EXPECT_TRUE(std::find(shooter->actions.begin(), shooter->actions.end(), 3) ==
                shooter->actions.end());
}

// One bullet, then the weapon rests and slot 0 is current again.
TEST_F(StepRows, SingleShotWeaponHandsBackToSlotZeroAfterOneBullet) {
    Weapon* w = Fire(Weapon_Def(2001, 200).i32_at(57, 1));
    ASSERT_EQ(Shots.size(), 1u);
    Run_Ticks(30, {shooter});
    EXPECT_EQ(Shots.size(), 1u);
    EXPECT_EQ(shooter->handBacks, 1);
    EXPECT_EQ(w->GetState(), WEAPON_STOPPED);
    EXPECT_EQ(w->GetTask(), nullptr);
    EXPECT_EQ(Shots[0]->damageScale, -1);  // a single shot keeps its damage
    EXPECT_EQ(shooter->holds, 0);
}

// Two fire frames a motion: the five repeat weapons shoot at both, the
// others once; every motion ends before the next starts.
TEST_F(StepRows, RepeatWeaponsFireAtEveryFireFrameOthersOnceAMotion) {
    struct Case {
        i32 weapon;
        size_t perMotion;
    } cases[] = {{2117, 2}, {2126, 2}, {2129, 2}, {2109, 2}, {2309, 2}, {2001, 1}, {2110, 1}};
    for (const Case& c : cases) {
        Shots.clear();
        delete shooter;
        shooter = new Shooter(1001, 100, 100);
        shooter->fireFrames = {3, 6};
        Weapon* w = Arm(shooter, Weapon_Def(c.weapon, 200));
        shooter->Aim_At(enemy);
        ASSERT_EQ(w->Start(), 1);
        // Until the third attack motion starts: two whole motions.
        auto motions = [&] {
            return std::count(shooter->actions.begin(), shooter->actions.end(), 3);
        };
        while (motions() < 3 && GameTick < 200) Run_Ticks(1, {shooter});
        EXPECT_EQ(Shots.size(), 2 * c.perMotion) << c.weapon;
        w->Stop();
    }
}

// The scatter of weapon 2111: each axis moves by r mod spread, within 39
// pixels with tech 20006, 49 without, and the whole spread is used.
TEST_F(StepRows, ScatterStaysWithinTheSpreadOfTheTech) {
    Weapon* w = Arm(shooter, Weapon_Def(2111, 200));
    shooter->Aim_At(enemy);
    shooter->attackFrames = 3;
    shooter->fireFrames = {1};
    for (const i32 tech : {1, 0}) {
        static i32 Tech;
        Tech = tech;
        Unit_Hooks.checkTech = [](K2Object*, i32 id) { return id == 20006 ? Tech : 0; };
        ASSERT_EQ(w->Start(), 1);
        i32 shots = 0;
        i32 most = 0;
        while (shots < 10000 && w->GetTask()) {
            Run_Ticks(1, {shooter});
            for (const auto& s : Shots) {
                most = std::max({most, std::abs(s->order.x - 160), std::abs(s->order.y - 100)});
                EXPECT_EQ(s->aimed, -1);  // a scattered shot never chases
                ++shots;
            }
            Shots.clear();
        }
        ASSERT_EQ(shots, 10000);
        EXPECT_EQ(most, tech ? 39 : 49);
        w->Stop();
    }
}

// A weapon centred on its owner names the owner in its order when aiming at
// a place, and a target unit whenever it has one.
TEST_F(StepRows, FireFlags256NameTheOwner) {
    Weapon* w = Arm(shooter, Weapon_Def(2001, 200).i32_at(69, 256));
    shooter->Aim_At_Place(150, 120, 4);
    ASSERT_EQ(w->Start(), 1);
    while (Shots.empty() && GameTick < 40) Run_Ticks(1, {shooter});
    ASSERT_EQ(Shots.size(), 1u);
    EXPECT_EQ(Shots[0]->order.unit, shooter->InstanceIndex());
    EXPECT_EQ(Shots[0]->order.x, 150);
    EXPECT_EQ(Shots[0]->order.y, 120);
    EXPECT_EQ(Shots[0]->order.z, 5);
    EXPECT_EQ(Shots[0]->aimed, -1);
    w->Stop();
    Shots.clear();
    shooter->Aim_At(enemy);
    ASSERT_EQ(w->Start(), 1);
    while (Shots.empty() && GameTick < 200) Run_Ticks(1, {shooter});
    ASSERT_EQ(Shots.size(), 1u);
    EXPECT_EQ(Shots[0]->order.unit, enemy->InstanceIndex());
}

}  // namespace
}  // namespace weapon_test

namespace weapon_test {
namespace {

// Each reason the step gives up on a target before any motion starts:
// whether the task ends (stop) or the owner only rests, and that no shot
// and no attack motion came.
TEST_F(StepRows, ReasonsNotToFightAreCheckedBeforeTheMotion) {
    struct Case {
        const char* what;
        u16 ownerKind;
        i32 weapon;
        void (*set)(Shooter* s, Body* t);
    } cases[] = {
        {"dead target", 1001, 2001, [](Shooter*, Body* t) { t->lifeState = 1; }},
        {"1076 with 2076 at a flyer", 1076, 2076, [](Shooter*, Body* t) { t->layer = 1; }},
        {"1076 with 2276 at a structure", 1076, 2276,
         [](Shooter*, Body* t) { t->SetLifeState(0), t->team = 2, t->halfWidth = 0; }},
        {"2104 without both parts at a flyer", 1001, 2104, [](Shooter*, Body* t) { t->layer = 1; }},
        {"1103 at a possessing target", 1103, 2001, [](Shooter*, Body* t) { t->effects2 = 0x80; }},
        {"single shot under 0x10", 1001, 2050, [](Shooter* s, Body*) { s->effects1 = 0x10; }},
        {"held owner", 1001, 2001, [](Shooter* s, Body*) { s->effects2 = 0x1000; }},
        {"cloaked target", 1001, 2001, [](Shooter*, Body* t) { t->cloaked = 1; }},
        {"dormant target", 1001, 2001, [](Shooter*, Body* t) { t->dormant = 1; }},
        {"loaded target", 1001, 2001, [](Shooter*, Body* t) { t->loaded = 1; }},
        {"ally of an enemies-only weapon", 1001, 2060, [](Shooter*, Body*) {}},
        {"ground weapon at a flyer", 1001, 2061, [](Shooter*, Body* t) { t->layer = 1; }},
        {"new order", 1001, 2001, [](Shooter* s, Body*) { s->newOrder = 1; }},
    };
    World_Hooks.AllianceFlag = [](i32, i32) { return 1; };
    for (const Case& c : cases) {
        Shots.clear();
        auto* s = new Shooter(c.ownerKind, 100, 100);
        auto* t = new Body(c.ownerKind == 1076 && c.weapon == 2276 ? 1501 : 1002, 160, 100, 0, 2);
        DefRow row = Weapon_Def(c.weapon, 200);
        if (c.weapon == 2050) row.i32_at(57, 1);
        if (c.weapon == 2060) row.i32_at(73, 1);
        if (c.weapon == 2061) row.i32_at(77, 0x01);
        Weapon* w = Arm(s, row);
        s->Aim_At(t);
        c.set(s, t);
        ASSERT_EQ(w->Start(), 1) << c.what;
        Run_Ticks(4, {s});
        EXPECT_EQ(w->GetState(), WEAPON_STOPPED) << c.what;
        EXPECT_EQ(w->GetTask(), nullptr) << c.what;
        EXPECT_TRUE(Shots.empty()) << c.what;
        EXPECT_EQ(std::count(s->actions.begin(), s->actions.end(), 3), 0) << c.what;
        EXPECT_EQ(s->holds, 0) << c.what;
    }
}

// Unit 1105's shot costs an item 21105 rather than a use of its weapon,
// and bullet 3402 starts at its live target.
TEST_F(StepRows, TheRammersItemAndTheBulletAtTheTarget) {
    Define(Bullet_Row(3402, "B"), BULLET_ROW_SIZE);
    delete shooter;
    shooter = new Shooter(1105, 100, 100);
    shooter->SetHeading(-1.5707964f);  // facing the target
    Weapon_Hooks.flightState = [](K2Object*) { return 1; };
    Weapon* w = Arm(shooter, Weapon_Def(2070, 200).i32_at(9, 3402));
    enemy->Move(160, 100, 9);
    shooter->Aim_At(enemy);
    ASSERT_EQ(w->Start(), 1);
    while (Shots.empty() && GameTick < 40) Run_Ticks(1, {shooter});
    ASSERT_EQ(Shots.size(), 1u);
    EXPECT_EQ(Shots[0]->Pos(0), 160);
    EXPECT_EQ(Shots[0]->Pos(1), 100);
    EXPECT_EQ(Shots[0]->Pos(2), 10);
    EXPECT_EQ(Shots[0]->aimed, -1);  // bullet 3402 never chases
    EXPECT_EQ(w->GetUsesLeft(), WEAPON_UNLIMITED_USES);
    EXPECT_EQ(shooter->items, (std::vector<std::pair<i32, i32>>{{21105, -1}}));
    w->Stop();
    // Out of flight it does not shoot.
    Shots.clear();
    Weapon_Hooks.flightState = nullptr;
    ASSERT_EQ(w->Start(), 1);
    Run_Ticks(30, {shooter});
    EXPECT_TRUE(Shots.empty());
}

}  // namespace
}  // namespace weapon_test

namespace weapon_test {
namespace {

// A carrier whose weapon cannot hit a flyer lets its cargo fight: it closes
// in while the cargo is out of reach and holds state 3 once in reach,
// launching nothing itself.
TEST_F(StepRows, ACarriersCargoFightsWhatItsWeaponCannotHit) {
    shooter->carrier = 1;
    auto* cargo = new Body(1003, 100, 100, 0, 1);
    shooter->cargo = cargo;
    enemy->layer = 1;
    enemy->Move(700, 100);
    Weapon* w = Arm(shooter, Weapon_Def(2001, 200).i32_at(77, 0x01));
    shooter->Aim_At(enemy);
    ASSERT_EQ(w->Start(), 1);
    Run_Ticks(2, {shooter});
    EXPECT_EQ(w->GetState(), WEAPON_OUT_OF_RANGE);
    EXPECT_EQ(w->GetStepInterval(), 12);
    enemy->Move(250, 100);
    Run_Ticks(12, {shooter});
    EXPECT_EQ(w->GetState(), WEAPON_IN_RANGE);
    EXPECT_EQ(shooter->modesSeen, (std::vector<i32>{WEAPON_OUT_OF_RANGE, WEAPON_IN_RANGE}));
    Run_Ticks(20, {shooter});
    EXPECT_NE(w->GetTask(), nullptr);
    EXPECT_TRUE(Shots.empty());
    shooter->cargo = nullptr;
    Run_Ticks(2, {shooter});
    EXPECT_EQ(w->GetTask(), nullptr);  // without cargo the carrier rests
}

}  // namespace
}  // namespace weapon_test

namespace weapon_test {
namespace {

// Facing +y with the target at +x, the owner turns one turn step (20/128
// of pi) a tick while playing its move action, and starts its attack only
// once it faces the target.
TEST_F(StepRows, AimingTurnsByTheTurnStepBeforeTheShot) {
    const float turn = 20 * 3.14159265f / 128;
    shooter->SetHeading(0.0f);
    Weapon* w = Arm(shooter, Weapon_Def(2001, 200).i32_at(37, 20));
    shooter->Aim_At(enemy);
    ASSERT_EQ(w->Start(), 1);
    Run_Ticks(2, {shooter});
    EXPECT_NEAR(shooter->GetHeading(), -turn, 1e-5);
    EXPECT_EQ(shooter->actions, std::vector<i32>{2});
    EXPECT_EQ(w->GetStepInterval(), 1);
    Run_Ticks(2, {shooter});
    EXPECT_NEAR(shooter->GetHeading(), -3 * turn, 1e-5);
    EXPECT_EQ(std::count(shooter->actions.begin(), shooter->actions.end(), 3), 0);
    Run_Ticks(1, {shooter});  // within one step: faces the target exactly
    EXPECT_NEAR(shooter->GetHeading(), -1.5707964f, 1e-5);
    EXPECT_EQ(shooter->actions.back(), 3);
    while (Shots.empty() && GameTick < 40) Run_Ticks(1, {shooter});
    EXPECT_EQ(Shots.size(), 1u);
}

// An owner still moving when the target comes in range, flying or walking,
// reports 6 and waits by distance without swinging (a walk would take the
// attack motion over and end the order unfired); stopped, it aims (3).
TEST_F(StepRows, AMovingOwnerInRangeReportsSixUntilItStands) {
    for (const i32 layer : {1, 0}) {
        SCOPED_TRACE(layer);
        Shots.clear();
        delete shooter;
        shooter = new Shooter(1040, 100, 100);
        shooter->layer = layer;
        shooter->moving = 1;
        Weapon* w = Arm(shooter, Weapon_Def(2001, 200));
        shooter->Aim_At(enemy);
        ASSERT_EQ(w->Start(), 1);
        w->SetState(WEAPON_OUT_OF_RANGE);
        Run_Ticks(2, {shooter});
        EXPECT_EQ(w->GetState(), WEAPON_FLYING_IN_RANGE);
        EXPECT_EQ(w->GetStepInterval(), 2);
        Run_Ticks(20, {shooter});
        EXPECT_EQ(std::count(shooter->actions.begin(), shooter->actions.end(), 3), 0);
        EXPECT_TRUE(Shots.empty());
        shooter->moving = 0;
        Run_Ticks(2, {shooter});
        EXPECT_EQ(w->GetState(), WEAPON_IN_RANGE);
        // 6 at every step on its way, 3 once it stands.
        const std::vector<i32>& seen = shooter->modesSeen;
        EXPECT_EQ(seen.front(), WEAPON_FLYING_IN_RANGE);
        EXPECT_EQ(seen.back(), WEAPON_IN_RANGE);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), WEAPON_IN_RANGE), 1);
        w->Stop();
    }
}

}  // namespace
}  // namespace weapon_test

namespace weapon_test {
namespace {

// A sound weapon starts its motion with its owner's tribe sound and holds
// its shot while the owner's motion shows minor 1.
TEST_F(StepRows, ASoundWeaponPlaysTheTribeSoundAndWaitsForMinorTwo) {
    static std::vector<i32> Sounds;
    Sounds.clear();
    Unit_Place_Hooks.playUnitSound = [](i32 sound, K2Object*) { Sounds.push_back(sound); };
    shooter->fireFrames = {3, 7};
    Weapon* w = Arm(shooter, Weapon_Def(2273, 200));
    shooter->Aim_At(enemy);
    ASSERT_EQ(w->Start(), 1);
    Run_Ticks(2 + ATTACK_FRAMES - 1, {shooter});  // one whole motion
    EXPECT_EQ(Sounds, std::vector<i32>{446 + GetTribeById(1001)});
    EXPECT_TRUE(Shots.empty());
}

}  // namespace
}  // namespace weapon_test
