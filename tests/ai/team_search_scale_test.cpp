// Every search over the live units of the instance table, on 5,000 objects
// laid on a coarse grid so that equal distances are common, gives what a
// plain nearest search over the table gives, keeping the first of equals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "ai/team/team.h"
#include "tests/ai/team_sites_fixture.h"

using namespace team_test;

namespace {

using TeamSearchScale = TeamEnv;

// Kinds 1001 and 1080 match no search below and are there to be passed over. 1515 and 1550 count
// both as drop-offs and as centres.
constexpr u16 KINDS[] = {1556, 1557, 1558, 1559, 1567, 1711, 1806,
                         1515, 1548, 1550, 1555, 1051, 1001, 1080};

// The result -1 means the kind is no centre, while 1550 is a centre with reach 0, so a caller must
// test for >= 0 and not for non-zero.
i32 Reach(i32 id) {
    return id == 1515 ? 350 : id == 1555 ? 400 : id == 1051 ? 100 : id == 1550 ? 0 : -1;
}

// The plain search: every live unit of the table in index order, the value
// of each accepted one, the strictly smallest kept.
K2Object* Plain(const std::function<bool(Prop*)>& accept,
                const std::function<i64(Prop*, i32 d2, i32 d3)>& value, const i16* at) {
    K2Object* best = nullptr;
    i64 bestValue = 0;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        auto* p = dynamic_cast<Prop*>(InstTbl[i]);
        if (!p || !p->IsUnit() || p->GetLifeState() == 1 || !accept(p)) continue;
        i16 q[3];
        p->GetPosition(q);
        const double dx = q[0] - at[0], dy = q[1] - at[1], dz = q[2] - at[2];
        // Both distances are cut to whole numbers before they are compared, which makes more ties:
        // an offset of (48, 48) gives 67.88 and counts as 67.
        const auto d2 = static_cast<i32>(std::sqrt(dx * dx + dy * dy));
        const auto d3 = static_cast<i32>(std::sqrt(dx * dx + dy * dy + dz * dz));
        const i64 v = value(p, d2, d3);
        // A negative value rejects the unit, so a search whose values can drop below zero has to
        // shift them first.
        if (v < 0) continue;
        // The test on best lets the first accepted unit in whatever its value, since bestValue
        // starts at 0. The strict comparison then keeps the lower table index on a tie.
        if (!best || v < bestValue) {
            best = p;
            bestValue = v;
        }
    }
    return best;
}

bool Is_Ki(Prop* p) {
    return p->ID() >= 1556 && p->ID() <= 1558;
}

TEST_F(TeamSearchScale, EachSearchEqualsAPlainNearestSearch) {
    Teams({Slot(0), Slot(1)});
    // The fixed seed repeats the same draws on each run, so a failing probe can be met again.
    std::mt19937 rng(20261214);
    auto pick = [&](i32 n) { return static_cast<i32>(rng() % static_cast<u32>(n)); };
    for (i32 i = 0; i < 5000; ++i) {
        // There are 48 x 48 x 2 = 4,608 places for 5,000 objects, so some must share a spot and
        // tie from wherever they are measured.
        auto* p = new Prop(pick(2), KINDS[pick(std::size(KINDS))], static_cast<i16>(pick(48) * 48),
                           static_cast<i16>(pick(48) * 48), static_cast<i16>(pick(2) * 64));
        p->mark = pick(4) == 0;
        p->dock = pick(8) == 0;
        p->ki = pick(5) == 0 ? 0 : 10;
        p->ore = pick(5) == 0 ? 0 : 10;
        p->built = pick(10) != 0;
        if (pick(10) == 0) p->Dead();
        if (pick(20) == 0) p->unit = false;
    }
    TeamRecord* team = Team_At(1);
    for (i32 probe = 0; probe < 60; ++probe) {
        // Some probes stand on a site, which must never find itself.
        auto* from = dynamic_cast<Prop*>(InstTbl[pick(5000)]);
        ASSERT_NE(from, nullptr);
        i16 at[3];
        from->GetPosition(at);
        SCOPED_TRACE(testing::Message() << "probe at " << at[0] << "," << at[1] << "," << at[2]);
        const u32 xy = Pack_XY(at[0], at[1]);
        // 640 is the last distance accepted; 641 becomes -1, which Plain rejects.
        auto within = [](i32 d) { return d <= 640 ? static_cast<i64>(d) : -1; };

        // KI sites: the nearest unmarked, else the last marked met.
        auto kiSearch = [&](Prop* except, bool flat, bool withKi) -> K2Object* {
            auto ok = [&](Prop* p) {
                return p != except && Is_Ki(p) && p->dock == 0 && (!withKi || p->ki != 0);
            };
            K2Object* unmarked =
                Plain([&](Prop* p) { return ok(p) && p->mark == 0; },
                      [&](Prop*, i32 d2, i32 d3) { return within(flat ? d2 : d3); }, at);
            if (unmarked) return unmarked;
            K2Object* last = nullptr;
            // This pass selects nothing. Each value is -1, so Plain serves only as a walk in table
            // order, and last ends as the marked site in reach with the highest index, however
            // near the others are.
            Plain([&](Prop* p) { return ok(p) && p->mark != 0; },
                  [&](Prop* p, i32 d2, i32 d3) {
                      if (within(flat ? d2 : d3) >= 0) last = p;
                      return -1;
                  },
                  at);
            return last;
        };
        // Around a unit the distance is flat, the unit itself is left out and, with 1, a site
        // needs ki. Around a point the height counts, and an empty site or one on the point itself
        // is taken too.
        EXPECT_EQ(TeamRecord::FindNearestKiSite(from, 1), kiSearch(from, true, true));
        EXPECT_EQ(TeamRecord::FindKiSiteNear(at), kiSearch(nullptr, false, false));
        // Ore sites are compared by distance alone: neither mark nor dock state matters here,
        // unlike for ki sites.
        EXPECT_EQ(TeamRecord::FindNearestOreSite(from, 1),
                  Plain([&](Prop* p) { return p != from && p->ID() == 1559 && p->ore != 0; },
                        [&](Prop*, i32 d2, i32) { return within(d2); }, at));
        EXPECT_EQ(TeamRecord::FindOreSiteNear(at),
                  Plain([](Prop* p) { return p->ID() == 1559; },
                        [&](Prop*, i32, i32 d3) { return within(d3); }, at));
        auto village = [](Prop* p) {
            return p->ID() == 1567 || p->ID() == 1711 || p->ID() == 1806;
        };
        EXPECT_EQ(TeamRecord::FindVillageNear(at),
                  Plain(
                      village, [&](Prop*, i32, i32 d3) { return within(d3); }, at));
        // Drop-offs have no 640 limit. The team, a finished building and the 3D distance decide.
        EXPECT_EQ(team->FindNearestDropOffAt(xy, at[2]),
                  Plain(
                      [](Prop* p) {
                          return p->team == 1 && p->built &&
                                 (p->ID() == 1515 || p->ID() == 1548 || p->ID() == 1550);
                      },
                      [](Prop*, i32, i32 d3) { return d3; }, at));
        // Centres compare distance less reach; shifted to stay non-negative.
        EXPECT_EQ(team->FindNearestBuildCenter(xy, at[2]),
                  Plain([](Prop* p) { return p->team == 1 && p->built && Reach(p->ID()) >= 0; },
                        [](Prop* p, i32, i32 d3) { return d3 - Reach(p->ID()) + 1000; }, at));
    }
}

}  // namespace
