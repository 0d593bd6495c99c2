// The unit's upper operations: the queries in one table, waking up, the
// change of owner, the riding row, founding the main building and the
// charges of a hero's weapon in hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/units/place_fixture.h"
#include "units/unit/unit_ops_hooks.h"

using namespace place_test;

namespace {

// A unit whose orders, level, factors and calls the tests see.
class OpsUnit : public PlaceUnit {
  public:
    using PlaceUnit::PlaceUnit;
    using Unit::currentOrder;
    using Unit::dormant;
    using Unit::effectTasks1;
    using Unit::level;
    using Unit::maxHPFactor;
    using Unit::queue;
    using Unit::queuedCount;
    using Unit::speedFactor;
    using Unit::team2;
    // Notes a copy of the order and accepts it without carrying it out, so a test sees what the
    // unit ordered while its state stays as it was.
    i32 SetCmd(const Cmd* c) override {
        orders.push_back(*c);
        return 1;
    }
    void OnPlaced() override { ++placed; }
    // Notes the row and then runs the real method, so a test can check both that the action was
    // asked for and that the motion changed.
    i32 SetAction(i32 action) override {
        actions.push_back(action);
        return Unit::SetAction(action);
    }
    std::vector<Cmd> orders;
    std::vector<i32> actions;
    i32 placed = 0;
};

struct Def {
    i32 hp = 100;
    i32 population = 1;
    i32 range = 0;
    i32 movement = 1;
};

// Writes the Def into the unit row at its byte offsets, registers the row and constructs a unit of
// that kind. Cases use the same id with other values, so the definition is made anew on each call,
// before the unit that reads it. The caller owns the unit.
OpsUnit* Make_Ops(i32 id, const Def& d = {}, u8 team = 1) {
    const DefRow row = Unit_Row(id, "U")
                           .i32_at(13, d.movement)
                           .i32_at(49, d.hp)
                           .i32_at(53, 20)
                           .i32_at(137, d.population)
                           .i32_at(223, d.range);
    EXPECT_EQ(Create_Definition(id, row.str().data(), UNIT_ROW_SIZE), 1);
    auto* u = new OpsUnit(static_cast<u16>(id));
    u->team = team;
    return u;
}

// The one order a unit gave itself: code, tick, team, actor, first
// parameter and target.
void Expect_Own_Order(OpsUnit& u, i32 code, i32 tick, i32 team, i32 param1, std::vector<i32> at) {
    // ASSERT_EQ leaves only this helper, not the calling test. It keeps the next line from reading
    // an empty list.
    ASSERT_EQ(u.orders.size(), 1u);
    const Cmd& c = u.orders[0];
    EXPECT_EQ(c.delivery, CMD_REPLACE);
    EXPECT_EQ(c.code, code);
    EXPECT_EQ(c.executeTick, tick);
    EXPECT_EQ(c.team, team);
    // The order names the unit by its instance index, not by its kind id.
    EXPECT_EQ(c.unit, u.InstanceIndex());
    EXPECT_EQ(c.param1, param1);
    EXPECT_EQ(std::vector<i32>({c.x, c.y, c.z}), at);
}

// The value-initialised Cmd leaves the other fields at zero, so the queries are tested on code and
// structure alone.
Cmd Build_Order(i32 code, i32 structure) {
    Cmd c{};
    c.code = code;
    c.param1 = structure;
    return c;
}

class UnitOps : public PlaceEnv {
  protected:
    // The hooks are global. Clearing them before and after each test keeps one test's searches out
    // of the next, and the test without computer players depends on finding them empty.
    void SetUp() override {
        PlaceEnv::SetUp();
        Unit_Ops_Hooks = {};
    }
    void TearDown() override {
        Unit_Ops_Hooks = {};
        PlaceEnv::TearDown();
    }
};

TEST_F(UnitOps, QueriesAnswerFromTheRecordAndTheDefinition) {
    struct Case {
        const char* what;
        i32 id;
        Def def;
        std::function<void(OpsUnit&)> set;
        std::function<i32(OpsUnit&)> ask;
        i32 expected;
    };
    // Whole-number percent, cut down: 1 of 3 gives 33. A maximum of 0 gives 100 instead of a
    // division by zero.
    const auto hpPercent = [](OpsUnit& u) { return u.GetHPPercent(); };
    // The expected values follow 500 x (1 + 2 + ... + (level + 1)): level 0 gives 500, level 1
    // gives 500 x 3 = 1500 and level 5 gives 500 x 21 = 10500.
    const auto levelUp = [](OpsUnit& u) { return u.GetLevelUpExperience(); };
    // The size is the population, limited to 8: 12 becomes 8 and 3 stays 3. Kind 1127 takes 8
    // whatever its population.
    const auto cargo = [](OpsUnit& u) { return u.GetCargoSize(); };
    const auto detector = [](OpsUnit& u) { return u.IsDetectorKind(); };
    const auto count1550 = [](OpsUnit& u) { return u.CountBuildOrders(1550); };
    const auto building1550 = [](OpsUnit& u) { return u.IsBuilding(1550); };
    const auto range = [](OpsUnit& u) { return u.GetAttackRange(); };
    // These helpers return a setter that holds its value by copy, because the setter runs later,
    // from the case table.
    const auto hp = [](i32 v) { return [v](OpsUnit& u) { u.hp = static_cast<i16>(v); }; };
    const auto level = [](i32 v) { return [v](OpsUnit& u) { u.level = static_cast<u8>(v); }; };
    // The factor multiplies the range of the definition, 200 x 3 = 600, but a factor of 0 counts
    // as none and leaves 200.
    const auto factor = [](float f) { return [f](OpsUnit& u) { u.weaponFactor = f; }; };
    const auto current = [](i32 code, i32 id) {
        return [code, id](OpsUnit& u) { u.currentOrder = Build_Order(code, id); };
    };
    // Codes 9000 and 9001 both count as builds. The current order and queue entries 0, 2 and 4
    // match 1550, while entry 1 names another structure and entry 3 has another code, which makes
    // 4.
    const auto fourBuilds = [](OpsUnit& u) {
        u.currentOrder = Build_Order(9000, 1550);
        u.queue[0] = Build_Order(9001, 1550);
        u.queue[1] = Build_Order(9000, 1515);
        u.queue[2] = Build_Order(9000, 1550);
        u.queue[3] = Build_Order(3000, 1550);
        u.queue[4] = Build_Order(9000, 1550);
        u.queuedCount = 5;
    };
    // IsBuilding looks at the current order only, so this queued build gives 0, although
    // CountBuildOrders would count it.
    const auto queuedOnly = [](OpsUnit& u) {
        u.queue[0] = Build_Order(9000, 1550);
        u.queuedCount = 1;
    };
    // The order matches, but bit 0x20000 of effects1 marks construction as already begun, and
    // IsBuilding then answers 0.
    const auto constructing = [](OpsUnit& u) {
        u.currentOrder = Build_Order(9000, 1550);
        u.effects1 = 0x20000;
    };
    const auto none = [](OpsUnit&) {};
    const Case cases[] = {
        {"1 of 3 hit points", 1001, {.hp = 3}, hp(1), hpPercent, 33},
        {"full health", 1001, {.hp = 3}, none, hpPercent, 100},
        {"no maximum", 1001, {.hp = 0}, hp(5), hpPercent, 100},
        {"level 0", 1001, {}, none, levelUp, 500},
        {"level 1", 1001, {}, level(1), levelUp, 1500},
        {"level 5", 1001, {}, level(5), levelUp, 10500},
        {"population 12", 1001, {.population = 12}, none, cargo, 8},
        {"population 3", 1001, {.population = 3}, none, cargo, 3},
        {"kind 1127", 1127, {.population = 2}, none, cargo, 8},
        {"detector 1023", 1023, {}, none, detector, 1},
        {"detector 1108", 1108, {}, none, detector, 1},
        {"detector 1123", 1123, {}, none, detector, 1},
        {"no detector 1113", 1113, {}, none, detector, 0},
        {"current and three queued builds", 1026, {}, fourBuilds, count1550, 4},
        {"no orders", 1026, {}, none, count1550, 0},
        {"building 1550", 1026, {}, current(9000, 1550), building1550, 1},
        {"moving to change into 1550", 1026, {}, current(9001, 1550), building1550, 1},
        {"building another", 1026, {}, current(9000, 1515), building1550, 0},
        {"building queued only", 1026, {}, queuedOnly, building1550, 0},
        {"already constructing", 1026, {}, constructing, building1550, 0},
        {"range", 1001, {.range = 200}, none, range, 200},
        {"range tripled", 1001, {.range = 200}, factor(3.0f), range, 600},
        {"range factor 0", 1001, {.range = 200}, factor(0.0f), range, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpsUnit* u = Make_Ops(c.id, c.def);
        c.set(*u);
        EXPECT_EQ(c.ask(*u), c.expected);
        delete u;
    }
}

TEST_F(UnitOps, WakingUpStandsTheUnitWhereItIsAndShowsItsSight) {
    Unit_Hooks.netGetExecuteFrame = [] { return 77; };
    Unit_Place_Hooks.fogMarkSight = [](u32 xy, i32 radius) {
        Calls.push_back("sight " + Follower::Where(xy, 0) + " r" + std::to_string(radius));
    };
    // The unit orders itself to stand in both passes, but sight is marked only for a unit that
    // shares it.
    for (i32 shares : {1, 0}) {
        SCOPED_TRACE(shares);
        Calls.clear();
        OpsUnit* u = Make_Ops(1001, {}, 3);
        u->Set_Position(120, 80, 5);
        u->dormant = 1;
        u->sharesSight = static_cast<u8>(shares);
        EXPECT_EQ(u->WakeUp(), 1);
        EXPECT_EQ(u->IsDormant(), 0);
        // Order 3002 carries the unit's own position and the execute frame, 77, with nothing added
        // to it.
        Expect_Own_Order(*u, 3002, 77, 3, 0, {120, 80, 5});
        const std::vector<std::string> marked = {"sight 120,80,0 r" +
                                                 std::to_string(u->GetSightRadiusIndex())};
        EXPECT_EQ(Calls, shares ? marked : std::vector<std::string>{});
        delete u;
    }
}

TEST_F(UnitOps, AChangeOfOwnerPostsTheLeavingAndTheJoining) {
    Unit_Hooks.postGmEvent = [](i32 kind, i32 team, i32 index, i32 x, i32 y, i32 z) {
        Calls.push_back(std::to_string(kind) + " team " + std::to_string(team) + " #" +
                        std::to_string(index) + " at " + std::to_string(x) + "," +
                        std::to_string(y) + "," + std::to_string(z));
    };
    OpsUnit* u = Make_Ops(1137, {}, 2);
    u->Set_Position(40, 50, 6);
    // Deselected beforehand, so that the selected flag checked at the end can only come from the
    // change of owner.
    u->Deselect();
    // Setting the team the unit already has answers 0 and stops there: no event, no selection and
    // no OnPlaced call.
    EXPECT_EQ(u->SetOwnerTeam(2), 0);
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(u->IsSelected(), 0);
    EXPECT_EQ(u->placed, 0);

    EXPECT_EQ(u->SetOwnerTeam(8), 1);
    const std::string at = " #" + std::to_string(u->InstanceIndex()) + " at 40,50,6";
    // Event 18 goes out first with the old team, then event 2 with the new one, both with the same
    // index and position. The old owner stays readable in team2.
    EXPECT_EQ(Calls, (std::vector<std::string>{"18 team 2" + at, "2 team 8" + at}));
    EXPECT_EQ(u->GetTeam(), 8);
    EXPECT_EQ(u->team2, 2);
    EXPECT_EQ(u->IsSelected(), 1);
    EXPECT_EQ(u->placed, 1);
}

TEST_F(UnitOps, TheRidingRowIsSetOnlyWhenAnotherPlays) {
    struct Case {
        i32 riding;
        i32 playing;
        std::vector<i32> set;
    };
    // The row wanted is 12 for a rider and 2 for a unit that no longer rides. SetAction is called
    // only if another row plays, so a rider already in row 12 does not start it again, while row 8
    // without riding changes to 2.
    const Case cases[] = {{1, 1, {12}}, {1, 12, {}}, {0, 12, {2}}, {0, 2, {}}, {0, 8, {2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.riding) + " " + std::to_string(c.playing));
        OpsUnit* u = Make_Ops(1001);
        u->ridingFlag = static_cast<u8>(c.riding);
        // SetMotionCut sets up the playing row without going through SetAction, so the actions
        // list is still empty when the update runs.
        ASSERT_EQ(u->SetMotionCut(c.playing, 1), 1);
        EXPECT_EQ(u->UpdateCarrierMotion(), 1);
        EXPECT_EQ(u->actions, c.set);
        EXPECT_EQ(u->GetSubKind(), c.set.empty() ? c.playing : c.set[0]);
        delete u;
    }
}

// The computer players' searches as stand-ins: the expansion search gives
// a rectangle reaching off the 512 x 512 map, the site search a fixed site.
struct Searches {
    // The answers are static because the hooks cannot capture. They outlast a test, so the test
    // that changes them sets both back to 1 at its end.
    static inline i32 expansionFound = 1;
    static inline i32 siteFound = 1;
    static inline std::vector<std::string> asked;
    static void Install() {
        asked.clear();
        // The corners are written whatever the answer is, so only the return value tells the
        // caller whether a site was found.
        Unit_Ops_Hooks.findExpansionSiteOnMap = [](i32 team, u32* c1, u32* c2, u32 xy) {
            asked.push_back("expand team " + std::to_string(team) + " from " +
                            Follower::Where(xy, 0));
            *c1 = Pack_XY(-40, 100);
            *c2 = Pack_XY(900, 5000);
            return expansionFound;
        };
        Unit_Ops_Hooks.placeBuilding = [](i32 team, i32 mode, u32 c1, u32 c2, i16* site,
                                          i32 structure, K2Object* unit, i32 region) {
            asked.push_back("place " + std::to_string(structure) + " team " + std::to_string(team) +
                            " mode " + std::to_string(mode) + " in " + Follower::Where(c1, 0) +
                            " " + Follower::Where(c2, 0) + " by " + std::to_string(unit->ID()) +
                            " region " + std::to_string(region));
            site[0] = 300;
            site[1] = 200;
            site[2] = 4;
            return siteFound;
        };
    }
};

TEST_F(UnitOps, FoundingTheMainBuildingOrdersABuildAtTheSiteFound) {
    Unit_Hooks.netGetExecuteFrame = [] { return 10; };
    struct Case {
        i32 builder;
        i32 expansion;
        i32 site;
        i32 structure;  // 0: no order
        i32 code;
    };
    // Each builder kind has its own main building. 1127 uses code 9001, the order to move and
    // change into the structure, where the other two use 9000. FoundMainBuilding answers 1 in all
    // six cases, so only the recorded orders tell success from failure.
    const Case cases[] = {
        {1026, 1, 1, 1550, 9000}, {1051, 1, 1, 1515, 9000}, {1127, 1, 1, 1555, 9001},
        {1001, 1, 1, 0, 0},       {1026, 0, 1, 0, 0},       {1026, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.builder) + " " + std::to_string(c.expansion) +
                     std::to_string(c.site));
        Searches::Install();
        Searches::expansionFound = c.expansion;
        Searches::siteFound = c.site;
        OpsUnit* u = Make_Ops(c.builder, {}, 4);
        u->Set_Position(64, 96, 0);
        EXPECT_EQ(u->FoundMainBuilding(), 1);
        // A kind without a main building stops before either search is asked.
        if (c.builder == 1001) {
            EXPECT_TRUE(Searches::asked.empty());
        }
        if (c.expansion && c.builder != 1001) {
            // The corners -40,100 and 900,5000 arrive here as 0,100 and 511,511, so they are
            // limited to the map between the two searches. The region is that of the builder's
            // position, not of the rectangle.
            ASSERT_EQ(Searches::asked.size(), 2u);
            EXPECT_EQ(Searches::asked[1], "place " +
                                              std::to_string(c.builder == 1026   ? 1550
                                                             : c.builder == 1051 ? 1515
                                                                                 : 1555) +
                                              " team 4 mode 1 in 0,100,0 511,511,0 by " +
                                              std::to_string(c.builder) + " region " +
                                              std::to_string(Map_GetRegionAt(64, 96, 0)));
        }
        if (!c.structure) {
            EXPECT_TRUE(u->orders.empty());
        } else {
            EXPECT_EQ(Searches::asked[0], "expand team 4 from 64,96,0");
            // The order is due at tick 70, which is 60 after the execute frame of 10, and its
            // target is the site exactly as the second search gave it.
            Expect_Own_Order(*u, c.code, 70, 4, c.structure, {300, 200, 4});
        }
        delete u;
    }
    Searches::expansionFound = Searches::siteFound = 1;
}

// The hooks are empty here, so the searches must be checked for presence before they are called.
// Having none counts as finding no site, and the answer is still 1.
TEST_F(UnitOps, WithoutTheComputerPlayersNoSiteIsFound) {
    OpsUnit* u = Make_Ops(1026);
    EXPECT_EQ(u->FoundMainBuilding(), 1);
    EXPECT_TRUE(u->orders.empty());
}

// A hero's charge: what applying it does, then what removing it does.
TEST_F(UnitOps, AHerosChargesScaleItsFactorsAndOnlyEverCutItsHitPoints) {
    struct Case {
        i32 flags;
        float speed, maxHP, range;  // the factors once applied
        i32 hpApplied;              // hit points once applied, from 100 of 100
        i32 healTo;                 // hit points set before the removal
        i32 hpRemoved;
    };
    // In the last case the flags act one after another, with 0x800 before 0x2000. The maximum
    // first falls to 70 and cuts the hit points to 70, then rises to 280 without healing. In the
    // other order the hit points would have stayed at 100.
    const Case cases[] = {
        {0x2, 3.0f, 1.0f, 1.0f, 100, 100, 100},
        {0x400, 0.5f, 1.0f, 1.0f, 100, 100, 100},
        {0x800, 1.0f, 0.7f, 1.0f, 70, 70, 70},
        {0x2000, 1.0f, 4.0f, 1.0f, 100, 300, 100},
        {0x4000, 1.0f, 3.0f, 1.0f, 100, 250, 100},
        {0x20000, 1.0f, 6.0f, 1.0f, 100, 600, 100},
        {0x20, 1.0f, 1.0f, 3.0f, 100, 100, 100},
        {0x2000 | 0x800 | 0x2, 3.0f, 2.8f, 1.0f, 70, 280, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        OpsUnit* hero = Make_Ops(1003, {.hp = 100});
        EXPECT_EQ(hero->ApplyWeaponCharge(c.flags), 1);
        EXPECT_FLOAT_EQ(hero->speedFactor, c.speed);
        EXPECT_FLOAT_EQ(hero->maxHPFactor, c.maxHP);
        EXPECT_FLOAT_EQ(hero->weaponFactor, c.range);
        // Half is added before the cut, since factors such as 0.7 and 2.8 are not exact in a float
        // and a plain cut could end one too low.
        EXPECT_EQ(hero->GetMaxHP(), static_cast<i32>(100 * c.maxHP + 0.5f));
        EXPECT_EQ(hero->GetHP(), c.hpApplied);
        // Stands for healing under the changed maximum. With 0x2000 the unit has 300 of 400 and
        // falls to 100 on removal. With 0x800 it has 70 of 70 and stays at 70 when the maximum
        // returns to 100.
        hero->hp = static_cast<i16>(c.healTo);
        EXPECT_EQ(hero->RemoveWeaponCharge(c.flags), 1);
        // Multiplying by a factor and dividing it out again may leave a rounding error, hence the
        // tolerance.
        EXPECT_NEAR(hero->speedFactor, 1.0f, 1e-6f);
        EXPECT_NEAR(hero->maxHPFactor, 1.0f, 1e-6f);
        EXPECT_NEAR(hero->weaponFactor, 1.0f, 1e-6f);
        EXPECT_EQ(hero->GetHP(), c.hpRemoved);
        delete hero;
    }
}

TEST_F(UnitOps, OnlyHeroesTakeChargesButAChangedHeroLosesThem) {
    OpsUnit* plain = Make_Ops(1001, {.hp = 100});
    EXPECT_EQ(plain->ApplyWeaponCharge(0x2000 | 0x2 | 0x1), 1);
    EXPECT_FLOAT_EQ(plain->maxHPFactor, 1.0f);
    EXPECT_FLOAT_EQ(plain->speedFactor, 1.0f);
    EXPECT_EQ(plain->effects2, 0u);
    // Set by hand, so that a removal which wrongly took effect would show as 1 instead of 4.
    plain->maxHPFactor = 4.0f;
    EXPECT_EQ(plain->RemoveWeaponCharge(0x2000), 1);
    EXPECT_FLOAT_EQ(plain->maxHPFactor, 4.0f);

    // A hero changed into another kind keeps its kind at creation.
    OpsUnit* changed = Make_Ops(1001, {.hp = 100});
    // The removal goes by kindCopy, so the unit still counts as hero 1003 though its kind is 1001.
    // The factor returns from 4 to 1, and 300 hit points are cut to the maximum of 100.
    changed->kindCopy = 1003;
    changed->maxHPFactor = 4.0f;
    changed->hp = 300;
    changed->effects2 = 0x40000;
    EXPECT_EQ(changed->RemoveWeaponCharge(0x2000 | 0x1), 1);
    EXPECT_FLOAT_EQ(changed->maxHPFactor, 1.0f);
    EXPECT_EQ(changed->GetHP(), 100);
    EXPECT_EQ(changed->effects2, 0u);
}

TEST_F(UnitOps, AHidingChargeStartsTheHiddenEffectUnlessItsTimerRuns) {
    // Static for the hook, which cannot capture, and cleared because it would keep its entries if
    // the test ran again in the same process.
    static std::vector<std::string> cloaks;
    cloaks.clear();
    Unit_Place_Hooks.startCloak = [](Unit* u, i32 duration, i32 flag) {
        cloaks.push_back(std::to_string(u->ID()) + " " + std::to_string(duration) + " " +
                         std::to_string(flag));
        return 0;
    };
    OpsUnit* hero = Make_Ops(1003);
    EXPECT_EQ(hero->ApplyWeaponCharge(0x1), 1);
    EXPECT_EQ(hero->effects2, 0x40000u);
    EXPECT_EQ(hero->effects1, 0u);
    EXPECT_EQ(cloaks, std::vector<std::string>{"1003 1 0"});

    OpsUnit* hidden = Make_Ops(1006);
    // Bit 0x2 says that the timer of the hidden effect is running. The charge then sets the bit in
    // effects1 itself and does not call startCloak, which is why the list still has one entry.
    hidden->effectTasks1 = 0x2;
    EXPECT_EQ(hidden->ApplyWeaponCharge(0x1), 1);
    EXPECT_EQ(hidden->effects1, 0x2u);
    EXPECT_EQ(hidden->effects2, 0x40000u);
    EXPECT_EQ(cloaks.size(), 1u);
    EXPECT_EQ(hidden->RemoveWeaponCharge(0x1), 1);
    EXPECT_EQ(hidden->effects2, 0u);
    EXPECT_EQ(hidden->effects1, 0x2u);  // the hidden effect ends on its own
}

}  // namespace
