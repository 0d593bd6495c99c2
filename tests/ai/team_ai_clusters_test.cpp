// Resource clusters over generated fields of real demo deposits, against a
// plain model of the grouping, and the cluster search's choice of box.
#include "ai/teamai/team_ai_clusters.h"

#include <array>
#include <cmath>
#include <vector>

#include "ai/team/unit_run.h"
#include "ai/teamai/team_ai_waves.h"
#include "tests/ai/team_ai_waves_fixture.h"

using namespace waves_test;

namespace {

struct ModelCluster {
    i32 cx, cy, cz, x1, y1, x2, y2;
};

// The grouping written out plainly: the first cluster whose centre is
// closer than 400 px takes the object and its centre moves to the middle
// of its box; else a new cluster starts while there is room.
std::vector<ModelCluster> Model(const std::vector<std::array<i32, 3>>& objects, size_t limit) {
    std::vector<ModelCluster> out;
    for (size_t i = 0; i < objects.size() && i < 300; ++i) {
        const auto& p = objects[i];
        bool joined = false;
        for (ModelCluster& c : out) {
            const i64 dx = c.cx - p[0], dy = c.cy - p[1];
            if (dx * dx + dy * dy >= 400 * 400) continue;
            c.x1 = std::min(c.x1, p[0]);
            c.y1 = std::min(c.y1, p[1]);
            c.x2 = std::max(c.x2, p[0]);
            c.y2 = std::max(c.y2, p[1]);
            c.cx = (c.x1 + c.x2) / 2;
            c.cy = (c.y1 + c.y2) / 2;
            joined = true;
            break;
        }
        if (!joined && out.size() < limit)
            out.push_back({p[0], p[1], p[2], p[0], p[1], p[0], p[1]});
    }
    return out;
}

class Clusters : public WaveBattle {
  public:
    // A deposit of the neutral team placed as the map places them.
    static void Deposit(i32 x, i32 y) {
        const MapPos at{Pack_XY(x, y), static_cast<i16>(CurrentMap->GetGroundHeight(x, y))};
        Map_CreateUnit(DEMO_KI_SITE, at, Neutral_Index(), 0, 0);
    }
    // Deposits around n centres drawn from a fixed sequence, 1 to 6 each
    // within 300 px of it.
    static void Generate(u32 seed, i32 centres) {
        const auto next = [&seed](i32 m) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<i32>((seed >> 16) % static_cast<u32>(m));
        };
        for (i32 c = 0; c < centres; ++c) {
            const i32 x = 100 + next(1336);
            const i32 y = 100 + next(1336);
            for (i32 k = 1 + next(6); k > 0; --k)
                Deposit(std::clamp(x + next(600) - 300, 10, 1525),
                        std::clamp(y + next(600) - 300, 10, 1525));
        }
    }
    // The neutral deposits inside the rectangle in the order the neutral
    // team's units are walked.
    static std::vector<std::array<i32, 3>> Objects_In(u32 c1, u32 c2) {
        static K2Object* found[2000];
        const u32 rect[2] = {c1, c2};
        const i32 n = CollectUnitsFiltered(Team_At(Neutral_Index()), 0, 0x40000, 0, 0, rect, found,
                                           2000, nullptr);
        std::vector<std::array<i32, 3>> out;
        for (i32 i = 0; i < n; ++i) {
            i16 p[3];
            found[i]->GetPosition(p);
            out.push_back({p[0], p[1], p[2]});
        }
        return out;
    }
    static void Expect_Same(const ResourceCluster* got, i32 n,
                            const std::vector<ModelCluster>& want) {
        ASSERT_EQ(n, static_cast<i32>(want.size()));
        for (i32 i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            const ModelCluster& w = want[static_cast<size_t>(i)];
            EXPECT_EQ(got[i].centre[0], w.cx);
            EXPECT_EQ(got[i].centre[1], w.cy);
            EXPECT_EQ(got[i].centre[2], w.cz);
            EXPECT_EQ(got[i].min, Pack_XY(w.x1, w.y1));
            EXPECT_EQ(got[i].max, Pack_XY(w.x2, w.y2));
        }
    }
};

struct FieldCase {
    const char* name;
    u32 seed;
    i32 centres;
    i32 rect[4];
    i32 minClusters;
};

const FieldCase FIELD_CASES[] = {
    {"FewGroupsWholeMap", 11, 4, {0, 0, 1535, 1535}, 3},
    {"ManyGroupsWholeMap", 29, 25, {0, 0, 1535, 1535}, 8},
    {"ManyGroupsNorthWest", 29, 25, {0, 0, 800, 700}, 3},
    {"CrowdedMiddle", 5, 60, {300, 300, 1200, 1200}, 4},
};

class GeneratedField : public Clusters, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(GeneratedField, ClustersMatchThePlainModel) {
    const FieldCase& c = GetParam();
    Generate(c.seed, c.centres);
    const u32 c1 = Pack_XY(c.rect[0], c.rect[1]);
    const u32 c2 = Pack_XY(c.rect[2], c.rect[3]);
    const auto objects = Objects_In(c1, c2);
    ASSERT_GT(objects.size(), 2u);
    ResourceCluster got[CLUSTERS_MAX];
    const i32 n = TeamAI_ClusterResources(c1, c2, {}, got);
    Expect_Same(got, n, Model(objects, CLUSTERS_MAX));
    // Enough groups that the order of joining matters.
    EXPECT_GE(n, c.minClusters);

    // The box nearest to each point of a grid (truncated distance, the
    // first on a tie), alike over the whole map and the rectangle search.
    const auto all = Model(Objects_In(Pack_XY(0, 0), Pack_XY(1535, 1535)), 298);
    for (i32 py = 0; py < 1536; py += 192)
        for (i32 px = 0; px < 1536; px += 192) {
            SCOPED_TRACE(testing::Message() << px << "," << py);
            const ModelCluster* best = nullptr;
            i32 bestD = 0;
            for (const ModelCluster& m : all) {
                const i32 d =
                    static_cast<i32>(std::sqrt(static_cast<double>(m.cx - px) * (m.cx - px) +
                                               static_cast<double>(m.cy - py) * (m.cy - py)));
                if (!best || d < bestD) {
                    best = &m;
                    bestD = d;
                }
            }
            u32 r1 = 0, r2 = 0;
            ASSERT_EQ(AI_FindExpansionSiteOnMap(0, &r1, &r2, Pack_XY(px, py), 0, 0), 1);
            EXPECT_EQ(r1, Pack_XY(best->x1, best->y1));
            EXPECT_EQ(r2, Pack_XY(best->x2, best->y2));
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, GeneratedField, ::testing::ValuesIn(FIELD_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Clusters, OnlyTheFirst300ObjectsOfASearchCount) {
    // Walked last: a field in the south-east that the first 300 never reach.
    for (i32 i = 0; i < 10; ++i) Deposit(1400 + (i % 5) * 20, 1400 + (i / 5) * 20);
    // Walked first: 300 and more deposits packed in the north-west.
    for (i32 i = 0; i < 330; ++i) Deposit(20 + (i % 30) * 20, 20 + (i / 30) * 20);
    const auto objects = Objects_In(Pack_XY(0, 0), Pack_XY(1535, 1535));
    ASSERT_GT(objects.size(), 310u);
    ResourceCluster got[CLUSTERS_MAX];
    const i32 n = TeamAI_ClusterResources(Pack_XY(0, 0), Pack_XY(1535, 1535), {}, got);
    const auto want = Model(objects, CLUSTERS_MAX);
    Expect_Same(got, n, want);
    // Unlimited, the south-east field would make a cluster of its own.
    std::vector<std::array<i32, 3>> tail(objects.begin() + 300, objects.end());
    EXPECT_FALSE(Model(tail, CLUSTERS_MAX).empty());
    for (i32 i = 0; i < n; ++i) EXPECT_LT(Packed_X(got[i].max), 1300) << i;
}

TEST_F(Clusters, TheRegionFilterHoldsOutsideCampaignsOnly) {
    const u32 whole[2] = {Pack_XY(0, 0), Pack_XY(1535, 1535)};
    u32 r1 = 111, r2 = 222;
    // No deposit lies in a region of this number: no box, the corners kept.
    EXPECT_EQ(AI_FindResourceClusterIn(0, whole[0], whole[1], &r1, &r2, Pack_XY(320, 160), 9999),
              0);
    EXPECT_EQ(r1, 111u);
    EXPECT_EQ(r2, 222u);
    // The region of the west camp's deposit, raised 50 px, lets it in.
    const i32 region = Map_GetRegionAt(320, 160, CurrentMap->GetGroundHeight(320, 160) + 50);
    EXPECT_EQ(AI_FindResourceClusterIn(0, whole[0], whole[1], &r1, &r2, Pack_XY(320, 160), region),
              1);
    GetGameInfoManager()->gameType = GAME_CAMPAIGN;
    EXPECT_EQ(AI_FindResourceClusterIn(0, whole[0], whole[1], &r1, &r2, Pack_XY(320, 160), 9999),
              1);
}

TEST_F(Clusters, NoNeutralTeamIsFatal) {
    GameInfoManager* gim = GetGameInfoManager();
    const i32 n = Neutral_Index();
    Team* neutral = gim->teams[n];
    gim->teams[n] = nullptr;
    i16 site[3];
    EXPECT_EQ(test_support::Fatal_Of([&] { AI_FindExpansionSite(team, site); }), 382626);
    gim->teams[n] = neutral;
}

}  // namespace
