// The no-attack regions and the detectors: range, the detector's conditions,
// list order with the call-site codes of each reference, and the fatal stops
// of a broken add or remove.
#include <functional>

#include "tests/world/registry_fixture.h"

namespace world_test {
namespace {

using Refs = std::vector<std::pair<i32, u32>>;

class DeAttack : public RegistryEnv {};

// The range is a circle, not a box. (1090, 1120) lies 90 and 120 away from the region, and 8100 +
// 14400 = 22500 is exactly 150 squared, so it is inside; (1091, 1120) gives 22681 and is outside.
TEST_F(DeAttack, RangeIsOneHundredFiftyPixelsInclusive) {
    RegUnit region(3001, 1000, 1000);
    struct Case {
        i32 x, y, in;
    } cases[] = {{1150, 1000, 1}, {1151, 1000, 0}, {1000, 850, 1}, {1090, 1120, 1},
                 {1091, 1120, 0}, {850, 1000, 1},  {849, 1000, 0}};
    RegUnit probe(1001, 0, 0);
    EXPECT_EQ(DeAttack_IsInRegion(&probe), 0) << "empty list";
    AddDeAttackRegion(&region);
    for (const Case& c : cases) {
        probe.SetPositionRaw(Pack_XY(c.x, c.y), 0);
        EXPECT_EQ(DeAttack_IsInRegion(&probe), c.in) << c.x << "," << c.y;
    }
}

// Adds append, so the list becomes a, b, a, c, and each add returns the new count. The release
// code tells where the removed node stood: 99990363 behind the head, 99990362 at the head with
// others after it, 99990361 when it was the only node.
TEST_F(DeAttack, KeepsOrderAndReleasesWithTheNodesPlace) {
    RegUnit a(3001, 0, 0), b(3002, 0, 0), c(3003, 0, 0);
    EXPECT_EQ(AddDeAttackRegion(&a), 1);
    EXPECT_EQ(AddDeAttackRegion(&b), 2);
    EXPECT_EQ(AddDeAttackRegion(&a), 3) << "the same object twice makes two nodes";
    EXPECT_EQ(AddDeAttackRegion(&c), 4);
    // A unit starts with one reference and each of its two nodes took another: 1 + 2 = 3.
    EXPECT_EQ(a.refs, 3);
    EXPECT_EQ(g_added.front().second, 99990360u);

    RemoveDeAttackRegion(&b);  // a later node
    RemoveDeAttackRegion(&a);  // the head of a, a, c
    RemoveDeAttackRegion(&a);  // the head again
    RemoveDeAttackRegion(&c);  // the only node
    const i32 ia = a.InstanceIndex();
    // Comparing the full record also shows that each removal released one reference and dropped
    // one node, even for a, which was listed twice.
    EXPECT_EQ(g_released, (Refs{{b.InstanceIndex(), 99990363},
                                {ia, 99990362},
                                {ia, 99990362},
                                {c.InstanceIndex(), 99990361}}));
    EXPECT_EQ(DeAttackCount, 0);
    EXPECT_EQ(DeAttackHead, nullptr);
    EXPECT_EQ(a.refs, 1);
}

// The code depends on the list's length: 92312 when its only node holds another object, 92316 when
// the list is empty or when a search through two nodes finds nothing.
TEST_F(DeAttack, RemovingWhatIsNotThereIsFatal) {
    RegUnit a(3001, 0, 0), b(3002, 0, 0), c(3003, 0, 0);
    EXPECT_EQ(Fatal_Of([&] { RemoveDeAttackRegion(&a); }).code, 92316) << "empty list";
    AddDeAttackRegion(&a);
    const Fatal only = Fatal_Of([&] { RemoveDeAttackRegion(&b); });
    EXPECT_EQ(only.code, 92312);
    EXPECT_EQ(only.text, "INVALID OBJECT in RemoveDeAttackRegion\tn");
    AddDeAttackRegion(&b);
    const Fatal missing = Fatal_Of([&] { RemoveDeAttackRegion(&c); });
    EXPECT_EQ(missing.code, 92316);
    EXPECT_EQ(missing.text, "NOT EXIST OBJECT in RemoveDeAttackRegion\n");
    // Neither failed removal took a node out or changed the count.
    EXPECT_EQ(DeAttackCount, 2);
}

TEST_F(DeAttack, ResetForgetsAndFreeAllEmpties) {
    RegUnit a(3001, 0, 0);
    AddDeAttackRegion(&a);
    // Reset drops the head without freeing the nodes, so the test keeps the pointer and puts it
    // back for FreeAll; otherwise the node would leak.
    DeAttackNode* kept = DeAttackHead;
    DeAttack_Reset();
    EXPECT_EQ(DeAttackCount, 0);
    EXPECT_EQ(DeAttackHead, nullptr);
    DeAttackHead = kept;
    DeAttack_FreeAll();
    EXPECT_EQ(DeAttackHead, nullptr);
    // The reference taken by the add stays on the unit, so only RemoveDeAttackRegion balances it.
    EXPECT_TRUE(g_released.empty()) << "freeing releases nothing";
}

class DeStealth : public RegistryEnv {};

// Each row changes one condition around a detector that would otherwise reveal. The range is again
// a circle: 192 and 256 give 36864 + 65536 = 102400, which is 320 squared. A loaded detector
// counts only while it is also riding.
TEST_F(DeStealth, DetectorRevealsOnlyWhenEveryConditionHolds) {
    // The flag is set for team 1 towards team 2 alone. A detector of team 1 therefore spares team
    // 2, while one of team 2 still reveals team 1: the detector's team is asked first.
    World_Hooks.AllianceFlag = [](i32 team, i32 other) { return team == 1 && other == 2 ? 1 : 0; };
    struct Case {
        const char* name;
        i32 team, dx, dy, effects, loaded, riding, targetTeam, revealed;
    } cases[] = {
        {"enemy at 320", 0, 320, 0, 0, 0, 0, 2, 1},
        {"enemy at 321", 0, 321, 0, 0, 0, 0, 2, 0},
        {"enemy on the diagonal", 0, 192, 256, 0, 0, 0, 2, 1},
        {"allied detector", 1, 10, 0, 0, 0, 0, 2, 0},
        {"alliance is one way", 2, 10, 0, 0, 0, 0, 1, 1},
        {"blinded", 0, 10, 0, 0x400000, 0, 0, 2, 0},
        {"other effect bits", 0, 10, 0, 0x200000, 0, 0, 2, 1},
        {"loaded inside", 0, 10, 0, 0, 1, 0, 2, 0},
        {"loaded riding on top", 0, 10, 0, 0, 1, 1, 2, 1},
        {"target team out of range", 1, 10, 0, 0, 0, 0, 9, 1},
    };
    for (const Case& c : cases) {
        RegUnit d(1023, 500 + c.dx, 500 + c.dy, c.team);
        RegUnit u(1001, 500, 500, c.targetTeam);
        d.effects = c.effects;
        d.loaded = c.loaded;
        d.riding = c.riding;
        EXPECT_EQ(DeStealth_IsRevealed(&u), 0) << c.name << ": empty list";
        AddDeStealthUnit(&d);
        EXPECT_EQ(DeStealth_IsRevealed(&u), c.revealed) << c.name;
        // The node points at d, which dies at the end of this pass, so it has to leave the list
        // first.
        RemoveDeStealthUnit(&d);
    }
}

TEST_F(DeStealth, MarkFollowsRegistrationAndSitesFollowPlace) {
    RegUnit a(1023, 0, 0), b(1108, 0, 0), c(1113, 0, 0);
    for (RegUnit* u : {&a, &b, &c}) AddDeStealthUnit(u);
    EXPECT_EQ(DeStealthCount, 3);
    EXPECT_EQ(a.mark + b.mark + c.mark, 3);
    EXPECT_EQ(g_added.back().second, 99990380u);
    // The mark set by the first add is what tells a second one apart. Unlike the no-attack list,
    // this one refuses duplicates, and the count stays at 3.
    const Fatal twice = Fatal_Of([&] { AddDeStealthUnit(&b); });
    EXPECT_EQ(twice.code, 123434);
    EXPECT_EQ(twice.text, "Already REGISTERED DESTEALTH UNIT[1108]");
    EXPECT_EQ(DeStealthCount, 3);

    RemoveDeStealthUnit(&b);
    RemoveDeStealthUnit(&a);
    RemoveDeStealthUnit(&c);
    EXPECT_EQ(g_released, (Refs{{b.InstanceIndex(), 99990383},
                                {a.InstanceIndex(), 99990382},
                                {c.InstanceIndex(), 99990381}}));
    EXPECT_EQ(a.mark + b.mark + c.mark, 0);
    EXPECT_EQ(DeStealthHead, nullptr);
}

TEST_F(DeStealth, BrokenRemovalsStopWithTheirCodes) {
    RegUnit a(1023, 0, 0), b(1023, 0, 0), c(1117, 0, 0);
    // The empty list is checked before the mark: a is unmarked here too, yet the code is not the
    // 3241 of an unmarked unit.
    EXPECT_EQ(Fatal_Of([&] { RemoveDeStealthUnit(&a); }).code, 8712563);
    AddDeStealthUnit(&a);
    const Fatal unmarked = Fatal_Of([&] { RemoveDeStealthUnit(&c); });
    EXPECT_EQ(unmarked.code, 3241);
    EXPECT_EQ(unmarked.text, "UNREGISTERED DESTEALTH UNIT[1117]");
    // Setting the mark by hand gets c past that check, so the search itself must fail: 92315
    // against a single node, 92316 once there are two.
    c.mark = 1;
    EXPECT_EQ(Fatal_Of([&] { RemoveDeStealthUnit(&c); }).code, 92315);
    AddDeStealthUnit(&b);
    EXPECT_EQ(Fatal_Of([&] { RemoveDeStealthUnit(&c); }).code, 92316);
    EXPECT_EQ(DeStealthCount, 2);
}

}  // namespace
}  // namespace world_test
