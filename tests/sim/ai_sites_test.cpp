// The computer players' building-site searches on maps written from the
// demo map, with the demo's structures and neutral deposits: the spiral's
// nearest point, the grid's end, the circles around the resources, the
// command centre kept off the deposits, the region test of campaigns and
// the placeholder of the command-centre search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ai/site/ai_site.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "core/defs/def_classes.h"
#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/shell/game_info.h"
#include "core/shell/game_random.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_map.h"
#include "world/map/map.h"
#include "world/map/terrain_tiles.h"
#include "world/path/path_map.h"
#include "world/place/placement.h"
#include "world/tiles/tile.h"

namespace {

constexpr i32 COMPACT_KIND = 1518;  // tribe 2's barracks: needs no build centre
constexpr i32 WIDE_KIND = 1524;     // tribe 2's housing, not compact
constexpr i32 CENTRE_KIND = 1550;   // tribe 2's command centre
constexpr i32 COMMAND_CENTER_KIND = 1555;
constexpr i32 PLACEHOLDER_KIND = 1548;
constexpr i32 NO_SUCH_REGION = 99;

class AiSites : public DemoBattleFixture {
  protected:
    // The demo map with the neutral objects added, written over the copy's.
    void Write_Map(const std::vector<mapfile::PresetUnit>& neutrals) {
        mapfile::MapFile m = Demo_Map_File();
        for (const mapfile::PresetUnit& u : neutrals) m.units.push_back(u);
        ASSERT_TRUE(mapfile::Build(m).save(dir.file("demo/") + DEMO_MAP));
    }
};

mapfile::PresetUnit Neutral(i32 id, i16 x, i16 y) {
    return {8, id, x, y, 0};
}

u32 P(i32 x, i32 y) {
    return Pack_XY(x, y);
}

void Print_Site(const char* what, i32 found, const i16* site) {
    std::printf("%s %d %d %d\n", what, found, found ? site[0] : 0, found ? site[1] : 0);
}

// The value after "key " on its line of the child's output.
std::string Line(const std::string& out, const std::string& key) {
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, key.size() + 1, key + " ") == 0) return line.substr(key.size() + 1);
    return "(missing)";
}

i32 Plane(i32 ax, i32 ay, i32 bx, i32 by) {
    const double dx = ax - bx;
    const double dy = ay - by;
    return static_cast<i32>(std::sqrt(dx * dx + dy * dy));
}

// A start point that fits is the site as it stands, unsnapped; one that
// does not is searched around. Two ki deposits block the 3 x 3 object cells
// around theirs: the first ring with room is ring 4, but only its far
// points (90 px and more), and the search goes on to ring 5's point on
// the axis, 80 px away. An ore deposit 120 px east of that point sends the
// search that keeps 128 px from ore further west.
TEST_F(AiSites, SpiralKeepsTheNearestOfTheRingsAfterItsFirstFind) {
    Write_Map({Neutral(DEMO_KI_SITE, 1056, 1248), Neutral(DEMO_KI_SITE, 1248, 1184),
               Neutral(DEMO_ORE_SITE, 1320, 1280)});
    const std::string out = In_Battle([](Sim_Battle&) {
        const u32 whole1 = P(0, 0);
        const u32 whole2 = P(1535, 1535);
        i16 site[3] = {};
        i32 found = AI_SpiralSite(P(601, 1003), site, COMPACT_KIND, whole1, whole2, nullptr, 0, 0);
        Print_Site("start", found, site);
        found = AI_SpiralSite(P(1200, 1200), site, COMPACT_KIND, whole1, whole2, nullptr, 0, 0);
        Print_Site("ring", found, site);
        // Four rings around it hold no point that fits: the 4th ring's
        // nearest point lies 64 px from the start on the axis, blocked.
        i32 firstRing = 0;
        i32 firstRingBest = 1 << 30;
        for (i32 r = 1; r <= 5 && !firstRing; ++r)
            for (i32 dy = -r; dy <= r; ++dy)
                for (i32 dx = -r; dx <= r; ++dx) {
                    if (std::abs(dx) != r && std::abs(dy) != r) continue;
                    const u32 p = P(1200 + 16 * dx, 1200 + 16 * dy);
                    if (!CurrentMap->FootprintNearKiOre(COMPACT_KIND, p)) {
                        firstRingBest = std::min(firstRingBest, Plane(0, 0, 16 * dx, 16 * dy));
                        if (!firstRing) firstRing = r;
                    }
                }
        std::printf("first %d %d\n", firstRing, firstRingBest);
        found = AI_SpiralSiteAwayFromOre(P(1200, 1200), site, COMPACT_KIND, whole1, whole2, nullptr,
                                         0, 0);
        Print_Site("away", found, site);
    });
    EXPECT_EQ(Line(out, "start"), "1 601 1003") << out;
    EXPECT_EQ(Line(out, "first"), "4 90") << out;
    EXPECT_EQ(Line(out, "ring"), "1 1200 1280") << out;
    EXPECT_EQ(Line(out, "away"), "1 1168 1280") << out;
}

// The grid's square of half-size 16 around the start has no corner in a
// 20-pixel rectangle round the start: the search ends though the square
// encloses it. In a larger rectangle the square of half-size 116 has a
// corner inside, and its border walk finds the first point in it.
TEST_F(AiSites, GridEndsWhenNoCornerOfItsSquareLiesInTheRectangle) {
    const std::string out = In_Battle([](Sim_Battle&) {
        i16 site[3] = {};
        i32 found =
            AI_GridSite(0, P(1000, 1000), site, COMPACT_KIND, P(990, 990), P(1010, 1010), 0);
        Print_Site("enclosed", found, site);
        found = AI_GridSite(0, P(1000, 1000), site, COMPACT_KIND, P(990, 990), P(1200, 1200), 0);
        Print_Site("corner", found, site);
    });
    EXPECT_EQ(Line(out, "enclosed"), "0 0 0") << out;
    EXPECT_EQ(Line(out, "corner"), "1 1072 1008") << out;
}

// A ki deposit 300 px east of the start: the compact barracks goes to the
// west of the start, away from it; the housing most of the way toward it.
// The sites are fixed numbers: every build and machine finds the same.
TEST_F(AiSites, CirclesPutCompactStructuresAwayFromTheDepositsAndOthersNearThem) {
    Write_Map({Neutral(DEMO_KI_SITE, 1300, 1000)});
    const std::string out = In_Battle([](Sim_Battle&) {
        Game_Srand(11);
        i16 site[3] = {};
        i32 found = AI_CircleSite(P(1000, 1000), site, COMPACT_KIND, P(0, 0), P(1535, 1535), 0);
        Print_Site("compact", found, site);
        std::printf("compact-ki %d\n", Plane(site[0], site[1], 1300, 1000));
        found = AI_CircleSite(P(1000, 1000), site, WIDE_KIND, P(0, 0), P(1535, 1535), 0);
        Print_Site("wide", found, site);
        std::printf("wide-ki %d\n", Plane(site[0], site[1], 1300, 1000));
    });
    EXPECT_EQ(Line(out, "compact"), "1 704 1008") << out;
    EXPECT_EQ(Line(out, "wide"), "1 1344 1088") << out;
    EXPECT_GT(std::atoi(Line(out, "compact-ki").c_str()), 300) << out;
    EXPECT_LT(std::atoi(Line(out, "wide-ki").c_str()), 300) << out;
}

// The same search with the terrain cell of that site (column 11, row 31)
// made of the raised kind, which the demo map does not lay: the structure
// could stand there, but the circles pass over raised cells and take the
// next point, outside it.
TEST_F(AiSites, CirclesPassOverRaisedCells) {
    Write_Map({Neutral(DEMO_KI_SITE, 1300, 1000)});
    const std::string out = In_Battle([](Sim_Battle&) {
        const CellTiles run = Terrain_CellTiles(11, 31);
        auto* tile = run.count ? dynamic_cast<Tile*>(Terrain_Tile(run.first)) : nullptr;
        if (!tile) std::_Exit(4);
        tile->Init(static_cast<u16>(DEMO_RAISED_TILE));
        MapPos old{P(704, 1008), static_cast<i16>(Map_GroundHeight(704, 1008))};
        std::printf("raised %d fits %d\n", CurrentMap->CellHasRaisedTile(11, 31),
                    CurrentMap->CanPlace(COMPACT_KIND, &old, nullptr));
        Game_Srand(11);
        i16 site[3] = {};
        const i32 found =
            AI_CircleSite(P(1000, 1000), site, COMPACT_KIND, P(0, 0), P(1535, 1535), 0);
        std::printf("site %d %d\n", found,
                    CurrentMap->CellHasRaisedTile(site[0] / 64, site[1] / 32));
        std::printf("moved %d\n", site[0] != 704 || site[1] != 1008);
    });
    EXPECT_EQ(Line(out, "raised"), "1 fits 1") << out;
    EXPECT_EQ(Line(out, "site"), "1 0") << out;
    EXPECT_EQ(Line(out, "moved"), "1") << out;
}

// Beside a village, a ki and an ore deposit the circles put a command
// centre 161 px or more from each deposit and beyond 160 px of the
// village; the housing, searched alike, stands nearer.
TEST_F(AiSites, CirclesKeepCommandCentresOffDepositsAndVillages) {
    Write_Map({Neutral(DEMO_VILLAGE, 1100, 1100), Neutral(DEMO_KI_SITE, 1100, 1250),
               Neutral(DEMO_ORE_SITE, 1250, 1100)});
    const std::string out = In_Battle([](Sim_Battle&) {
        for (i32 kind : {CENTRE_KIND, COMMAND_CENTER_KIND, WIDE_KIND}) {
            Game_Srand(5);
            i16 site[3] = {};
            const i32 found = AI_CircleSite(P(1100, 1100), site, kind, P(0, 0), P(1535, 1535), 0);
            std::printf("%d %d %d %d %d\n", kind, found, Plane(site[0], site[1], 1100, 1250),
                        Plane(site[0], site[1], 1250, 1100), Plane(site[0], site[1], 1100, 1100));
        }
    });
    for (i32 kind : {CENTRE_KIND, COMMAND_CENTER_KIND}) {
        int found = 0, ki = 0, ore = 0, village = 0;
        ASSERT_EQ(std::sscanf(Line(out, std::to_string(kind)).c_str(), "%d %d %d %d", &found, &ki,
                              &ore, &village),
                  4)
            << out;
        EXPECT_EQ(found, 1) << kind;
        EXPECT_GE(ki, 161) << kind;
        EXPECT_GE(ore, 161) << kind;
        EXPECT_GT(village, 160) << kind;
    }
    int found = 0, ki = 0, ore = 0, village = 0;
    ASSERT_EQ(std::sscanf(Line(out, std::to_string(WIDE_KIND)).c_str(), "%d %d %d %d", &found, &ki,
                          &ore, &village),
              4)
        << out;
    EXPECT_EQ(found, 1);
    EXPECT_LT(std::min(ki, std::min(ore, village)), 161) << out;
}

// A region no ground has: outside campaigns no point passes; in a campaign
// the region is not asked.
TEST_F(AiSites, CampaignsSkipTheRegionTest) {
    const std::string out = In_Battle([](Sim_Battle&) {
        const i32 ground = Map_GetRegionAt(1000, 1000, Map_GroundHeight(1000, 1000));
        struct {
            const char* what;
            i32 gameType, region;
        } const cases[] = {{"skirmish-own", GAME_SKIRMISH, ground},
                           {"skirmish-other", GAME_SKIRMISH, NO_SUCH_REGION},
                           {"campaign-other", GAME_CAMPAIGN, NO_SUCH_REGION}};
        for (const auto& c : cases) {
            GetGameInfoManager()->gameType = c.gameType;
            Game_Srand(3);
            i16 site[3] = {};
            i32 found =
                AI_CircleSite(P(1000, 1000), site, COMPACT_KIND, P(0, 0), P(1535, 1535), c.region);
            std::printf("%s %d\n", c.what, found);
            found =
                AI_GridSite(0, P(1000, 1000), site, COMPACT_KIND, P(0, 0), P(1535, 1535), c.region);
            std::printf("%s-grid %d\n", c.what, found);
        }
    });
    EXPECT_EQ(Line(out, "skirmish-own"), "1") << out;
    EXPECT_EQ(Line(out, "skirmish-other"), "0") << out;
    EXPECT_EQ(Line(out, "campaign-other"), "1") << out;
    EXPECT_EQ(Line(out, "skirmish-own-grid"), "1") << out;
    EXPECT_EQ(Line(out, "skirmish-other-grid"), "0") << out;
    EXPECT_EQ(Line(out, "campaign-other-grid"), "1") << out;
}

// A definition's row, to give a demo kind other placement flags or a
// larger area.
struct DefRowAccess : RowDef<UNIT_ROW_SIZE, true> {
    static u8* Of(i32 id) {
        return static_cast<RowDef<UNIT_ROW_SIZE, true>*>(Find_Definition(id))
                   ->*(&DefRowAccess::row);
    }
};
constexpr i32 ROW_PLACEMENT_FLAGS = 194;

// Structures snap to the 16-pixel grid, truncating toward zero, and move
// half a cell in on x with placement flag 0x01 and on y with 0x10; other
// kinds keep their point.
TEST_F(AiSites, StructuresSnapToThePlacementGridByTheirFlags) {
    const std::string out = In_Battle([](Sim_Battle&) {
        const u32 points[] = {P(1001, 1003), P(-7, -20), P(16, 31)};
        for (const u8 flags : {0x00, 0x01, 0x10, 0x11}) {
            DefRowAccess::Of(COMPACT_KIND)[ROW_PLACEMENT_FLAGS] = flags;
            std::printf("%02x:", flags);
            for (u32 p : points) {
                const u32 s = AI_SnapToGrid(COMPACT_KIND, p);
                std::printf(" %d,%d", Packed_X(s), Packed_Y(s));
            }
            std::printf("\n");
        }
        for (u32 p : points) {
            const u32 u = AI_SnapToGrid(Demo_Tribes()[0].fighter, p);
            std::printf("unit %d,%d\n", Packed_X(u), Packed_Y(u));
        }
    });
    EXPECT_EQ(out,
              "00: 992,992 0,-16 16,16\n"
              "01: 1000,992 8,-16 24,16\n"
              "10: 992,1000 0,-8 16,24\n"
              "11: 1000,1000 8,-8 24,24\n"
              "unit 1001,1003\nunit -7,-20\nunit 16,31\n");
}

// What the command-centre search leaves behind. Placed and searched
// again: the placeholder held the first site. Refused by the path map (its
// footprint made larger than the map): the first site is the result. No
// first site (the field centred on a deposit, a region no ground has): no
// placeholder at all. After each, no placeholder is live or blocks the
// path map, and once deletions have run the game's object count is what
// it was.
struct PlaceholderCase {
    const char* what;
    bool hugePlaceholder;
    bool noSite;
    const char* expect;
};

// The placeholder's area grown past every map edge.
void Grow_Placeholder() {
    u8* row = DefRowAccess::Of(PLACEHOLDER_KIND);
    for (const i32 at : {195, 199}) Poke_I32(row + at, -4000);
    for (const i32 at : {203, 207}) Poke_I32(row + at, 4000);
}

TEST_F(AiSites, TheCommandCentreSearchLeavesNoPlaceholderOnAnyPath) {
    Write_Map({Neutral(DEMO_KI_SITE, 1056, 1248)});
    const PlaceholderCase cases[] = {
        {"placed and searched again", false, false, "1 1 blocks 0 live 0 made 1 after 0 count 0"},
        {"refused by the path map", true, false, "1 1 blocks 0 live 0 made 1 after 0 count 0"},
        {"no first site", false, true, "0 1 blocks 0 live 0 made 0 after 0 count 0"},
    };
    for (const PlaceholderCase& c : cases) {
        const std::string out = In_Battle([&](Sim_Battle& battle) {
            auto placeholders = [] {
                i32 live = 0, all = 0;
                for (i32 i = 0; i < _gMaxInstances; ++i)
                    if (K2Object* o = InstTbl[i]; o && o->ID() == PLACEHOLDER_KIND) {
                        ++all;
                        if (o->GetLifeState() != LIFE_DEAD) ++live;
                    }
                return std::pair{live, all};
            };
            K2Object* builder = nullptr;
            for (i32 i = 0; i < _gMaxInstances && !builder; ++i)
                if (InstTbl[i] && InstTbl[i]->ID() == Demo_Tribes()[0].worker &&
                    InstTbl[i]->GetTeam() == 0)
                    builder = InstTbl[i];
            if (c.hugePlaceholder) Grow_Placeholder();
            i32 region = 0;
            if (c.noSite) {
                Site_Hooks.findResourceClusterIn = [](i32, u32, u32, u32* r1, u32* r2, u32, i32) {
                    *r1 = P(1056 - 100, 1248 - 100);
                    *r2 = P(1056 + 100, 1248 + 100);
                    return 1;
                };
                region = NO_SUCH_REGION;
            }
            // The first site as the search without a builder finds it.
            u32 r1 = P(0, 0);
            u32 r2 = P(1535, 1535);
            if (Site_Hooks.findResourceClusterIn)
                Site_Hooks.findResourceClusterIn(0, r1, r2, &r1, &r2, 0, region);
            i16 first[3] = {};
            const i32 firstFound = AI_SpiralSite(
                P((Packed_X(r1) + Packed_X(r2)) / 2, (Packed_Y(r1) + Packed_Y(r2)) / 2), first,
                COMMAND_CENTER_KIND, r1, r2, nullptr, 0, region);
            const i32 before = _InstCount;
            const i32 blocks = Path_Map->insertedCount;
            i16 site[3] = {};
            const i32 found = AI_PlaceBuilding(0, 0, P(0, 0), P(1535, 1535), site,
                                               COMMAND_CENTER_KIND, builder, region);
            const auto [live, all] = placeholders();
            const bool firstKept = site[0] == first[0] && site[1] == first[1];
            std::printf("%d %d blocks %d live %d made %d ", found,
                        c.hugePlaceholder ? firstKept : found == firstFound,
                        Path_Map->insertedCount - blocks, live, all);
            const std::vector<Cmd> none;
            std::size_t next = 0;
            const u32 end = GameTick + 61;
            while (GameTick < end) battle.Tick(none, &next);
            std::printf("after %d count %d", placeholders().second, _InstCount - before);
        });
        EXPECT_EQ(out, c.expect) << c.what;
    }
}

// A middle half of no width or no height has no random point: the search
// starts at the centre, draws nothing, and ends without a site.
TEST_F(AiSites, AFlatRectangleStartsAtItsCentre) {
    const std::string out = In_Battle([](Sim_Battle&) {
        const u32 flat[][2] = {{P(1000, 900), P(1000, 1100)}, {P(900, 1000), P(1100, 1000)}};
        for (const auto& r : flat) {
            const u32 state = Game_Rand_State();
            i16 site[3] = {};
            const i32 found = AI_PlaceBuilding(0, 1, r[0], r[1], site, COMPACT_KIND, nullptr, 0);
            std::printf("flat %d %d\n", found, Game_Rand_State() == state ? 1 : 0);
        }
    });
    EXPECT_NE(out.find("flat 0 1\nflat 0 1\n"), std::string::npos) << out;
}

// A base or a builder missing is the caller's fault.
TEST_F(AiSites, TryingToBuildWithoutBaseOrBuilderIsFatal) {
    const std::string noBase = In_Battle([](Sim_Battle&) {
        i16 site[3] = {};
        AI_TryBuildAt(nullptr, site, COMPACT_KIND, InstTbl[0], 0);
    });
    EXPECT_EQ(noBase, "fatal 608970\n");
    const std::string noBuilder = In_Battle([](Sim_Battle&) {
        i16 site[3] = {};
        AI_TryBuildAt(Team_At(0)->defaultBase, site, COMPACT_KIND, nullptr, 0);
    });
    EXPECT_EQ(noBuilder, "fatal 4375436\n");
}

// Team 0's base spans (0, 0) to (596, 788), team 1's lies east of it: the
// tower's site is where the route from team 0's base toward team 1's base
// leaves team 0's, on its eastern edge.
TEST_F(AiSites, TowersStandWhereTheRouteTowardTheEnemyLeavesTheBase) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Game_Srand(9);
        i16 site[3] = {};
        const i32 found = AI_SiteTowardEnemy(Team_At(0)->bases[0], site, COMPACT_KIND);
        Print_Site("tower", found, site);
    });
    int found = 0, x = 0, y = 0;
    ASSERT_EQ(std::sscanf(Line(out, "tower").c_str(), "%d %d %d", &found, &x, &y), 3) << out;
    EXPECT_EQ(found, 1);
    EXPECT_LE(x, 596);
    EXPECT_GT(x, 596 - 64);
    EXPECT_GE(y, 0);
    EXPECT_LE(y, 788);
}

// The team AI's search for a further command centre: a point of the walks
// around team 0's base whose 250-pixel box keeps off the map's
// edges, the deposits and every object.
TEST_F(AiSites, ACentreSiteNearTheBasesKeepsItsBoxFree) {
    const std::string out = In_Battle([](Sim_Battle&) {
        i16 site[3] = {};
        const i32 found = AI_FindCentreSiteNearBases(Team_At(0), site);
        Print_Site("centre", found, site);
        const u32 at = P(site[0], site[1]);
        MapPos pos{at, site[2]};
        std::printf("free %d ore %d deposit %d\n",
                    CurrentMap->IsAreaFree(P(site[0] - 125, site[1] - 125),
                                           P(site[0] + 125, site[1] + 125), &pos, site[2]),
                    CurrentMap->IsNearKiOreSite(at, 100),
                    CurrentMap->FootprintNearKiOre(Demo_Tribes()[0].commandCentre, at));
    });
    int found = 0, x = 0, y = 0;
    ASSERT_EQ(std::sscanf(Line(out, "centre").c_str(), "%d %d %d", &found, &x, &y), 3) << out;
    EXPECT_EQ(found, 1);
    // The square of half-size 350 around the base centre (298, 394) is
    // walked in 150-pixel steps from (-52, 44), turning before a step
    // would leave it: along y = 44 to x = 548, down to y = 644, back west.
    EXPECT_EQ(x, 248);
    EXPECT_EQ(y, 644);
    EXPECT_GE(x - 125, 50);
    EXPECT_GE(y - 125, 50);
    EXPECT_EQ(Line(out, "free"), "1 ore 0 deposit 0") << out;
}

// The team AI's resource cluster narrows the command-centre search to its
// box, kept on the map: a box reaching past the map's top-left corner
// becomes (0, 0) to (300, 300), and the search starts at its centre.
TEST_F(AiSites, TheResourceClusterNarrowsTheCommandCentreSearch) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Site_Hooks.findResourceClusterIn = [](i32, u32, u32, u32* r1, u32* r2, u32, i32) {
            *r1 = P(-500, -500);
            *r2 = P(300, 300);
            return 1;
        };
        i16 site[3] = {};
        const i32 found =
            AI_PlaceBuilding(0, 0, P(0, 0), P(1535, 1535), site, COMMAND_CENTER_KIND, nullptr, 0);
        Print_Site("cluster", found, site);
    });
    int found = 0, x = 0, y = 0;
    ASSERT_EQ(std::sscanf(Line(out, "cluster").c_str(), "%d %d %d", &found, &x, &y), 3) << out;
    EXPECT_EQ(found, 1);
    EXPECT_LE(std::abs(x - 150), 64) << out;
    EXPECT_LE(std::abs(y - 150), 64) << out;
}

// The planner's searches in team 0's base (0, 0) to (596, 788), placement
// side 1: the grid from a random point of the base's middle half, the site
// inside the base and 100 px clear of the map's edges; with a builder the
// same through the base's own side and team.
TEST_F(AiSites, SitesInsideABaseComeFromItsGrid) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Base* base = Team_At(0)->bases[0];
        std::printf("side %d\n", base->placementSide);
        Game_Srand(4);
        i16 site[3] = {};
        i32 found = AI_FindSiteNearBase(base, site, COMPACT_KIND);
        Print_Site("near", found, site);
        K2Object* worker = nullptr;
        for (i32 i = 0; i < _gMaxInstances && !worker; ++i)
            if (InstTbl[i] && InstTbl[i]->ID() == Demo_Tribes()[0].worker) worker = InstTbl[i];
        Game_Srand(4);
        found = AI_TryBuildAt(base, site, COMPACT_KIND, worker, 0);
        Print_Site("try", found, site);
    });
    EXPECT_EQ(Line(out, "side"), "1") << out;
    for (const char* key : {"near", "try"}) {
        int found = 0, x = 0, y = 0;
        ASSERT_EQ(std::sscanf(Line(out, key).c_str(), "%d %d %d", &found, &x, &y), 3) << out;
        EXPECT_EQ(found, 1) << key;
        EXPECT_GE(x, 100) << key;
        EXPECT_GE(y, 100) << key;
        EXPECT_LE(x, 596) << key;
        EXPECT_LE(y, 788) << key;
    }
}

}  // namespace
