// The sizing formulas of the manufacturing list against plain models over
// grids of prices, times and counts: the producers a unit's output wants,
// the time to gather an amount, and the split of new workers between ki and
// ore (and its limit by the deposits near the bases).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "ai/buildai/mfg_list.h"
#include "core/defs/definitions.h"
#include "tests/ai/team_fixture.h"
#include "tools/formats/def_row_writer.h"

namespace {

using namespace team_test;

constexpr i32 PRODUCER = 1516;   // built by the centre
constexpr i32 UNIT = 1001;       // trained in PRODUCER
constexpr i32 CONVERTED = 1535;  // converted from CONVERTED_FROM
constexpr i32 CONVERTED_FROM = 1518;
constexpr i32 CONVERTED_UNIT = 1101;  // trained in CONVERTED
constexpr i32 ROWLESS = 1560;         // no one makes it
constexpr i32 HORIZON = 9;
constexpr i32 INT_MAX_ = std::numeric_limits<i32>::max();

// Unit rows: ki cost at 109, build time at 141.
void Set_Kind(i32 id, i32 ki, i32 ticks) {
    const DefRow row = Unit_Row(id, "U").i32_at(109, ki).i32_at(141, ticks);
    if (ObjectDef* d = Find_Definition(id))
        ASSERT_EQ(d->SetRes(row.str().data(), static_cast<i32>(row.str().size())), 1);
    else
        ASSERT_EQ(Create_Definition(id, row.str().data(), static_cast<i32>(row.str().size())), 1);
}

i32 Model_Trunc(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<i32>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Producers wanted: the fewer of those the price allows over k producer
// build times and those that train count units in one producer build time.
// Without a unit price or a positive ratio only the second counts, at its
// limit where the ratio is 0 or unbounded.
i32 Model_Producers(i32 tribe, i64 tp, i64 cp, i32 tu, i32 cu, i32 count, i32 k) {
    const float r = tu == 0 ? INFINITY : static_cast<float>(tp) / static_cast<float>(tu);
    i32 b;
    if (tribe == 2)
        b = std::isinf(r)
                ? 0
                : Model_Trunc(std::sqrt(2.0f * static_cast<float>(count) / r + 0.25) - 0.5);
    else if (std::isinf(r))
        b = 1;
    else if (r == 0)
        b = count == 1 ? 1 : count > 1 ? INT_MAX_ : INT32_MIN;
    else
        b = Model_Trunc((count + r - 1.0) / r);
    if (cu <= 0 || !(r > 0) || std::isinf(r)) return b;
    const double a =
        (k * static_cast<double>(tp) * 1.33 - static_cast<double>(cp)) * 2 / (cu * r) + 1.0;
    return std::min(Model_Trunc(a), b);
}

i64 Model_Gather(i64 a, i64 b, i64 c, i64 d, i64 e, i64 f) {
    if ((b + f) * e == 0) return INT_MAX_;
    return (c * f + a + ((f + 1) * d * e * f) / 2) / ((b + f) * e);
}

class MfgFormulas : public TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        Teams({Slot(0, 1), Slot(1, 1), Slot(2, 1)});
    }
};

TEST_F(MfgFormulas, ProducersWantedFollowsThePriceAndTheOutputOverAGrid) {
    const i32 producerTimes[] = {0, 150, 450, 900};
    const i32 producerPrices[] = {0, 120, 400};
    const i32 unitTimes[] = {0, 100, 300, 600};
    const i32 unitPrices[] = {0, 30, 60, 150};
    const i32 counts[] = {1, 2, 5, 10, 19};
    i32 checked = 0;
    for (i32 tp : producerTimes)
        for (i32 cp : producerPrices)
            for (i32 tu : unitTimes)
                for (i32 cu : unitPrices) {
                    Set_Kind(PRODUCER, cp, tp);
                    Set_Kind(UNIT, cu, tu);
                    // The converted producer costs its source's price and
                    // time as well.
                    Set_Kind(CONVERTED_FROM, cp, tp);
                    Set_Kind(CONVERTED, 50, 120);
                    Set_Kind(CONVERTED_UNIT, cu, tu);
                    for (i32 tribe = 0; tribe < 3; ++tribe)
                        for (i32 count : counts) {
                            SCOPED_TRACE(::testing::Message()
                                         << "tp " << tp << " cp " << cp << " tu " << tu << " cu "
                                         << cu << " tribe " << tribe << " n " << count);
                            TeamRecord* team = Team_At(tribe);
                            EXPECT_EQ(BuildAI_ProducersWanted(team, PRODUCER, UNIT, count, HORIZON),
                                      Model_Producers(tribe, tp, cp, tu, cu, count, HORIZON));
                            EXPECT_EQ(
                                BuildAI_ProducersWanted(team, CONVERTED, CONVERTED_UNIT, count,
                                                        HORIZON),
                                Model_Producers(tribe, tp + 120, cp + 50, tu, cu, count, HORIZON));
                            ++checked;
                        }
                }
    EXPECT_EQ(checked, 4 * 3 * 4 * 4 * 3 * 5);
    // A producer no row names is never wanted.
    EXPECT_EQ(BuildAI_ProducersWanted(Team_At(0), ROWLESS, UNIT, 5, HORIZON), 0);
}

TEST_F(MfgFormulas, ProducersWantedOnTheFamiliarFigures) {
    // A producer of 450 ticks and 120 ki, units of 300 ticks and 60 ki.
    Set_Kind(PRODUCER, 120, 450);
    Set_Kind(UNIT, 60, 300);
    // Ten units: about ceil(10 / 1.5) producers for tribes 0 and 1, and
    // the square-root rule for tribe 2.
    EXPECT_EQ(BuildAI_ProducersWanted(Team_At(0), PRODUCER, UNIT, 10, HORIZON), 7);
    EXPECT_EQ(BuildAI_ProducersWanted(Team_At(2), PRODUCER, UNIT, 10, HORIZON), 3);
    // A dear producer is wanted less: the price rule wins.
    Set_Kind(PRODUCER, 5300, 450);
    EXPECT_EQ(BuildAI_ProducersWanted(Team_At(0), PRODUCER, UNIT, 10, HORIZON), 2);
}

TEST_F(MfgFormulas, ExtremeFiguresSaturate) {
    // Counts and prices far beyond a battle's give saturated answers, never
    // an overflow.
    Set_Kind(PRODUCER, INT_MAX_, INT_MAX_);
    Set_Kind(UNIT, 1, 1);
    for (i32 tribe = 0; tribe < 3; ++tribe)
        for (i32 count : {INT32_MIN, -1, 0, INT_MAX_}) {
            const i32 n = BuildAI_ProducersWanted(Team_At(tribe), PRODUCER, UNIT, count, HORIZON);
            EXPECT_EQ(n, Model_Producers(tribe, INT_MAX_, INT_MAX_, 1, 1, count, HORIZON));
        }
    i32 ki = 0, ore = 0;
    const i32 sum = BuildAI_SplitWorkers(INT_MAX_, INT_MAX_, INT_MAX_, INT_MAX_, 1, INT32_MIN,
                                         INT_MAX_, INT_MAX_, &ki, &ore);
    EXPECT_EQ(sum, std::clamp<i64>(static_cast<i64>(ki) + ore, INT32_MIN, INT_MAX_));
}

TEST_F(MfgFormulas, GatherTimeMatchesItsModelAndNeverOverflows) {
    const i32 amounts[] = {0, 1, 250, 10000, INT_MAX_};
    const i32 present[] = {0, 1, 7, 50};
    const i32 prices[] = {0, 50, 1000};
    const i32 times[] = {0, 300, 100000};
    const i32 rates[] = {0, 1, 3};
    for (i32 a : amounts)
        for (i32 b : present)
            for (i32 c : prices)
                for (i32 d : times)
                    for (i32 e : rates)
                        for (i32 f = 0; f < 50; f += 7) {
                            const i64 want = Model_Gather(a, b, c, d, e, f);
                            EXPECT_EQ(BuildAI_GatherTime(a, b, c, d, e, f),
                                      static_cast<i32>(std::min<i64>(want, INT_MAX_)))
                                << a << " " << b << " " << c << " " << d << " " << e << " " << f;
                        }
    // Nobody gathering and nobody added: never.
    EXPECT_EQ(BuildAI_GatherTime(100, 0, 50, 300, 1, 0), INT_MAX_);
    // Extremes saturate instead of wrapping.
    EXPECT_EQ(BuildAI_GatherTime(INT_MAX_, 0, INT_MAX_, INT_MAX_, INT_MAX_, 1), INT_MAX_);
    EXPECT_EQ(BuildAI_GatherTime(INT32_MIN, 0, INT32_MIN, 0, 1, 1), INT32_MIN);
}

// The split: the least time to gather the ki over 0..49 added ki workers,
// ore workers for what ore gatherers miss in half that time, then ki
// workers again for the ki and those ore workers' price.
void Model_Split(i32 kiNeed, i32 kiWorkers, i32 cost, i32 time, i32 oreNeed, i32 oreWorkers,
                 i32* ki, i32* ore) {
    i64 l = INT_MAX_;
    for (i32 f = 0; f < 50; ++f) l = std::min(l, Model_Gather(kiNeed, kiWorkers, cost, time, 1, f));
    l = std::max<i64>(l, 0);
    *ore = 0;
    if (oreNeed != 0) {
        if (l == 0 || l / 2 == 0) {
            *ore = 3;
        } else {
            const float q =
                static_cast<float>(oreNeed - l * oreWorkers) / static_cast<float>(l / 2);
            *ore = q + 0.5 > 0 ? Model_Trunc(q + 1.0) : Model_Trunc(q);
        }
    }
    i64 best = 0;
    *ki = 0;
    for (i32 f = 0; f < 50; ++f) {
        const i64 t =
            Model_Gather(kiNeed + static_cast<i64>(*ore) * cost, kiWorkers, cost, time, 1, f);
        if (f == 0 || t < best) {
            best = t;
            *ki = f;
        }
    }
}

TEST_F(MfgFormulas, SplitWorkersMatchesItsModel) {
    const i32 kiNeeds[] = {0, 100, 800, 5000};
    const i32 oreNeeds[] = {0, 50, 600, 4000};
    const i32 gatherers[] = {0, 1, 4, 12};
    const i32 costs[] = {0, 50};
    const i32 times[] = {1, 300};
    for (i32 kiNeed : kiNeeds)
        for (i32 oreNeed : oreNeeds)
            for (i32 kw : gatherers)
                for (i32 ow : gatherers)
                    for (i32 cost : costs)
                        for (i32 time : times) {
                            SCOPED_TRACE(::testing::Message()
                                         << kiNeed << " " << oreNeed << " " << kw << " " << ow
                                         << " " << cost << " " << time);
                            i32 ki = -1, ore = -1, wantKi = 0, wantOre = 0;
                            const i32 sum = BuildAI_SplitWorkers(kiNeed, kw, cost, time, 1, oreNeed,
                                                                 ow, 1, &ki, &ore);
                            Model_Split(kiNeed, kw, cost, time, oreNeed, ow, &wantKi, &wantOre);
                            EXPECT_EQ(ki, wantKi);
                            EXPECT_EQ(ore, wantOre);
                            EXPECT_EQ(sum, ki + ore);
                        }
}

TEST_F(MfgFormulas, SplitWorkersOnFamiliarFigures) {
    struct Case {
        i32 kiNeed, kiWorkers, oreNeed, oreWorkers, ore;
    };
    // No ore needed: none; the ki there at once: three; otherwise what the
    // ore gatherers miss in half the ki's time (100 ore over 175 ticks:
    // one); gatherers that cover it already: none more.
    const Case cases[] = {
        {600, 3, 0, 2, 0}, {0, 2, 100, 0, 3}, {0, 0, 100, 0, 1}, {1000, 2, 10, 50, -99}};
    for (const Case& c : cases) {
        i32 ki = -1, ore = -1;
        const i32 sum = BuildAI_SplitWorkers(c.kiNeed, c.kiWorkers, 50, 300, 1, c.oreNeed,
                                             c.oreWorkers, 1, &ki, &ore);
        EXPECT_EQ(ore, c.ore) << c.kiNeed << " " << c.oreNeed;
        EXPECT_GE(ki, 0);
        EXPECT_EQ(sum, ki + ore);
    }
}

}  // namespace
