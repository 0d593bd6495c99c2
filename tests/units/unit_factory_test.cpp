// The four factories: the class each builds for every id, random headings,
// teams, upgrades, stand and move orders, announcements, builders and
// producers, and units that cannot be placed.
#include "units/unit/unit_factory.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/shell/game_info.h"
#include "core/shell/game_random.h"
#include "tests/units/unit_fixture.h"

using namespace unit_test;

namespace {

// What the factories did to the units they built, in order.
struct Seen {
    // The number of the maker that ran, not a value read from the unit. That makes it show which
    // class a factory picked.
    i32 unitClass;
    i32 id;
};
// Built and Orders, together with Calls from the fixture, are the record the tests judge the
// factories by. The units write to them from their constructors and overrides, so a test that runs
// several cases has to clear what it compares.
std::vector<Seen> Built;
std::vector<Cmd> Orders;
// Makes every ClassUnit refuse its place, whichever factory asks.
bool PlaceFails = false;

// A unit of a chosen class that records the operations of later code.
class ClassUnit : public OpenUnit {
  public:
    // The two constructors match the two kinds of maker. CreateUnit and its relatives pass a kind,
    // while MakeUnit uses the empty one, which is recorded with id 0.
    ClassUnit(u16 kind, i32 c) : OpenUnit(kind) { Built.push_back({c, kind}); }
    explicit ClassUnit(i32 c) { Built.push_back({c, 0}); }
    i32 SetCmd(const Cmd* c) override {
        // Stores a copy, so the order can still be checked after the factory's own command is
        // gone.
        Orders.push_back(*c);
        return 1;
    }
    i32 Place(u32 xy, i32 pz) override {
        if (PlaceFails) return 0;
        Set_Position(Packed_X(xy), Packed_Y(xy), static_cast<i16>(pz));
        return 1;
    }
    i32 ProcessBuild(u32 xy, i32 pz, i32 placement, i32) override {
        Calls.push_back("ProcessBuild " + std::to_string(placement));
        // Goes on to Place, so the PlaceFails switch covers units put down by the map as well as
        // those placed directly.
        return Place(xy, pz);
    }
    void ChangeHP(i32 n) override { Calls.push_back("ChangeHP " + std::to_string(n)); }
    void ChangeMP(i32 n, i32) override { Calls.push_back("ChangeMP " + std::to_string(n)); }
    i32 CreateParts(i32 n) override {
        Calls.push_back("CreateParts " + std::to_string(n));
        return n;
    }
};

// One function per class number: a maker receives no class argument, so the number has to be built
// into the function itself.
template <i32 C>
Unit* Make_Class(u16 kind) {
    return new ClassUnit(kind, C);
}
template <i32 C>
Unit* Make_Empty() {
    return new ClassUnit(C);
}

// The fold expression fills every entry of the table, both the maker with a kind and the empty
// one. Running it again also restores entries a test has emptied.
template <i32... C>
void Install_Makers(std::integer_sequence<i32, C...>) {
    ((Unit_Class_Makers[C] = {Make_Class<C>, Make_Empty<C>}), ...);
}

class UnitFactories : public UnitEnv {
  protected:
    // Reinstalls the makers for each test, since several tests empty or replace entries of the
    // global table. The hooks turn events and messages into text in Calls.
    void SetUp() override {
        UnitEnv::SetUp();
        Built.clear();
        Orders.clear();
        Calls.clear();
        PlaceFails = false;
        Install_Makers(std::make_integer_sequence<i32, UNIT_CLASS_COUNT>{});
        Unit_Hooks.postGmEvent = [](i32 kind, i32 team, i32 index, i32 px, i32 py, i32 pz) {
            Calls.push_back("GmEvent " + std::to_string(kind) + " " + std::to_string(team) + " " +
                            std::to_string(index) + " " + std::to_string(px) + "," +
                            std::to_string(py) + "," + std::to_string(pz));
        };
        Unit_Hooks.showMessageToPlayer = [](i32 team, i32 message) {
            Calls.push_back("message " + std::to_string(message) + " to " + std::to_string(team));
        };
    }
    // Compares the whole text, so numbers and positions must match exactly and not just the name
    // of the call.
    static bool Called(const std::string& call) {
        return std::find(Calls.begin(), Calls.end(), call) != Calls.end();
    }
};

TEST_F(UnitFactories, EachFactoryBuildsTheClassItsRowNames) {
    const struct {
        i32 id;
        UnitClass c;
        bool known[4];  // CreateUnit, CreateUnitAt, CreateUnitForTeam, MakeUnit
    } rows[] = {
        {1024, CLASS_WORKER, {1, 1, 1, 1}},
        {1026, CLASS_WORKER, {1, 1, 1, 1}},
        {1080, CLASS_WORKER, {1, 1, 1, 1}},
        {1124, CLASS_WORKER, {1, 1, 1, 1}},
        {1104, CLASS_ASOOZEL_MIR_B, {1, 1, 1, 1}},
        {1127, CLASS_CMD_CENTER, {1, 1, 1, 1}},
        {1515, CLASS_CMD_CENTER, {1, 1, 1, 1}},
        {1548, CLASS_CMD_CENTER, {1, 1, 1, 1}},
        {1550, CLASS_CMD_CENTER, {1, 1, 1, 1}},
        {1555, CLASS_CMD_CENTER, {1, 1, 1, 1}},
        {1128, CLASS_ASOOZEL_MIR_A, {1, 0, 0, 1}},
        {1136, CLASS_TRIB_VAN, {1, 1, 0, 1}},
        {1140, CLASS_ASOOZEL_MIR_C, {1, 1, 1, 1}},
        {1141, CLASS_ASOOZEL_MIR_C, {1, 1, 1, 1}},
        {1506, CLASS_ORE, {1, 1, 1, 1}},
        {1551, CLASS_ORE, {1, 1, 1, 1}},
        {1517, CLASS_STRUCTURE_TURRET, {1, 1, 0, 1}},
        {1526, CLASS_STRUCTURE_TURRET, {1, 1, 0, 1}},
        {1531, CLASS_STRUCTURE_TURRET, {1, 1, 0, 1}},
        {1545, CLASS_STRUCTURE_TURRET, {1, 1, 0, 1}},
        {1546, CLASS_STRUCTURE_TURRET, {1, 1, 0, 1}},
        {1536, CLASS_SDI_UNIT, {1, 1, 0, 1}},
        {1556, CLASS_KI_ORE, {1, 1, 1, 1}},
        {1557, CLASS_KI_ORE, {1, 1, 1, 1}},
        {1558, CLASS_KI_ORE, {1, 1, 1, 1}},
        {1559, CLASS_KI_ORE, {1, 1, 1, 1}},
        {1560, CLASS_ORE_PLACE, {1, 1, 0, 1}},
        {1990, CLASS_MARKER_UNIT, {1, 1, 0, 1}},
        {1567, CLASS_VILLAGE, {1, 1, 1, 1}},
        {1711, CLASS_VILLAGE, {1, 1, 1, 1}},
        {1806, CLASS_VILLAGE, {1, 1, 1, 1}},
        {1005, CLASS_UNIT, {0, 0, 0, 0}},
        {1539, CLASS_UNIT, {0, 0, 0, 0}},
    };
    // With this maker gone, a factory that falls back on a plain unit records nothing in Built.
    // That is how the table tells a known class from the fallback.
    Unit_Class_Makers[CLASS_UNIT] = {};
    // The marker 1990 takes its cost from weapon 2123, so this definition is made before the loop
    // reaches that row.
    ASSERT_EQ(Create_Definition(2123, Weapon_Row(2123, "W").str().data(), WEAPON_ROW_SIZE), 1);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        Define(r.id);
        const u16 id = static_cast<u16>(r.id);
        // Runs one factory and returns the class of the last unit recorded. An empty record is
        // read as CLASS_UNIT, which matches the zeros in the table.
        auto built = [&](auto make) {
            Built.clear();
            make();
            return Built.empty() ? CLASS_UNIT : static_cast<UnitClass>(Built.back().unitClass);
        };
        const UnitClass want[4] = {r.known[0] ? r.c : CLASS_UNIT, r.known[1] ? r.c : CLASS_UNIT,
                                   r.known[2] ? r.c : CLASS_UNIT, r.known[3] ? r.c : CLASS_UNIT};
        EXPECT_EQ(built([&] { CreateUnit(-1, id, Pack_XY(100, 100), 0, 1); }), want[0]);
        EXPECT_EQ(built([&] { CreateUnitAt(id, Pack_XY(100, 100), 0, 1, 0, 0); }), want[1]);
        EXPECT_EQ(built([&] { CreateUnitForTeam(Pack_XY(9, 9), 0, Pack_XY(9, 9), 0, id, 1); }),
                  want[2]);
        // MakeUnit hands over an object that the test has to delete, here right after its class
        // was recorded.
        EXPECT_EQ(built([&] { delete MakeUnit(id); }), want[3]);
        // A saved game rebuilds what was created.
        EXPECT_EQ(want[3], want[0]);
    }
}

TEST_F(UnitFactories, AnUnlinkedClassIsBuiltAsAPlainUnit) {
    // An emptied entry does not make the factory fail: a plain unit with the right id comes back,
    // and Built stays empty because no ClassUnit was made.
    Unit_Class_Makers[CLASS_WORKER] = {};
    Define(1024);
    Built.clear();
    Unit* u = CreateUnit(-1, 1024, Pack_XY(5, 5), 0, 2);
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(Built.empty());
    EXPECT_EQ(u->ID(), 1024);
    K2Object* empty = MakeUnit(1024);
    EXPECT_TRUE(Built.empty());
    EXPECT_EQ(empty->GetMajorType(), MAJOR_UNIT);
    delete empty;
    // Without its class a mothership makes no parts.
    Unit_Class_Makers[CLASS_ASOOZEL_MIR_B] = {};
    Unit_Class_Makers[CLASS_UNIT] = {};
    Define(1104);
    EXPECT_NE(CreateUnit(-1, 1104, Pack_XY(5, 5), 0, 2), nullptr);
    // With the makers back, the same call builds the mothership's own class, and only now are its
    // 2 parts asked for.
    Install_Makers(std::make_integer_sequence<i32, UNIT_CLASS_COUNT>{});
    EXPECT_NE(CreateUnit(-1, 1104, Pack_XY(5, 5), 0, 2), nullptr);
    EXPECT_TRUE(Called("CreateParts 2"));
}

// The boundary lies between 1500 and 1501: up to 1500 a unit gets a drawn heading, above it the
// heading is 0.
TEST_F(UnitFactories, UnitsFaceARandomWayStructuresDoNot) {
    for (i32 id : {1001, 1250, 1500, 1501, 1502}) Define(id);
    for (u32 seed : {1u, 77u, 123456u}) {
        for (i32 id : {1001, 1250, 1500, 1501, 1502}) {
            SCOPED_TRACE(id);
            Game_Srand(seed);
            // Predicts the factory's draw. Seeding again with the same value makes the first
            // number drawn in CreateUnit the same one. The remainder runs from 0 to 627, so the
            // heading runs from 0 to 6.27, just short of a full turn.
            const float drawn = static_cast<float>(GameRandom() % 628) * 0.01f;
            Game_Srand(seed);
            Unit* u = CreateUnit(-1, id, Pack_XY(50, 50), 0, 0);
            ASSERT_NE(u, nullptr);
            EXPECT_EQ(u->GetHeading(), id <= 1500 ? drawn : 0.0f);
            EXPECT_GE(u->GetHeading(), 0.0f);
            EXPECT_LE(u->GetHeading(), 6.27f);
        }
    }
}

TEST_F(UnitFactories, ANewUnitJoinsItsTeamReadyForOrders) {
    // The answer encodes its arguments, so the test sees that both arrive: team 4 and id 1005 give
    // 4 * 1000 + 5 = 4005.
    Unit_Hooks.hitPointUpgrade = [](i32 team, i32 id) { return team * 1000 + id % 100; };
    Unit_Hooks.manaUpgrade = [](i32 team, i32) { return team; };
    Unit_Hooks.localTeamCanSeeUnit = [](K2Object*) { return 1; };
    GameTick = 40;
    Define(1005);
    Unit* u = CreateUnit(-1, 1005, Pack_XY(70, 80), 3, 4);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->GetTeam(), 4);
    EXPECT_EQ(u->IsSelected(), 1);
    EXPECT_EQ(u->GivesSight(), 1);
    EXPECT_TRUE(Called("ChangeHP 4005"));
    EXPECT_TRUE(Called("ChangeMP 4"));
    ASSERT_EQ(Orders.size(), 1u);
    EXPECT_EQ(Orders[0].code, 6000);
    // The first order is due one tick after the creation at tick 40, not in the same tick.
    EXPECT_EQ(Orders[0].executeTick, 41);
    EXPECT_EQ(Orders[0].team, 4);
    EXPECT_EQ(Orders[0].unit, u->InstanceIndex());
    EXPECT_EQ(Orders[0].delivery, 0);
    EXPECT_TRUE(Called("GmEvent 2 4 " + std::to_string(u->InstanceIndex()) + " 70,80,3"));
}

TEST_F(UnitFactories, StandOrdersAndAnnouncementsByFactoryAndKind) {
    // Each factory has its own rule. CreateUnit gives a structure no order, except the turret, and
    // leaves structures unannounced. CreateUnitAt announces all three kinds and gives the part a
    // stand order that CreateUnit does not. CreateUnitForTeam sends its unit off with order 3000
    // and announces 1499 but not 1500.
    const struct {
        const char* name;
        i32 factory;  // 0 CreateUnit, 1 CreateUnitAt, 2 CreateUnitForTeam
        i32 id;
        i32 order;  // 0 none
        bool announced;
    } cases[] = {
        {"unit built", 0, 1005, 6000, true},
        {"structure built", 0, 1502, 0, false},
        {"turret built", 0, 1517, 6000, false},
        {"part built", 0, 1140, 0, true},
        {"structure placed by the map", 1, 1502, 0, true},
        {"turret placed by the map", 1, 1517, 6000, true},
        {"part placed by the map", 1, 1140, 6000, true},
        {"produced unit", 2, 1005, 3000, true},
        {"produced 1499", 2, 1499, 3000, true},
        {"produced 1500", 2, 1500, 3000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Define(c.id);
        Orders.clear();
        Calls.clear();
        const u16 id = static_cast<u16>(c.id);
        // Only the third factory takes two places, where the unit appears and where it goes. They
        // differ here so that the checks after the loop can tell them apart.
        Unit* u = c.factory == 0 ? CreateUnit(-1, id, Pack_XY(64, 64), 0, 1)
                  : c.factory == 1
                      ? CreateUnitAt(id, Pack_XY(64, 64), 0, 1, 3, 0)
                      : CreateUnitForTeam(Pack_XY(64, 64), 0, Pack_XY(300, 400), 2, id, 1);
        ASSERT_NE(u, nullptr);
        if (c.order) {
            ASSERT_EQ(Orders.size(), 1u);
            EXPECT_EQ(Orders[0].code, c.order);
        } else {
            EXPECT_TRUE(Orders.empty());
        }
        const bool announced = std::any_of(Calls.begin(), Calls.end(),
                                           [](auto& s) { return s.rfind("GmEvent", 0) == 0; });
        EXPECT_EQ(announced, c.announced);
    }
    // Looks at the order left by the last row. The move goes to the second place, 300,400 at
    // height 2, and carries tick 0 instead of a later one.
    ASSERT_EQ(Orders.size(), 1u);
    EXPECT_EQ(Orders[0].executeTick, 0);
    EXPECT_EQ(Orders[0].x, 300);
    EXPECT_EQ(Orders[0].y, 400);
    EXPECT_EQ(Orders[0].z, 2);
}

TEST_F(UnitFactories, MapUnitsArePlacedThroughTheBuildPlacementAndMayBeDormant) {
    Define(1005);
    // The last two arguments are the placement, which must reach ProcessBuild unchanged, and the
    // switch that makes the unit dormant.
    Unit* u = CreateUnitAt(1005, Pack_XY(64, 64), 0, 1, 7, 1);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->IsDormant(), 1);
    EXPECT_TRUE(Called("ProcessBuild 7"));
    static std::vector<i32> registered;
    registered.clear();
    Unit_Hooks.addDeStealthUnit = [](K2Object* o) { registered.push_back(o->ID()); };
    Define(1517);
    CreateUnitAt(1517, Pack_XY(64, 64), 0, 1, 0, 0);
    CreateUnit(-1, 1517, Pack_XY(64, 64), 0, 1);
    // The turret is made by two factories but expected only once, so just one of them may register
    // it.
    EXPECT_EQ(registered, std::vector<i32>{1517});
}

TEST_F(UnitFactories, AUnitThatCannotBePlacedIsDiscarded) {
    Define(1005);
    PlaceFails = true;
    auto* producer = new Thing(1515);
    // The reservation bit 0x800 is set next to an unrelated bit. After the failure only 0x800 may
    // be gone, leaving 0x1.
    producer->pending = 0x800 | 0x1;
    producer->team = 6;
    static std::vector<i32> released;
    released.clear();
    Unit_Hooks.releaseReservation = [](i32 team, K2Object*) { released.push_back(team); };
    // The failed call returns null, so the slot the unit will get is worked out beforehand: the
    // top of the free stack, or the next new slot when that stack is empty.
    const i32 next = InstFreeTop >= 0 ? InstFreeStack[InstFreeTop] : _InstCount;
    EXPECT_EQ(CreateUnit(producer->InstanceIndex(), 1005, Pack_XY(64, 64), 0, 6), nullptr);
    EXPECT_TRUE(Called("message 28067 to 6"));
    EXPECT_EQ(released, std::vector<i32>{6});
    EXPECT_EQ(producer->pending, 0x1);
    K2Object* discarded = Index2Ptr(next);
    ASSERT_NE(discarded, nullptr);
    // The discarded unit is marked dead and holds no references, but its slot still leads to it at
    // this point.
    EXPECT_EQ(discarded->GetLifeState(), 1);
    EXPECT_EQ(discarded->GetRefCount(), 0);

    Calls.clear();
    // The other two factories return null as well, but send no message and release no reservation,
    // so the list keeps its one entry.
    EXPECT_EQ(CreateUnitAt(1005, Pack_XY(64, 64), 0, 6, 0, 0), nullptr);
    EXPECT_EQ(CreateUnitForTeam(Pack_XY(64, 64), 0, 0, 0, 1005, 6), nullptr);
    EXPECT_FALSE(Called("message 28067 to 6"));
    EXPECT_EQ(released.size(), 1u);
}

TEST_F(UnitFactories, AStructureKnowsItsBuilderAndTheBuilderIsBuilding) {
    static std::vector<i32> panel;
    static std::vector<std::pair<i32, i32>> images;
    panel.clear();
    images.clear();
    Unit_Hooks.isLocallySelected = [](K2Object*) { return 1; };
    Unit_Hooks.panelEvent = [](i32 e) { panel.push_back(e); };
    Unit_Hooks.attachProductionImage = [](K2Object* b, i32 image) {
        images.push_back({b->ID(), image});
        return 1;
    };
    Define(1502);
    auto* worker = new Thing(1024);
    Unit* s = CreateUnit(worker->InstanceIndex(), 1502, Pack_XY(64, 64), 0, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetBuilderIndex(), worker->InstanceIndex());
    // One reference is the worker's own and the second is held by the structure that names it as
    // builder.
    EXPECT_EQ(worker->GetRefCount(), 2);
    EXPECT_EQ(worker->effects & 0x20000, 0x20000);
    // A worker causes panel event 20 and no image. The producing structure below causes 19 and
    // shows the image from its definition.
    EXPECT_EQ(panel, std::vector<i32>{20});
    EXPECT_TRUE(images.empty());

    // A producing structure shows its definition's production image.
    ASSERT_EQ(
        Create_Definition(1515, Unit_Row(1515, "U").i32_at(211, 5005).str().data(), UNIT_ROW_SIZE),
        1);
    auto* centre = new Thing(1515);
    Define(1503);
    // The centre has no definition loaded yet, and the image number can only come from there, so
    // the factory stops. Once the definition is set the same call goes through.
    defs_test::Expect_Fatal(
        [&] { CreateUnit(centre->InstanceIndex(), 1503, Pack_XY(64, 64), 0, 1); }, 13013,
        "Load_Definition Error in Unit::comdResearch(1515)");
    centre->definition = Load_Definition(1515);
    panel.clear();
    ASSERT_NE(CreateUnit(centre->InstanceIndex(), 1503, Pack_XY(64, 64), 0, 1), nullptr);
    // The list was not cleared after the stop above, so the single entry also shows that the
    // stopped attempt attached nothing.
    EXPECT_EQ(images, (std::vector<std::pair<i32, i32>>{{1515, 5005}}));
    EXPECT_EQ(panel, std::vector<i32>{19});
    // An image that cannot be attached is a fatal stop as well, with its own number and the image
    // id in the text.
    Unit_Hooks.attachProductionImage = [](K2Object*, i32) { return 0; };
    defs_test::Expect_Fatal(
        [&] { CreateUnit(centre->InstanceIndex(), 1503, Pack_XY(64, 64), 0, 1); }, 5002,
        "new FXImg(5005) ERROR in Unit::ProcessBuild(1515)");

    Define(1005);
    auto* unit = CreateUnit(worker->InstanceIndex(), 1005, Pack_XY(64, 64), 0, 1);
    // Only a structure remembers its builder. For a plain unit the index stays -1 and the worker
    // gains no further reference.
    EXPECT_EQ(unit->GetBuilderIndex(), -1);
    EXPECT_EQ(worker->GetRefCount(), 2);
}

TEST_F(UnitFactories, AMarkerCostsItsMakerMana) {
    ASSERT_EQ(
        Create_Definition(2123, Weapon_Row(2123, "W").i32_at(61, 15).str().data(), WEAPON_ROW_SIZE),
        1);
    // Offers an upgrade on purpose, so the check below shows that a marker does not take it.
    Unit_Hooks.hitPointUpgrade = [](i32, i32) { return 5; };
    Define(1990);
    auto* hero = new Thing(1003);
    hero->mp = 40;
    Unit* m = CreateUnit(hero->InstanceIndex(), 1990, Pack_XY(64, 64), 0, 1);
    ASSERT_NE(m, nullptr);
    // The weapon row holds a cost of 15, and 40 - 15 leaves 25.
    EXPECT_EQ(hero->mp, 25);
    EXPECT_FALSE(Called("ChangeHP 5"));
    EXPECT_TRUE(Orders.empty());
}

TEST_F(UnitFactories, EffectAreaOfAKind) {
    i32 w = 0;
    i32 h = 0;
    // 1000 and 2001 give 0 without a definition being made for them. Kind 1005 is defined but has
    // no shape, and that is a fatal stop, not a 0.
    EXPECT_EQ(GetDefaultEffectArea(1000, &w, &h), 0);
    EXPECT_EQ(GetDefaultEffectArea(2001, &w, &h), 0);
    Define(1005);
    defs_test::Expect_Fatal([&] { GetDefaultEffectArea(1005, &w, &h); }, 38885,
                            "NULL shape in GetDefaultEffectArea(1005)");
}

}  // namespace

namespace {

TEST_F(UnitFactories, AnObjectThatCannotBeMadeStopsTheMakersThatMustHaveIt) {
    Define(1024);
    // The makers are replaced by ones that return null and not emptied, because an emptied entry
    // would fall back on a plain unit. CreateUnitForTeam passes the null on, while the other three
    // stop, each with its own number.
    for (UnitClassMaker& m : Unit_Class_Makers)
        m = {[](u16) -> Unit* { return nullptr; }, []() -> Unit* { return nullptr; }};
    EXPECT_EQ(CreateUnitForTeam(Pack_XY(1, 1), 0, 0, 0, 1024, 1), nullptr);
    defs_test::Expect_Fatal([] { CreateUnit(-1, 1024, Pack_XY(1, 1), 0, 1); }, 2053590);
    defs_test::Expect_Fatal([] { CreateUnitAt(1024, Pack_XY(1, 1), 0, 1, 0, 0); }, 2053591);
    defs_test::Expect_Fatal([] { MakeUnit(1024); }, 538262, "MakeUnit ERROR[1024]");
}

}  // namespace

namespace {

// The smallest Team that can be created: only the number matters, and the remaining overrides give
// neutral answers.
struct NumberedTeam : Team {
    explicit NumberedTeam(i32 n) : number(n) {}
    i32 Number() const override { return number; }
    i32 Kind() const override { return 0; }
    i32 IsComputer() const override { return 0; }
    i32 IsAllied(i32) const override { return 0; }
    void DrawStatusLine(i32, i32, i32, i32) override {}
    i32 SL(SaveLoadManager*) override { return 1; }
    i32 number;
};

TEST_F(UnitFactories, AHeroOfAnExistingTeamTakesItsStoredItems) {
    Unit_Hooks.equipHeroItems = [](i32 team, K2Object* o) {
        Calls.push_back("equip " + std::to_string(o->ID()) + " for " + std::to_string(team));
    };
    ASSERT_EQ(CreateGameInfoManager(), 1);
    NumberedTeam five(5);
    GetGameInfoManager()->AddTeam(&five);
    Define(1003);
    Define(1005);
    CreateUnit(-1, 1003, Pack_XY(64, 64), 0, 5);
    // Team 4 was never added to the manager, so this hero gets nothing. With the plain unit 1005
    // also left out, two of the four calls remain in the list.
    CreateUnitAt(1003, Pack_XY(64, 64), 0, 4, 0, 0);
    CreateUnitForTeam(Pack_XY(64, 64), 0, 0, 0, 1003, 5);
    CreateUnit(-1, 1005, Pack_XY(64, 64), 0, 5);
    const std::vector<std::string> want = {"equip 1003 for 5", "equip 1003 for 5"};
    std::vector<std::string> equipped;
    for (const std::string& c : Calls)
        if (c.rfind("equip", 0) == 0) equipped.push_back(c);
    EXPECT_EQ(equipped, want);
    // The team is a local object of this test. Its entry and the count are cleared first, so that
    // deleting the manager finds no pointer to it.
    GetGameInfoManager()->teams[0] = nullptr;
    GetGameInfoManager()->teamCount = 0;
    DeleteGameInfoManager();
}

}  // namespace
