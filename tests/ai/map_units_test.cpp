// The units a new battle starts with, placed on a real map world: preset
// units by team with the neutral team's last, observers' left out, the
// map's extra values by version; random starts with their tribe's first
// units on distinct starts; the neutral horses and flyers; and maps with too
// few starts for random starts refused.
#include "ai/team/map_units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "ai/team/team_slots.h"
#include "core/instance/instance_table.h"
#include "core/shell/game_info.h"
#include "core/shell/game_random.h"
#include "tests/ai/team_map_fixture.h"
#include "units/unit/unit.h"

namespace {

using mapfile::MapFile;
using mapfile::PresetUnit;

// Every kind the tests below look up by id is listed here, so that SetUp gives it a definition
// before a map is loaded. The last twelve are the same ids as HEROES further down, so a hero added
// there belongs here too.
constexpr i32 PLAIN_KINDS[] = {1003, 1010, 1124, 1127, 1026, 1051, 1080, 1137,
                               1142, 1131, 1515, 1009, 1012, 1018, 1073, 1027,
                               1030, 1042, 1045, 1055, 1058, 1061, 1067};

// Plain values copied out of a live unit, so a list of them stays usable while further units are
// made or the world is torn down.
struct Made {
    i32 id, team, x, y, z, hp, mp;
    bool dormant;
    i32 flags;
};

class MapUnits : public team_map_test::TeamMapEnv {
  protected:
    void SetUp() override {
        TeamMapEnv::SetUp();
        // Every kind gets 80 hit points and 40 mana, the full amounts that percentages are taken
        // of: a preset at 50 and 25 percent comes out with 40 and 10.
        for (i32 id : PLAIN_KINDS) Define(id, Kind_Row(id, 80).i32_at(53, 40));
    }

    // An open map of 16 x 24 ground cells (1024 x 768 pixels).
    static MapFile Open_Map(i32 version = 10) {
        MapFile m;
        m.version = version;
        m.columns = 16;
        m.rows = 24;
        // All cells get the same single tile, so no spot on the map differs from another in its
        // ground.
        for (int r = 0; r < m.rows; ++r)
            for (int c = 0; c < m.columns; ++c) m.cell(c, r).tiles = {mapfile::Tile{true, 0, 2, 3}};
        return m;
    }
    // Starts in a row across the map, for the file's teams 0, 1, ...
    static void Starts(MapFile& m, int n) {
        // Eight starts fit in a row, 110 pixels apart from x = 100, and the ninth wraps to x =
        // 100, y = 500. RandomStartsAreDistinctAmongAllButTheLastStart turns a unit's x back into
        // its start's index with these numbers, so change both together.
        m.starts.clear();
        for (int i = 0; i < n; ++i)
            m.starts.push_back({i, 1, static_cast<std::int16_t>(100 + (i % 8) * 110),
                                static_cast<std::int16_t>(200 + (i / 8) * 300), 0});
    }
    // Registers one slot a tribe (-1: an observer) and the neutral team.
    static void Teams(i32 type, i32 subType, std::initializer_list<i32> tribes, i32 local = 0) {
        // The game type and sub type are set before any slot is registered and before the teams
        // are created from the slots.
        GameInfoManager* gim = GetGameInfoManager();
        gim->gameType = type;
        gim->subType = subType;
        i32 i = 0;
        for (i32 tribe : tribes) {
            MakeTeamInfo s{};
            s.tribe = tribe < 0 ? TEAM_KIND_NEUTRAL : tribe;
            // The counter advances once per slot, observers included, so local is an index into
            // the list as given and not among the players alone.
            s.local = i++ == local ? 1 : 0;
            RegisterTeamSlot(&s);
        }
        // Registered after the others, the neutral team takes the next number: with tribes {0, 1,
        // -1} it is team 3.
        RegisterNeutralTeamSlot();
        // A failed assertion here leaves only this helper, not the test that called it; the test's
        // own checks still run.
        ASSERT_EQ(CreateTeams(), 1);
    }
    // Every unit made, in creation order.
    static std::vector<Made> Units() {
        std::vector<Made> out;
        // The scan goes by table index, which is the order of creation as long as new instances
        // take rising slots. Empty slots and instances that are not units are skipped.
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            K2Object* o = InstTbl[i];
            if (!o || !o->IsUnit()) continue;
            i16 p[3];
            o->GetPosition(p);
            out.push_back({o->ID(), o->GetTeam(), p[0], p[1], p[2], o->GetHP(), o->GetMP(),
                           o->IsDormant() != 0, o->GetFlags()});
        }
        return out;
    }
    // Each call scans the instance table anew, so the result shows the units as they are at that
    // moment, still in the order Units() gives.
    static std::vector<Made> Of(i32 id) {
        std::vector<Made> out;
        for (const Made& m : Units())
            if (m.id == id) out.push_back(m);
        return out;
    }
};

TEST_F(MapUnits, PresetUnitsGoToTheirTeamsAndTheNeutralTeamsComeLast) {
    MapFile m = Open_Map();
    Starts(m, 4);
    // Only four of the seven presets are made. Team 8 in the file means the neutral team, and its
    // unit is listed first to show that it is still placed last. The presets of team 2 (an
    // observer), 3 and 5 are dropped; 3 is the neutral team's number in this battle, but the
    // file's number 3 does not reach it.
    m.units = {{8, 1137, 500, 500, 0}, {0, 1003, 100, 100, 0}, {2, 1010, 300, 100, 0},
               {1, 1010, 200, 100, 0}, {0, 1515, 400, 100, 0}, {3, 1003, 600, 100, 0},
               {5, 1003, 700, 100, 0}};
    Create(m);
    // Teams 0 and 1 play, team 2 only watches, team 3 is neutral.
    Teams(GAME_CAMPAIGN, 0, {0, 1, -1});
    ASSERT_EQ(Load_Map_Units(), 1);
    const std::vector<Made> made = Units();
    ASSERT_EQ(made.size(), 4u);
    // The players' units keep the file's order and are not grouped by team, hence 0, 1, 0 before
    // the neutral 3.
    const i32 order[][2] = {{1003, 0}, {1010, 1}, {1515, 0}, {1137, 3}};
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i].id, order[i][0]) << i;
        EXPECT_EQ(made[i].team, order[i][1]) << i;
    }
    EXPECT_EQ(made[0].x, 100);
    // Units of the players stand where the map put them; structures do not
    // take that mark.
    EXPECT_TRUE(made[0].flags & 0x200000);
    EXPECT_FALSE(made[2].flags & 0x200000);
    // The neutral team's unit goes without the mark as well, though it is placed from a preset
    // like the others.
    EXPECT_FALSE(made[3].flags & 0x200000);
    // The teams' unit lists followed.
    EXPECT_EQ(Team_At(0)->count, 2);
    EXPECT_EQ(Team_At(2)->count, 0);
    EXPECT_EQ(Team_At(3)->count, 1);
}

TEST_F(MapUnits, TheExtraRecordAppliesFromVersionThree) {
    struct Case {
        i32 version, hpPercent, mpPercent, dormant;
        i32 hp, mp;
        bool isDormant;
    };
    // Version 2 ignores the record, so the unit is full and awake. From version 3 on, 50 percent
    // of 80 is 40 and 25 percent of 40 is 10. Zero percent of hit points still leaves 1, while
    // zero percent of mana leaves 0.
    const Case cases[] = {{2, 50, 25, 1, 80, 40, false},
                          {3, 50, 25, 1, 40, 10, true},
                          {3, 0, 100, 0, 1, 40, false},
                          {10, 100, 0, 0, 80, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        MapFile m = Open_Map(c.version);
        Starts(m, 2);
        // One preset for a player and one for the neutral team, since both must take the extra
        // values in the same way.
        m.units = {{0, 1003, 100, 100, 0, c.hpPercent, c.mpPercent, 4000, c.dormant},
                   {8, 1010, 300, 100, 0, c.hpPercent, c.mpPercent, 4000, c.dormant}};
        Create(m);
        Teams(GAME_CAMPAIGN, 0, {0});
        ASSERT_EQ(Load_Map_Units(), 1);
        for (const Made& u : Units()) {
            EXPECT_EQ(u.hp, c.hp) << u.id;
            EXPECT_EQ(u.mp, c.mp) << u.id;
            EXPECT_EQ(u.dormant, c.isDormant) << u.id;
        }
        // Each case needs a fresh world, or Units() would also return the units of the case
        // before. The closing SetUp leaves a built fixture for the TearDown that the framework
        // runs after the test.
        TearDown();
        SetUp();
    }
}

TEST_F(MapUnits, RandomStartsAreDistinctAmongAllButTheLastStart) {
    for (u32 seed : {1u, 2u, 3u, 99u, 12345u}) {
        SCOPED_TRACE(seed);
        MapFile m = Open_Map();
        // Five starts for four teams leave exactly one over, so the set checked below can only be
        // the first four if the last is never drawn and no two teams share one.
        Starts(m, 5);
        m.units = {{0, 1003, 100, 100, 0}};  // presets are not used
        Create(m);
        Teams(GAME_SKIRMISH, 0, {0, 0, 0, 0});
        Game_Srand(seed);
        ASSERT_EQ(Load_Map_Units(), 1);
        const std::vector<Made> firsts = Of(1127);
        ASSERT_EQ(firsts.size(), 4u);
        std::set<i32> starts;
        for (const Made& f : firsts) {
            // The division rounds down, so multiplying back catches a unit off its start: x = 215
            // gives k = 1, which stands for 210 and fails.
            const i32 k = (f.x - 100) / 110;
            EXPECT_EQ(f.x, 100 + k * 110);
            EXPECT_EQ(f.y, 200);
            starts.insert(k);
        }
        EXPECT_EQ(starts, (std::set<i32>{0, 1, 2, 3}));
        EXPECT_TRUE(Of(1003).empty());
        TearDown();
        SetUp();
    }
}

TEST_F(MapUnits, EachTribeStartsWithItsFirstUnitAndFourWorkersAroundIt) {
    MapFile m = Open_Map();
    Starts(m, 7);
    Create(m);
    // Static because the hook's lambda captures nothing and can still reach it; it is cleared
    // since it outlives a single run of the test.
    static std::vector<std::pair<i32, i32>> joined;  // team, unit id
    joined.clear();
    Team_Hooks.addBuildingToBase = [](TeamRecord* t, K2Object* u) {
        joined.push_back({t->teamNumber, u->ID()});
    };
    // Tribes 0, 1, 2, another one, and an observer.
    Teams(GAME_NETWORK, 2, {0, 1, 2, 5, -1});
    ASSERT_EQ(Load_Map_Units(), 1);
    struct Want {
        i32 first, worker;
    };
    // Indexed by team, which here follows the order of the tribes. Tribe 5 is none of 0 to 2 and
    // gets a 1515 with the workers of tribe 2. Tribe 1 has the same kind for both, so only the
    // order of creation tells its first unit from its workers.
    const Want want[] = {{1127, 1124}, {1026, 1026}, {1051, 1080}, {1515, 1080}};
    for (i32 team = 0; team < 4; ++team) {
        SCOPED_TRACE(team);
        std::vector<Made> own;
        for (const Made& u : Units())
            if (u.team == team) own.push_back(u);
        ASSERT_EQ(own.size(), 5u);
        EXPECT_EQ(own[0].id, want[team].first);
        for (std::size_t w = 1; w < 5; ++w) {
            EXPECT_EQ(own[w].id, want[team].worker);
            EXPECT_LE(std::abs(own[w].x - own[0].x), 96);
            EXPECT_LE(std::abs(own[w].y - own[0].y), 96);
            // A worker may share one coordinate with the first unit but not both, so none is
            // stacked on it.
            EXPECT_FALSE(own[w].x == own[0].x && own[w].y == own[0].y);
        }
    }
    // The first units of tribes 0..2 join their bases at the start; a build
    // centre joins its base as it joins the team, whatever its start.
    EXPECT_EQ(joined,
              (std::vector<std::pair<i32, i32>>{{0, 1127}, {1, 1026}, {2, 1051}, {3, 1515}}));
    // Team 4 is the observer, which has a slot but gets no units.
    for (const Made& u : Units()) EXPECT_NE(u.team, 4);
}

TEST_F(MapUnits, RandomStartsRefuseMapsWithTooFewStarts) {
    struct Case {
        int starts, teams;
        i32 result;
    };
    // Four teams need five starts; nine starts are kept of twelve.
    const Case cases[] = {{4, 4, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 1}, {12, 8, 1}, {5, 4, 1}};
    // The last start is never given out, so n teams need n + 1 starts. Eight teams need nine,
    // which is just what is kept of twelve.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.starts << " starts, " << c.teams << " teams");
        MapFile m = Open_Map();
        Starts(m, c.starts);
        Create(m);
        std::vector<i32> tribes(static_cast<std::size_t>(c.teams), 0);
        GameInfoManager* gim = GetGameInfoManager();
        gim->gameType = GAME_SKIRMISH;
        gim->subType = 0;
        for (i32 t : tribes) {
            MakeTeamInfo s{};
            s.tribe = t;
            RegisterTeamSlot(&s);
        }
        RegisterNeutralTeamSlot();
        ASSERT_EQ(CreateTeams(), 1);
        // Too few starts make this call return 0 without a fatal stop; PlaceMapUnits, checked
        // after the loop, turns the same refusal into one.
        EXPECT_EQ(Load_Map_Units(), c.result);
        if (c.result) {
            EXPECT_EQ(Of(1127).size(), static_cast<std::size_t>(c.teams));
        }
        TearDown();
        SetUp();
    }
    MapFile m = Open_Map();
    Starts(m, 2);
    Create(m);
    Teams(GAME_SKIRMISH, 0, {0, 0});
    defs_test::Expect_Fatal([] { PlaceMapUnits(); }, 736526, "Can't Load map unit information");
}

TEST_F(MapUnits, NeutralHorsesAndFlyersByTeamCountWorldAndSubType) {
    struct Case {
        i32 world, subType, playing;
        std::size_t horses, flyers;
    };
    // The horses come to half the playing teams, rounded down: 8 give 4, 2 give 1 and 1 gives
    // none. The five flyers do not depend on the number of teams, and sub type 1 has neither.
    const Case cases[] = {{1, 0, 8, 4, 5}, {1, 0, 2, 1, 5}, {1, 0, 1, 0, 5}, {1, 1, 8, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world << "/" << c.subType << "/" << c.playing);
        MapFile m = Open_Map();
        m.world = c.world;
        Starts(m, 9);
        Create(m);
        GameInfoManager* gim = GetGameInfoManager();
        gim->gameType = GAME_CAMPAIGN;
        gim->subType = c.subType;
        for (i32 i = 0; i < c.playing; ++i) {
            MakeTeamInfo s{};
            RegisterTeamSlot(&s);
        }
        RegisterNeutralTeamSlot();
        ASSERT_EQ(CreateTeams(), 1);
        // Called directly, without loading the map's units, so all horses and flyers counted come
        // from this step. It returns 1 even when it places none.
        ASSERT_EQ(Place_Neutral_Horse(), 1);
        const std::vector<Made> horses = Of(1137);
        EXPECT_EQ(horses.size(), c.horses);
        // The players are numbered from 0, so their count is also the neutral team's number.
        for (const Made& h : horses) EXPECT_EQ(h.team, c.playing);
        const std::vector<Made> flyers = Of(1131);
        EXPECT_EQ(flyers.size(), c.flyers);
        for (const Made& f : flyers) {
            EXPECT_EQ(f.team, c.playing);
            EXPECT_EQ(f.z, 120);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(MapUnits, HeroGamesPlaceTheAllowedSidesHeroesAndRaiseTheCapacities) {
    MapFile m = Open_Map();
    m.starts = {{0, 1, 300, 300, 0}, {1, 1, 700, 400, 0}};
    Create(m);
    static std::vector<std::pair<i32, i32>> techs;
    techs.clear();
    Team_Hooks.isHeroGame = [] { return 1; };
    // Team 0 chose one side at random (mask 2); team 1 may take every side.
    Team_Hooks.allowedSideMask = [](i32 i) { return i == 0 ? 2 : 0; };
    // The offset shows in the recorded ids that each went through this hook: 12209 below is 2209
    // plus 10000.
    Team_Hooks.requirementAlternative = [](i32 id) { return id + 10000; };
    Team_Hooks.addTechCount = [](TeamRecord* t, i32 id, i32 n) {
        if (n == 1) techs.push_back({t->teamNumber, id});
    };
    // The map's own settings: its presets, no horses.
    Teams(GAME_SKIRMISH, 1, {0, 1});
    // Population in use (9) exceeds its capacity (4), which must rise to 9; towers in use (2) are
    // below theirs (5), which must stay and not drop to 2.
    Team_At(0)->SetLimit(LIMIT_POPULATION_USED, 9);
    Team_At(0)->SetLimit(LIMIT_POPULATION_CAPACITY, 4);
    Team_At(0)->SetLimit(LIMIT_TOWERS_USED, 2);
    Team_At(0)->SetLimit(LIMIT_TOWER_CAPACITY, 5);
    ASSERT_EQ(PlaceMapUnits(), 1);

    std::vector<i32> heroes0, heroes1;
    // Whatever is not team 0's lands in the second list, so its size of 12 also rules out stray
    // neutral units.
    for (const Made& u : Units()) (u.team == 0 ? heroes0 : heroes1).push_back(u.id);
    EXPECT_EQ(heroes0, (std::vector<i32>{1009, 1012, 1018, 1073}));
    EXPECT_EQ(heroes1.size(), 12u);
    const Made first = Of(1009)[0];
    // Team 0's start is at 300, 300; its first hero is expected 125 to the left and 125 down, give
    // or take 48.
    EXPECT_LE(std::abs(first.x - 175), 48);
    EXPECT_LE(std::abs(first.y - 425), 48);
    ASSERT_EQ(techs.size(), 48u);
    EXPECT_EQ(techs[0], (std::pair<i32, i32>{0, 12209}));
    EXPECT_EQ(techs[47], (std::pair<i32, i32>{1, 12274}));
    EXPECT_EQ(Team_At(0)->GetLimit(LIMIT_POPULATION_CAPACITY), 9);
    EXPECT_EQ(Team_At(0)->GetLimit(LIMIT_TOWER_CAPACITY), 5);
}

constexpr i32 HEROES[] = {1009, 1012, 1018, 1073, 1027, 1030, 1042, 1045, 1055, 1058, 1061, 1067};

// In a skirmish of random starts every team's heroes stand around the start
// it drew, not the start record of its own index.
TEST_F(MapUnits, HeroesStandAroundTheStartTheirTeamDrew) {
    for (u32 seed : {1u, 2u, 3u, 99u}) {
        SCOPED_TRACE(seed);
        MapFile m = Open_Map();
        // Two teams draw from the first two starts, which lie 600 pixels apart. The tolerance of
        // 200 below therefore cannot take a hero at one start for a hero at the other.
        m.starts = {{0, 1, 200, 250, 0}, {1, 1, 800, 250, 0}, {2, 1, 500, 600, 0}};
        Create(m);
        Team_Hooks.isHeroGame = [] { return 1; };
        Teams(GAME_SKIRMISH, 0, {0, 1});
        Game_Srand(seed);
        ASSERT_EQ(PlaceMapUnits(), 1);
        // Each team's first unit stands on its start.
        const Made firsts[2] = {Of(1127)[0], Of(1026)[0]};
        i32 heroes[2] = {};
        for (const Made& u : Units()) {
            if (!std::count(std::begin(HEROES), std::end(HEROES), u.id)) continue;
            // Stops before a hero of any further team could index past the two-entry arrays.
            ASSERT_LE(u.team, 1);
            ++heroes[u.team];
            const Made& start = firsts[u.team];
            EXPECT_LE(std::abs(u.x - start.x), 200) << u.id << " of team " << u.team;
            EXPECT_LE(std::abs(u.y - start.y), 200) << u.id << " of team " << u.team;
        }
        EXPECT_EQ(heroes[0], 12);
        EXPECT_EQ(heroes[1], 12);
        TearDown();
        SetUp();
    }
}

}  // namespace
