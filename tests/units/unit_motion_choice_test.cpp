// The motion a unit plays: its queue of up to three motions, the random
// minor of an action, the rows chosen from the movement state, the layer,
// and the attack rows of a skeleton table that follow the weapon held.
#include <gtest/gtest.h>

#include <climits>

#include "core/defs/skeleton.h"
#include "core/shell/game_random.h"
#include "tests/units/place_fixture.h"
#include "units/motion/motion.h"
#include "units/motion/motion_cache.h"

using namespace place_test;

namespace {

// A skeleton record put into a slot of the table for one test.
class SkeletonSlot {
  public:
    SkeletonSlot(i32 slot, i32 id, const SkeletonCodes& codes) : slot(slot) {
        const std::string row = Skeleton_Row(id, codes);
        Decode_Skeleton_Row(reinterpret_cast<const u8*>(row.data()), static_cast<i32>(row.size()),
                            &record);
        SkeletonTable[slot] = &record;
    }
    ~SkeletonSlot() { SkeletonTable[slot] = nullptr; }
    SkeletonRec record{};
    i32 slot;
};

const char* Name_Of(const Shape* s) {
    return s ? motion_test::As_Test(s)->name.c_str() : "none";
}

class UnitMotion : public PlaceEnv {};

TEST_F(UnitMotion, TheQueueHoldsThreeMotionsAndKeepsTheLast) {
    PlaceUnit* u = Make(1001);
    ASSERT_EQ(u->SetMotionCut(4, 2), 1);
    EXPECT_STREQ(Name_Of(u->GetShape()), "a4m2");
    EXPECT_EQ(u->PopMotion(), 1);  // one entry: nothing changes
    EXPECT_EQ(u->motionState.queueCount, 1);
    EXPECT_EQ(u->PushMotion(5, 1, -1), 1);
    EXPECT_EQ(u->PushMotion(6, 2, 1), 1);
    EXPECT_EQ(u->PushMotion(7, 1, 1), 0);  // a fourth is refused
    EXPECT_EQ(u->PushMotion(13, 1, 1), 0);
    EXPECT_EQ(u->motionState.queueCount, 3);
    EXPECT_EQ(u->IsMotionQueued(6), 1);
    EXPECT_EQ(u->IsMotionQueued(7), 0);
    EXPECT_STREQ(Name_Of(u->GetShape()), "a4m2");  // pushing starts nothing

    EXPECT_EQ(u->PopMotion(), 1);
    EXPECT_EQ(u->GetSubKind(), 5);
    EXPECT_EQ(u->frameStep, -1);
    EXPECT_EQ(u->PopMotion(), 1);
    EXPECT_EQ(u->GetSubKind(), 6);
    EXPECT_EQ(u->frameStep, 1);
    EXPECT_EQ(u->IsMotionQueued(5), 0);  // only held entries count
    EXPECT_EQ(u->PopMotion(), 1);
    EXPECT_EQ(u->GetSubKind(), 6);
    EXPECT_EQ(u->motionState.queueCount, 1);
}

// The current minor stays 1; the queue entry names the cut shown, which a
// save keeps.
TEST_F(UnitMotion, SetActionDrawsAMinorAndKeepsCurrentMinorOne) {
    PlaceUnit* u = Make(1001);
    for (u32 seed : {1u, 2u, 3u, 4u, 99u}) {
        SCOPED_TRACE(seed);
        Game_Srand(seed);
        const i32 drawn = GameRandom() % 2 + 1;
        Game_Srand(seed);
        u->PushMotion(1, 1, 1);
        ASSERT_EQ(u->SetAction(3), 1);
        EXPECT_STREQ(Name_Of(u->GetShape()), drawn == 1 ? "a3m1" : "a3m2");
        EXPECT_EQ(u->motionState.queueCount, 1);
        EXPECT_EQ(u->motionState.queue[0].minor, drawn);
        EXPECT_EQ(u->motionState.currentMinor, 1);
        EXPECT_EQ(u->motionState.motionSet, 1);
        // A load takes the same cut back.
        ASSERT_EQ(u->AfterLoad2(), 1);
        EXPECT_STREQ(Name_Of(u->GetShape()), drawn == 1 ? "a3m1" : "a3m2");
    }
    // An action the table lacks, or no table at all, changes nothing.
    EXPECT_EQ(u->SetAction(13), 0);
    EXPECT_EQ(u->GetSubKind(), 3);
    u->SetMotion(static_cast<Motion*>(nullptr));
    EXPECT_EQ(u->SetAction(1), 0);
    EXPECT_EQ(u->SetMotionCut(1, 1), 0);
    EXPECT_EQ(u->PopMotion(), 0);
    EXPECT_EQ(u->GetSubKind(), 0);
}

TEST_F(UnitMotion, TheAttackRowPlaysTheSoundOfItsSkeletonRecord) {
    Unit_Place_Hooks.playUnitSound = [](i32 sound, K2Object* u) {
        Calls.push_back("sound " + std::to_string(sound) + " at " + std::to_string(u->ID()));
    };
    // Value 225 of the record is the first code of action 3's first minor.
    SkeletonSlot skeleton(0, 1001, {{{1}}, {{1}, {1}}, {{25, 26}, {27}}});
    PlaceUnit* u = Make(1001);
    PlaceUnit* plain = Make(1002);
    ASSERT_EQ(u->SetAction(3), 1);
    ASSERT_EQ(u->SetMotionCut(3, 2), 1);
    ASSERT_EQ(plain->SetAction(3), 1);
    ASSERT_EQ(u->SetAction(1), 1);
    ASSERT_EQ(u->SetMotionEx(3, 1, 1, 0), 1);  // never a sound
    EXPECT_EQ(Calls, (std::vector<std::string>{"sound 925 at 1001", "sound 927 at 1001"}));
}

TEST_F(UnitMotion, SetMotionExPlaysForwardBackwardOrReversed) {
    PlaceUnit* u = Make(1001);
    ASSERT_EQ(u->SetMotionEx(2, 2, -1, 0), 1);
    EXPECT_EQ(u->frameStep, -1);
    EXPECT_EQ(u->GetFrame(), 1);  // the next step shows the last frame
    EXPECT_EQ(u->motionState.queue[0].step, -1);
    ASSERT_EQ(u->SetMotionEx(2, 1, 1, INT_MAX), 1);
    EXPECT_EQ(u->GetFrame(), 0);
    EXPECT_EQ(u->frameStep, 1);
    EXPECT_EQ(u->SetMotionEx(2, 3, 1, 0), 0);
    EXPECT_EQ(u->motionState.queue[0].minor, 1);
}

TEST_F(UnitMotion, TheMovementStateChoosesTheRow) {
    const struct {
        const char* what;
        i32 movement;
        i32 riding;
        i32 row;
        i32 after;
        i32 queued;  // entries held afterwards
    } cases[] = {
        {"walker that moved", 1, 0, 2, 8, 2}, {"walker stopping", 1, 0, 8, 8, 1},
        {"walker attacking", 1, 0, 3, 1, 1},  {"rider", 1, 1, 2, 12, 1},
        {"flyer standing", 3, 0, 1, 2, 1},    {"flyer stopping", 4, 0, 8, 8, 1},
        {"flyer riding", 3, 1, 1, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceUnit* u = Make(1001, {.movement = c.movement});
        u->ridingFlag = static_cast<u8>(c.riding);
        ASSERT_EQ(u->SetMotionCut(c.row, 1), 1);
        EXPECT_EQ(u->UpdateMotionState(), 1);
        EXPECT_EQ(u->GetSubKind(), c.after);
        EXPECT_EQ(u->motionState.queueCount, c.queued);
        if (c.queued == 2) {
            EXPECT_EQ(u->IsMotionQueued(1), 1);
        }
        delete u;
    }
}

TEST_F(UnitMotion, LayersAndGroundUnits) {
    Define_Row(1052, {.movement = 4});
    auto* flyingCarrier = new PlaceUnit(1052);
    Define_Row(1053, {.movement = 2});
    auto* walkingCarrier = new PlaceUnit(1053);
    const struct {
        const char* what;
        i32 id;
        i32 movement;
        u32 effects2;
        PlaceUnit* carrier;
        i32 layer;
        i32 ground;
    } cases[] = {
        {"walker", 1001, 2, 0, nullptr, 0, 1},
        {"other mover", 1001, 1, 0, nullptr, 0, 0},
        {"flyer 3", 1001, 3, 0, nullptr, 1, 0},
        {"flyer 4", 1001, 4, 0, nullptr, 1, 0},
        {"airborne walker", 1001, 2, 0x10000, nullptr, 1, 0},
        {"structure", 1502, 0, 0, nullptr, 0, 1},
        {"rider of a flyer", 1001, 2, 0, flyingCarrier, 2, 1},
        {"rider of a walker", 1001, 2, 0, walkingCarrier, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceUnit* u = Make(c.id, {.movement = c.movement});
        u->effects2 = c.effects2;
        if (c.carrier) {
            u->ridingFlag = 1;
            u->carrierIndex = static_cast<i16>(c.carrier->InstanceIndex());
        }
        EXPECT_EQ(u->GetLayer(), c.layer);
        EXPECT_EQ(u->IsGroundUnit(), c.ground);
        delete u;
    }
}

TEST_F(UnitMotion, AttackRowsOfASkeletonTableFollowTheWeaponHeld) {
    // The unit's skeleton 1005 has attack shapes 1..37; the weapon's
    // skeleton 1007 says which of them its minors and motion sets show.
    SkeletonSlot own(0, 1005, {{{1}}, {{1}, {1}}});
    SkeletonSlot held(1, 1007, {{{1}}, {{1}}, {{4, 5, 6}, {7}, {8}}, {}, {}, {}, {}, {}, {{2}}});
    Motion* table = Create_Skeleton_Motion(1005, &own.record);
    ASSERT_EQ(Create_Definition(2001, Weapon_Row(2001, "W").i32_at(109, 1007).str().data(),
                                WEAPON_ROW_SIZE),
              1);
    auto* weapon = new unit_test::Thing(2001);
    weapon->definition = Load_Definition(2001);
    static unit_test::StandInAttacker* Set;
    Unit_Hooks.createAttacker = [](ObjectDef*, i32) -> WeaponSet* {
        Set = new unit_test::StandInAttacker;
        return Set;
    };
    PlaceUnit* u = Make(1005);
    u->SetMotion(table);
    EXPECT_EQ(u->GetMotionMinorCount(3), 0);  // no weapon in hand
    EXPECT_EQ(u->GetMotionCut(3, 1), nullptr);
    Set->weapons = {weapon};
    EXPECT_EQ(u->GetMotionMinorCount(3), 3);
    EXPECT_EQ(u->GetMotionFrameCount(3, 1), 3);
    EXPECT_EQ(u->GetMotionFrameCount(3, 2), 1);
    EXPECT_EQ(u->GetMotionCutStep(3, 1, 2), table->GetDirectShape(3, 5));
    EXPECT_EQ(u->GetMotionShape(3, 1, 3), table->GetDirectShape(3, 6));
    // The drawn minor's first motion set: codes 4, 7 and 8.
    Game_Srand(5);
    const i32 drawn = GameRandom() % 3 + 1;
    Game_Srand(5);
    ASSERT_EQ(u->SetAction(3), 1);
    const i32 code[] = {4, 7, 8};
    EXPECT_EQ(u->GetShape(), table->GetDirectShape(3, code[drawn - 1]));
    // Row 9 follows the weapon's skeleton the same way (one frame a minor).
    EXPECT_EQ(u->GetMotionMinorCount(9), 1);
    EXPECT_EQ(u->GetMotionFrameCount(9, 1), 1);
    EXPECT_EQ(u->GetMotionCutStep(9, 1, 1), table->GetDirectShape(9, 2));
    EXPECT_EQ(u->GetMotionShape(9, 1, 1), table->GetDirectShape(9, 2));
    EXPECT_NE(table->GetDirectShape(9, 2), nullptr);
    // Other rows come from the table itself.
    EXPECT_EQ(u->GetMotionMinorCount(2), 2);
    EXPECT_EQ(u->GetMotionCut(2, 2), table->GetShape(2, 2, 1));
    // A weapon naming a skeleton nobody has is fatal.
    ASSERT_EQ(Create_Definition(2002, Weapon_Row(2002, "W").i32_at(109, 1999).str().data(),
                                WEAPON_ROW_SIZE),
              1);
    weapon->definition = Load_Definition(2002);
    defs_test::Expect_Fatal([&] { u->GetMotionMinorCount(3); }, 5845684, "");
    defs_test::Expect_Fatal([&] { u->GetMotionCut(3, 1); }, 326243, "");
    defs_test::Expect_Fatal([&] { u->GetMotionFrameCount(9, 1); }, 5845684, "");
    defs_test::Expect_Fatal([&] { u->GetMotionShape(9, 1, 1); }, 326243, "");
    Set->weapons.clear();
}

}  // namespace
