// The hero kinds, the display scale by kind, the hero-mode gates and the
// sight radius index.
#include "units/unit/hero_kinds.h"

#include <gtest/gtest.h>

#include "tests/units/unit_fixture.h"

using namespace unit_test;

namespace {

TEST(HeroKinds, OnlyTheTwentyTwoIdsAreHeroes) {
    i32 heroes = 0;
    // IsHeroKind answers 1 or 0, so the sum over the whole 16-bit id range is the number of
    // heroes. An id added by mistake anywhere would raise it.
    for (i32 id = 0; id <= 65535; ++id) heroes += IsHeroKind(id);
    EXPECT_EQ(heroes, 22);
    for (i32 id : {1003, 1018, 1042, 1073, 1078}) EXPECT_EQ(IsHeroKind(id), 1) << id;
    for (i32 id : {1001, 1004, 1076, 1079, 2003}) EXPECT_EQ(IsHeroKind(id), 0) << id;
    i32 magic = 0;
    for (i32 id = 0; id <= 65535; ++id) magic += IsMagicHeroKind(id);
    EXPECT_EQ(magic, 5);
    EXPECT_EQ(IsMagicHeroKind(1058), 1);
}

TEST(HeroKinds, ScaleByKindWithLaterRulesWinning) {
    const struct {
        i32 id;
        float scale;
        i32 hero;
    } cases[] = {
        {1005, 0.85f, 0}, {1001, 0.9f, 0}, {1104, 0.95f, 0}, {1101, 0.7f, 0},
        {1137, 1.0f, 0},  {1136, 0.6f, 0}, {1501, 1.0f, 0},  {1548, 0.8f, 0},
        {1551, 0.8f, 0},  {1127, 1.2f, 0}, {1555, 1.2f, 0},  {2001, 0.85f, 0},
    };
    // The scales are compared for exact equality, which works because the expected values are
    // float literals too. The return value tells a hero from other kinds, and it is 0 for each
    // kind listed here.
    for (const auto& c : cases) {
        float sx = 0;
        float sy = 0;
        EXPECT_EQ(GetUnitScaleById(c.id, &sx, &sy), c.hero) << c.id;
        EXPECT_EQ(sx, c.scale) << c.id;
        EXPECT_EQ(sy, c.scale) << c.id;
    }
}

TEST(HeroKinds, AHeroIsDrawnAt114InSinglePrecision) {
    float sx = 0;
    float sy = 0;
    EXPECT_EQ(GetUnitScaleById(1003, &sx, &sy), 1);
    EXPECT_EQ(sx, 1.14f);
    EXPECT_EQ(sy, sx);
}

class HeroModes : public UnitEnv {};

// Modes 0, 1, 3 and 5 are open from level 0. Level 2 adds modes 6 and 7, level 3 adds mode 2 and
// level 6 adds mode 4; the row for level 5 shows that mode 4 is still shut just below its level.
TEST_F(HeroModes, ModesOpenWithTheLevel) {
    Define(1003);
    auto* hero = new OpenUnit(1003);
    const struct {
        i32 level;
        bool modes[8];
    } cases[] = {
        {0, {true, true, false, true, false, true, false, false}},
        {2, {true, true, false, true, false, true, true, true}},
        {3, {true, true, true, true, false, true, true, true}},
        {5, {true, true, true, true, false, true, true, true}},
        {6, {true, true, true, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        hero->SetLevel(c.level);
        for (i32 mode = 0; mode < 8; ++mode)
            EXPECT_EQ(IsHeroModeAvailable(mode, hero), c.modes[mode])
                << "level " << c.level << " mode " << mode;
    }
}

TEST_F(HeroModes, SightRadiusIndex) {
    // Static, so the hook's lambda can read it without a capture. It holds the one tech that
    // counts as known in the current case.
    static i32 techs = 0;
    Unit_Hooks.checkTech = [](K2Object*, i32 tech) { return tech == techs ? 1 : 0; };
    // The index is the sight plus 2, so 5 gives 7. A tech that suits the kind adds 2 more, so 1023
    // with 20002 gets 9, while 1005 gains nothing from it. The result stops at 11: sight 9 with
    // the tech would come to 13.
    const struct {
        i32 id;
        i32 sight;
        i32 tech;
        i32 index;
    } cases[] = {{1005, 9, 0, 11},    {1005, 5, 0, 7},     {1005, 0, 0, 2},
                 {1023, 5, 20002, 9}, {1108, 5, 20035, 9}, {1023, 5, 20001, 7},
                 {1005, 5, 20002, 7}, {1023, 9, 20002, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Define(c.id, 0, 0, c.sight);
        auto* u = new OpenUnit(static_cast<u16>(c.id));
        techs = c.tech;
        EXPECT_EQ(u->GetSightRadiusIndex(), c.index) << c.sight;
        // The unit goes before the definition it was made from. The definitions are then cleared
        // because the same ids return in later cases with another sight.
        delete u;
        Clear_Definitions();
    }
    // A unit without a kind has no sight to read and answers a fixed 9.
    OpenUnit empty;
    EXPECT_EQ(empty.GetSightRadiusIndex(), 9);
    // A sight of -3 would give index -1, and this must end in the fatal report instead of a
    // returned value.
    Define(1005, 0, 0, -3);
    defs_test::Expect_Fatal([] { OpenUnit(1005).GetSightRadiusIndex(); }, 2053593);
}

}  // namespace
