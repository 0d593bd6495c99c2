// A bullet's impact: who its hit box and target reach, what the shooter
// gains, and the death effect and sound of every unit it kills.
#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_random.h"
#include "core/tables/sfx_tables.h"
#include "tests/world/world_fixture.h"
#include "world/map/impact_hooks.h"

namespace world_test {
namespace {

std::vector<std::string> Log;

// Effect rows stand for their numbers: row n is &Rows[n].
char Rows[128];
// The pointer is only a label and must not be read through; Number_Of turns it back into n by
// subtracting the start of Rows. Numbers must stay below 128; the largest used is 86.
const SFXDef* Row(i32 n) {
    return reinterpret_cast<const SFXDef*>(&Rows[n]);
}
i32 Number_Of(const SFXDef* row) {
    return static_cast<i32>(reinterpret_cast<const char*>(row) - Rows);
}

// A definition with costs, body flags and a death row.
class ImpactDef final : public ObjectDef {
  public:
    ImpactDef(i32 id, i32 flags = 0, i32 deathRow = 0) : id(id), flags(flags), deathRow(deathRow) {}
    i32 GetID() const override { return id; }
    i32 GetResSize() const override { return 0; }
    i32 SetRes(const void*, i32) override { return 0; }
    const char* GetName() const override { return "def"; }
    // The three costs are odd so that halving them shows the rounding down: 101, 51 and 9 pay 50,
    // 25 and 4.
    i32 GetKiCost() const override { return 101; }
    i32 GetOreCost() const override { return 51; }
    i32 GetFoodCost() const override { return 9; }
    i32 GetFlags() const override { return flags; }
    i32 GetParamBC() const override { return deathRow; }
    // Public because SetUp reads id to register the definition and EachDeathEffectRow rewrites
    // flags between cases.
    i32 id, flags, deathRow;
};

// A unit that takes each hit as its fixed damage and notes what the impact
// asks of it.
class Target final : public TestUnit {
  public:
    Target(u16 kind, i32 px, i32 py, i32 team) : TestUnit(kind, px, py, team) {}
    // Reports the damage through the pointer and lowers hp itself. A unit with deals = 0 returns
    // 0, which tells the impact that the hit did nothing, although the hit is still logged.
    i32 Hit(K2Object*, i32* damage) override {
        Log.push_back("hit " + std::to_string(InstanceIndex()));
        *damage = deals;
        hp -= deals;
        return deals > 0 ? 1 : 0;
    }
    void AddKill(K2Object* victim, i32 amount) override {
        Log.push_back("kill " + std::to_string(victim->InstanceIndex()) + " for " +
                      std::to_string(amount));
    }
    // Logs the change without applying it, so a healed owner keeps its hp.
    void ChangeHP(i32 delta) override { Log.push_back("heal " + std::to_string(delta)); }
    i32 GetLayer() override { return layer; }
    // Looks up by the unit's kind, so a kind passed to Add needs an entry in the fixture's defs.
    ObjectDef* GetDefinition() override { return Load_Definition(id); }
    i32 deals = 10;
    i32 layer = 0;
};

class TestBullet final : public K2ObjChild {
  public:
    // Gives the bullet a position without inserting it into the map, so a test can keep it on the
    // stack and needs no removal.
    TestBullet(u16 kind, i32 px, i32 py, i32 team) : team(team) {
        id = kind;
        SetPositionRaw(Pack_XY(px, py), 0);
    }
    i32 GetSplashRadius() override { return radius; }
    K2Object* GetTargetUnit() override { return target; }
    i32 IsAimedHigh() override { return aimedHigh; }
    K2Object* GetOwner() override { return owner; }
    i32 GetWeaponId() override { return weapon; }
    i32 GetTeam() override { return team; }
    i32 radius = 20;
    K2Object* target = nullptr;
    i32 aimedHigh = 0;
    K2Object* owner = nullptr;
    // Picks the death row through the weapon's definition: 2001 has deathRow 2, so its effects
    // start at number 40.
    i32 weapon = 2001;
    i32 team;
};

class MapImpact : public WorldEnv {
  protected:
    void SetUp() override {
        WorldEnv::SetUp();
        map = Make_Map(16, 32);  // 16 x 16 object cells, 1024 x 1024 pixels
        Log.clear();
        Clear_Definitions();
        // The definitions are registered by address. They are fixture members, so they outlive the
        // units, and TearDown clears the registry before they go.
        for (ImpactDef& d : defs) Register_Definition(d.id, &d);
        for (i32 code : {62, 73, 74, 86}) codes.push_back({code, {Row(code), nullptr}});
        codes.push_back({0, {nullptr, nullptr}});
        // Taken after the last push_back, because a growing vector moves its rows and would leave
        // this pointer dangling. The row with code 0 and null effects closes the list.
        SFX_Tables.keyed[10] = codes.data();
        // Table 3, rows 0..6 by columns 1, 2, 4, 8, 16, 32: row r, column c is 20 + 10r + c.
        for (i32 r = 0; r < SFX_SCENARIO_ROWS; ++r)
            for (i32 c = 0; c < SFX_SCENARIO_COLUMNS; ++c)
                SFX_Tables.scenario[2][r][c] = Row(20 + 10 * r + c);
        Impact_Hooks = {};
        Impact_Hooks.addResources = [](i32 team, i32 ki, i32 ore, i32 food) {
            Log.push_back("pay " + std::to_string(team) + ": " + std::to_string(ki) + " " +
                          std::to_string(ore) + " " + std::to_string(food));
        };
        // The unit's own flags stand in for its shapes: 0x100 for action 1 and 0x200 for any other
        // action. The & binds tighter than the ?:, so the masked flags are what gets tested.
        Impact_Hooks.motionHasShape = [](K2Object* u, i32 action, i32, i32) {
            return i32{u->GetFlags() & (action == 1 ? 0x100 : 0x200) ? 1 : 0};
        };
        Impact_Hooks.startFallingBody = [](K2Object*, i32 action) {
            Log.push_back("fall " + std::to_string(action));
        };
        Impact_Hooks.createSFXAt = [](const SFXDef* e, i32 x, i32 y, i32) {
            Log.push_back("sfx " + std::to_string(Number_Of(e)) + " at " + std::to_string(x) + "," +
                          std::to_string(y));
        };
        Impact_Hooks.playDeathSound = [](K2Object* u) {
            Log.push_back("sound " + std::to_string(u->InstanceIndex()));
        };
    }
    void TearDown() override {
        // Units must leave the map before they are destroyed, or its grid would keep pointers to
        // freed objects. The check is needed because several tests have already taken their units
        // off.
        for (auto& u : units)
            if (u->IsInserted()) u->RemoveFromMap();
        units.clear();
        Impact_Hooks = {};
        SFX_Tables = {};
        Fatal_Report_Hooks = {};
        Clear_Definitions();
        WorldEnv::TearDown();
    }
    // The returned reference stays valid as more units are added, because the vector holds
    // pointers and only those move when it grows.
    Target& Add(i32 x, i32 y, i32 team = 2, u16 kind = 1001) {
        units.push_back(std::make_unique<Target>(kind, x, y, team));
        EXPECT_EQ(units.back()->Insert2Map(), 1);
        return *units.back();
    }
    // Keeps the order of the hits. The number starts after the four characters of "hit ", so "hit
    // 12" gives 12.
    std::vector<i32> Hit_Indexes() const {
        std::vector<i32> out;
        for (const std::string& s : Log)
            if (s.rfind("hit ", 0) == 0) out.push_back(std::stoi(s.substr(4)));
        return out;
    }

    Map* map = nullptr;
    std::vector<std::unique_ptr<Target>> units;
    std::vector<SFXKeyedRow> codes;
    // Holds the unit kinds and the weapons. Weapon 2106 is present with death row 0, while weapon
    // 0 has no entry at all, which EachDeathEffectRow uses for its case without a definition.
    ImpactDef defs[11] = {ImpactDef(1116),       ImpactDef(2106),      ImpactDef(1001),
                          ImpactDef(1108),       ImpactDef(1120),      ImpactDef(1127),
                          ImpactDef(1501),       ImpactDef(1520),      ImpactDef(1600),
                          ImpactDef(2001, 0, 2), ImpactDef(2003, 0, 3)};
};

// The default radius of 20 plus 6 gives a reach of 26 on each axis, inclusive. It is a box and not
// a circle: the corner at (26, -26) is about 37 pixels away and is still hit.
TEST_F(MapImpact, TheHitBoxReachesSixPixelsPastTheRadius) {
    struct Case {
        const char* what;
        i32 dx, dy;
        bool hit;
    };
    const Case cases[] = {
        {"the centre", 0, 0, true}, {"6 right", 26, 0, true},    {"7 right", 27, 0, false},
        {"6 left", -26, 0, true},   {"7 left", -27, 0, false},   {"6 below", 0, 26, true},
        {"7 above", 0, -27, false}, {"a corner", 26, -26, true}, {"a far cell", 200, 0, false},
    };
    for (const Case& c : cases) {
        Log.clear();
        Target& u = Add(500 + c.dx, 500 + c.dy);
        TestBullet b(3001, 500, 500, 1);
        map->Impact(&b);
        EXPECT_EQ(Hit_Indexes().size(), c.hit ? 1u : 0u) << c.what;
        // Taken off the map so that the next case finds just its own unit; the object itself lives
        // until TearDown.
        u.RemoveFromMap();
    }
}

TEST_F(MapImpact, ASingleTargetBulletHitsItsLiveTargetAnywhere) {
    Target& far = Add(900, 900);
    Target& near = Add(100, 100);
    TestBullet b(3001, 100, 100, 1);
    b.radius = 0;
    b.target = &far;
    // The unit at the bullet's own position is passed over for the target 800 pixels away on both
    // axes. The result is the damage dealt.
    EXPECT_EQ(map->Impact(&b), 10);
    EXPECT_EQ(Hit_Indexes(), std::vector<i32>{far.InstanceIndex()});

    Log.clear();
    far.RemoveFromMap();  // off the map: nothing, not even the unit beside
    EXPECT_EQ(map->Impact(&b), 0);
    EXPECT_TRUE(Log.empty());

    Log.clear();
    b.target = nullptr;  // no target: the first unit found
    // With radius 0 the box still reaches 6 pixels, so this unit, 5 pixels off, is inside it too.
    // A single hit shows that the bullet stops after one unit.
    Add(105, 100);
    EXPECT_EQ(map->Impact(&b), 10);
    EXPECT_EQ(Hit_Indexes(), std::vector<i32>{near.InstanceIndex()});
}

TEST_F(MapImpact, AnAimedHighBulletHitsNormalUnitsThirtyPixelsUpButNotLowOnes) {
    Target& normal = Add(200, 230, 2, 1001);
    Target& low = Add(400, 230, 2, 1108);
    for (Target* u : {&normal, &low}) {
        Log.clear();
        i16 p[3];
        u->GetPosition(p);
        // Thirty pixels is well past the 6-pixel reach left by radius 0, so the normal unit can be
        // hit only if the aim is shifted back down. Kind 1108 gets no such shift.
        TestBullet b(3001, p[0], p[1] - 30, 1);
        b.radius = 0;
        b.aimedHigh = 1;
        map->Impact(&b);
        EXPECT_EQ(Hit_Indexes().size(), u == &normal ? 1u : 0u) << u->ID();
    }
}

TEST_F(MapImpact, KillsCreditTheOwnerAndEnemyStructuresPayHalfTheirCosts) {
    // Team 3 counts as an ally of every team, so the shooter's team 1 is hostile to team 2 but not
    // to team 3.
    World_Hooks.AllianceFlag = [](i32 team, i32 other) { return i32{team == other || other == 3}; };
    Target& owner = Add(50, 50, 1);
    struct Case {
        const char* what;
        u16 kind;
        i32 team, flags;
        bool structure;
        bool pays;
    };
    // The kill is credited in all five cases; just the payment varies. A structure pays if it is
    // an enemy's and its flags are not exactly 0x80000, and kind 1127 pays without being a
    // structure.
    const Case cases[] = {
        {"an enemy structure", 1501, 2, 0, true, true},
        {"an allied structure", 1501, 3, 0, true, false},
        {"a structure of exactly the plain flags", 1501, 2, 0x80000, true, false},
        {"an enemy unit", 1001, 2, 0, false, false},
        {"an enemy of kind 1127", 1127, 2, 0, false, true},
    };
    for (const Case& c : cases) {
        Log.clear();
        Target& v = Add(600, 600, c.team, c.kind);
        v.structure = c.structure;
        v.flags = c.flags;
        // Below the 10 damage, so the hit kills. The credit is still "for 10", the damage dealt
        // and not the hp that was left.
        v.hp = 5;
        TestBullet b(3001, 600, 600, 1);
        b.owner = &owner;
        b.weapon = 2106;  // silent, so only the credit shows
        map->Impact(&b);
        std::vector<std::string> want = {"hit " + std::to_string(v.InstanceIndex()),
                                         "kill " + std::to_string(v.InstanceIndex()) + " for 10"};
        if (c.pays) want.push_back("pay 1: 50 25 4");
        // Structures get 74 whatever the weapon. A unit falls to row 0 of weapon 2106 and, with no
        // body flags, column 0: 20 + 0 + 0 = 20.
        want.push_back(c.structure ? "sfx 74 at 600,600" : "sfx 20 at 600,600");
        EXPECT_EQ(Log, want) << c.what;
        v.RemoveFromMap();
    }
}

// Kind 1120 as owner heals a fixed 10 for each unit hit, even for one that takes no damage. The
// second unit goes from 10 hp to exactly 0, which counts as a kill; its effect is row 2, column 0,
// or 40.
TEST_F(MapImpact, TheSelfHealerRegainsTenPerUnitHitAndOnlyKillsSound) {
    Target& owner = Add(50, 50, 1, 1120);
    Target& a = Add(300, 300);
    Target& b2 = Add(302, 300);
    a.deals = 0;
    b2.hp = 10;
    TestBullet b(3001, 300, 300, 1);
    b.owner = &owner;
    map->Impact(&b);
    const std::string ia = std::to_string(a.InstanceIndex());
    const std::string ib = std::to_string(b2.InstanceIndex());
    EXPECT_EQ(Log, (std::vector<std::string>{"hit " + ia, "heal 10", "hit " + ib, "heal 10",
                                             "kill " + ib + " for 10", "sfx 40 at 302,300",
                                             "sound " + ib}));
}

TEST_F(MapImpact, EachDeathEffectRow) {
    struct Case {
        const char* what;
        u16 kind;
        bool structure;
        i32 layer, flags;  // flags 0x100 / 0x200: shapes of actions 1 / 4
        i32 defFlags;      // the body-type flags of the definition
        i32 weapon;        // 2001: row 2, 2003: row 3, 0: no definition (row 0)
        std::vector<std::string> effects;
    };
    // Row r, column c (1, 2, 4, 8, 16, 32 -> 0..5) of table 3 is effect 20 + 10r + c.
    const Case cases[] = {
        {"a structure of tribe 1", 1501, true, 0, 0, 0, 2001, {"sfx 74"}},
        {"a structure of tribe 2", 1520, true, 0, 0, 0, 2001, {"sfx 73"}},
        {"a structure of tribe 3", 1600, true, 0, 0, 0, 2001, {"sfx 62"}},
        {"a flyer with a falling shape", 1001, false, 1, 0x100, 0, 2001, {"fall 1"}},
        {"a flyer without one", 1001, false, 1, 0, 0, 2001, {}},
        {"body flags 8", 1001, false, 0, 0x100, 8, 2001, {"fall 1", "sfx 43"}},
        {"row 3, flags 4", 1001, false, 0, 0x100, 4, 2003, {"fall 1", "sfx 52"}},
        {"row 0 without the shape", 1001, false, 0, 0, 1, 0, {"sfx 20"}},
        {"row 3, flags 16", 1001, false, 0, 0, 16, 2003, {"sfx 86"}},
        {"row 3, flags 16, kind 1116 excepted", 1116, false, 0, 0, 16, 2003, {"sfx 54"}},
        {"another row, collapse shape", 1001, false, 0, 0x200, 1, 2001, {"fall 4"}},
        {"another row, no collapse shape", 1001, false, 0, 0x100, 2, 2001, {"sfx 41"}},
    };
    for (const Case& c : cases) {
        Log.clear();
        // Changes the registered definition in place. The value stays for later cases, which is
        // harmless because each case sets the flags of its own kind again.
        for (ImpactDef& d : defs)
            if (d.id == c.kind) d.flags = c.defFlags;
        Target& v = Add(700, 700, 2, c.kind);
        v.structure = c.structure;
        v.layer = c.layer;
        v.flags = c.flags;
        v.hp = 1;
        TestBullet b(3001, 700, 700, 1);
        b.weapon = c.weapon;
        map->Impact(&b);
        std::vector<std::string> effects;
        // Cuts the position off effect lines and keeps fall lines whole, in the order they were
        // logged. The else belongs to the inner if.
        for (const std::string& s : Log)
            if (s.rfind("sfx", 0) == 0)
                effects.push_back(s.substr(0, s.find(" at")));
            else if (s.rfind("fall", 0) == 0)
                effects.push_back(s);
        EXPECT_EQ(effects, c.effects) << c.what;
        // The sound comes last even for the flyer that shows no effect at all.
        EXPECT_EQ(Log.back(), "sound " + std::to_string(v.InstanceIndex())) << c.what;
        v.RemoveFromMap();
    }
}

TEST_F(MapImpact, ThreeHundredUnitsInOneBoxAreAllHitAndTheCollectedListStopsAt255) {
    // Fills 20 columns by 15 rows, x 400 to 419 and y 400 to 414, all inside the 26-pixel reach
    // around (410, 407).
    for (i32 i = 0; i < 300; ++i) Add(400 + i % 20, 400 + i / 20);
    TestBullet b(3001, 410, 407, 1);
    EXPECT_EQ(map->Impact(&b), 3000);
    EXPECT_EQ(Hit_Indexes().size(), 300u);

    // Static so that the lambda can use it without a capture; it therefore has to be emptied by
    // hand before use.
    static std::vector<std::string> reports;
    reports.clear();
    Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char* text) {
        reports.push_back(std::to_string(code) + " " + text);
    };
    Log.clear();
    // One slot more than the limit, left null, shows a write past the end of the list.
    std::vector<K2Object*> list(IMPACT_LIST_MAX + 1, nullptr);
    i32 count = -1;
    // All 300 units must survive the first impact to be hit again, since dead ones are skipped.
    // The list stops at 255 but the damage does not: 300 times 10 is 3000. The report carries the
    // capped count.
    EXPECT_EQ(map->ImpactAndCollect(&b, list.data(), &count), 3000);
    EXPECT_EQ(count, IMPACT_LIST_MAX);
    EXPECT_EQ(list[IMPACT_LIST_MAX], nullptr);
    EXPECT_EQ(Hit_Indexes().size(), 300u);
    EXPECT_EQ(reports, std::vector<std::string>{"3736525 Map::Impact, n = 255,bulletID = 3001"});
}

TEST_F(MapImpact, CollectListsOnlyReportedHitsAndReportsOnlyOverNinetyNine) {
    static i32 reportCount;
    reportCount = 0;
    Fatal_Report_Hooks.sendErrorReport = [](i32, const char*) { ++reportCount; };
    for (i32 i = 0; i < 100; ++i) Add(200 + i % 10, 200 + i / 10);
    // Its Hit returns 0, so it is left out of the list: 100 units give 99 entries starting with
    // units[1]. A count of 99 sends no report yet.
    units[0]->deals = 0;
    TestBullet b(3001, 205, 205, 1);
    K2Object* list[IMPACT_LIST_MAX];
    i32 count = 0;
    map->ImpactAndCollect(&b, list, &count);
    EXPECT_EQ(count, 99);
    EXPECT_EQ(list[0], units[1].get());
    EXPECT_EQ(reportCount, 0);
}

// Kind 3080 passes over its own team's unit even when that is its target and lies at the centre.
// Of the two enemies within the radius one is hit, and the list holds that one.
TEST_F(MapImpact, TheSparingBulletHitsOneUnitAndNeverItsOwnTeam) {
    Target& own = Add(300, 300, 1);
    Target& enemy = Add(304, 300, 2);
    Add(306, 300, 2);
    TestBullet b(3080, 300, 300, 1);
    b.radius = 40;
    b.target = &own;
    K2Object* list[IMPACT_LIST_MAX];
    i32 count = 0;
    map->ImpactAndCollect(&b, list, &count);
    EXPECT_EQ(Hit_Indexes(), std::vector<i32>{enemy.InstanceIndex()});
    EXPECT_EQ(count, 1);
}

TEST_F(MapImpact, AUnitDeadBeforeItsTurnIsSkipped) {
    Target& a = Add(300, 300);
    Target& b2 = Add(302, 300);
    // The unit stays on the map and inside the box, so its life state alone keeps it from being
    // hit.
    b2.SetLifeState(1);
    TestBullet b(3001, 300, 300, 1);
    map->Impact(&b);
    EXPECT_EQ(Hit_Indexes(), std::vector<i32>{a.InstanceIndex()});
}

TEST_F(MapImpact, CollectHitUnitsDrawsOneEnemyMobileUnitAlikeFromOneSeed) {
    Add(300, 300, 1);        // the bullet's team
    Add(305, 300, 2, 1501);  // a structure
    Target& excluded = Add(306, 300, 2);
    Target& a = Add(310, 300, 2);
    Target& b2 = Add(320, 310, 2);
    Target& c = Add(290, 290, 3);
    Add(400, 300, 2);  // outside the radius
    TestBullet b(3001, 300, 300, 1);
    std::vector<i32> draws[2];
    for (auto& d : draws) {
        // Seeding again before each round makes both rounds draw the same six units. The call
        // returns the number of candidates, 3, and writes the index of the one drawn.
        Game_Srand(1234);
        for (i32 k = 0; k < 6; ++k) {
            // Reset for each draw, so a call that wrote nothing would leave -1 and fail the
            // membership check below.
            i32 index = -1;
            EXPECT_EQ(map->CollectHitUnits(&b, &excluded, &index, 30), 3);
            d.push_back(index);
        }
    }
    EXPECT_EQ(draws[0], draws[1]);
    for (i32 index : draws[0])
        EXPECT_TRUE(index == a.InstanceIndex() || index == b2.InstanceIndex() ||
                    index == c.InstanceIndex());
    i32 untouched = -7;
    // Within 3 pixels there is no candidate: the unit at the centre is of the bullet's team. The
    // result is 0 and the index is not written.
    EXPECT_EQ(map->CollectHitUnits(&b, &excluded, &untouched, 3), 0);
    EXPECT_EQ(untouched, -7);
}

}  // namespace
}  // namespace world_test
