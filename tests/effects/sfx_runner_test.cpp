// The row runner: delays, owners, positions, the fatal kinds, the table's
// limits and what a refused start leaves behind.
#include "tests/effects/sfx_fixture.h"

namespace sfx_test {
namespace {

// Runs row lists tick by tick and checks when each row starts, with which position and owner, and
// what is left afterwards. Creating an effect puts an instance in the table and a job in the
// scheduler; Run lets that job start rows, recorded in Started with their ticks in StartedAt,
// until the list ends and the instance goes. Ticks count from 0, so Run(1) covers tick 0 alone.
// Further cases cover the fatal errors, the table's capacity and refused starts. This count is the
// table's own, not a walk over its slots.
i32 Live_Instances() {
    return SFX_Table_Count;
}

class SfxRunner : public SfxBattle {};

// Rows without delay don't wait for another tick: all three start at tick 0, in list order, and
// the same pass removes the instance and its job.
TEST_F(SfxRunner, RowsOfDelayZeroRunInOnePassAndEndTheInstance) {
    auto rows = Rows(Sfx_List({SfxRow(SFX_LIGHT), SfxRow(SFX_FLICKER), SfxRow(SFX_FADE_IN)}));
    Create_SFX_At(rows.data(), Pack_XY(10, 20), 0);
    EXPECT_EQ(Live_Instances(), 1);
    Run(1);
    ASSERT_EQ(Started.size(), 3u);
    EXPECT_EQ(StartedAt, (std::vector<u32>{0, 0, 0}));
    for (u8 i = 0; i < 3; ++i) EXPECT_EQ(Started[i].rowIndex, i);
    EXPECT_EQ(Live_Instances(), 0);
    EXPECT_EQ(Tasks(), 0);
}

// Delays add up from the previous row's start: 2, then 2 + 3 = 5, then 5 + 0 = 5, then 5 + 1 = 6.
TEST_F(SfxRunner, EachRowWaitsItsOwnDelayAfterThePreviousOne) {
    auto rows = Rows(Sfx_List({SfxRow(SFX_LIGHT).delay(2), SfxRow(SFX_LIGHT).delay(3),
                               SfxRow(SFX_LIGHT), SfxRow(SFX_LIGHT).delay(1)}));
    Create_SFX_At(rows.data(), 0, 0);
    Run(10);
    EXPECT_EQ(StartedAt, (std::vector<u32>{2, 5, 5, 6}));
    EXPECT_EQ(Live_Instances(), 0);
}

// The first row's controller starts at tick 0, the owner dies after tick 2, and the second row was
// due at tick 5. The instance gives back its reference when it finds the owner dead, while the
// controller keeps its own.
TEST_F(SfxRunner, OwnerDyingBetweenRowsEndsTheInstanceButNotItsEffects) {
    Use_Real_Starters();
    auto* owner = new Owner(100, 100, 0);
    auto rows = Rows(Sfx_List({SfxRow(SFX_TEXTURE_ANIM).owner(SFX_OWNER_THIS).loop(SFX_LOOP_TIME, 400).cut_delay(20),
                               SfxRow(SFX_LIGHT).delay(5)}));
    Create_SFX(rows.data(), owner);
    EXPECT_EQ(owner->GetRefCount(), 2);
    Run(3);
    owner->Die();
    Run(4);  // tick 5 was due
    EXPECT_EQ(Live_Instances(), 0);
    EXPECT_TRUE(Started.empty());  // the second row never started
    // The controller still holds the owner and ends by its own rule.
    EXPECT_EQ(owner->GetRefCount(), 2);
    EXPECT_TRUE(owner->hasTexture);
    // Far short of the 400 of the row's loop, so it is the cut delay of 20 after the owner's death
    // that ends the controller.
    Run(20);
    EXPECT_FALSE(owner->hasTexture);
    EXPECT_EQ(owner->GetRefCount(), 1);
}

TEST_F(SfxRunner, PositionsComeFromTheInstanceOrTheOwnerPlusOffsets) {
    auto* owner = new Owner(500, 600, 7);
    // The second row starts at 500 - 5 = 495, 600 + 1 = 601 and height 7 + 2 = 9. The third starts
    // at 501, 601: the instance keeps the owner's position without the second row's offset, so
    // offsets don't build up from row to row.
    auto rows = Rows(Sfx_List({SfxRow(SFX_LIGHT).pos(10, 20, 3),
                               SfxRow(SFX_LIGHT).owner(SFX_OWNER_THIS).pos(-5, 1, 2),
                               SfxRow(SFX_LIGHT).pos(1, 1, 1)}));
    Create_SFX(rows.data(), owner);
    Run(1);
    ASSERT_EQ(Started.size(), 3u);
    // Owner class 0: the instance's own position (the origin), not the owner's.
    EXPECT_EQ(Started[0].position, Pack_XY(10, 20));
    EXPECT_EQ(Started[0].z, 3);
    EXPECT_EQ(Started[0].owner, nullptr);
    // Owner class 1 takes the owner's position and hands on the owner.
    EXPECT_EQ(Started[1].position, Pack_XY(495, 601));
    EXPECT_EQ(Started[1].z, 9);
    EXPECT_EQ(Started[1].owner, owner);
    // From then on the instance stands where the owner was.
    EXPECT_EQ(Started[2].position, Pack_XY(501, 601));
    EXPECT_EQ(Started[2].owner, nullptr);
}

// 65530 + 10 wraps to 4, 10 - 20 = -10 becomes 65526, and height 65535 + 2 wraps to 1. The x
// overflow doesn't carry into y, though both share one packed value.
TEST_F(SfxRunner, OffsetsWrapAtSixteenBits) {
    auto rows = Rows(Sfx_List({SfxRow(SFX_LIGHT).pos(10, -20, 2)}));
    Create_SFX_At(rows.data(), Pack_XY(65530, 10), 65535);
    Run(1);
    ASSERT_EQ(Started.size(), 1u);
    EXPECT_EQ(Started[0].position, Pack_XY(4, 65526));
    EXPECT_EQ(Started[0].z, 1);
}

TEST_F(SfxRunner, OwnerClassOneWithoutOwnerAsksForOne) {
    auto rows = Rows(Sfx_List({SfxRow(SFX_LIGHT).owner(SFX_OWNER_THIS).pos(1, 2, 3)}));
    // Emptied first, so a message left by an earlier error can't satisfy the check.
    SystemErrorText[0] = '\0';
    Create_SFX_At(rows.data(), Pack_XY(40, 50), 6);
    Run(1);
    ASSERT_EQ(Started.size(), 1u);
    EXPECT_STREQ(SystemErrorText, "GIVE ME OWNER !!!!!\n");
    // The missing owner is reported but isn't fatal; the row still starts, from the instance's
    // position plus its offset.
    EXPECT_EQ(Started[0].owner, nullptr);
    EXPECT_EQ(Started[0].position, Pack_XY(41, 52));
}

// Each delta is end minus start over the loop's value: size (30 - 10) / 4 = 5 and red (90 - 100) /
// 4 = -2.5. With a value of 8 they are halved. These results are exact in binary, so they can be
// compared without a tolerance.
TEST_F(SfxRunner, StartRecordCarriesTheRowsLoopAndPerTickDeltas) {
    struct Case {
        u8 loop;
        i64 value;
        float size, red, intensity, sizeY;
    };
    const Case cases[] = {
        {SFX_LOOP_TIME, 4, 5.0f, -2.5f, 0.25f, 10.0f},
        {SFX_LOOP_COUNT, 8, 2.5f, -1.25f, 0.125f, 5.0f},
        // Until the owner dies nothing changes per tick.
        {SFX_LOOP_DIE, 0, 0, 0, 0, 0},
        // A zero duration changes nothing instead of dividing by zero.
        {SFX_LOOP_TIME, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Emptied for each case, since the checks expect a single start.
        Started.clear();
        auto rows = Rows(Sfx_List({SfxRow(SFX_LIGHT)
                                       .loop(c.loop, c.value)
                                       .size(10, 30)
                                       .color(100, 0, 0, 90, 0, 0)
                                       .intensity(1, 2)
                                       .size_y(0, 40)}));
        Create_SFX_At(rows.data(), 0, 0);
        Run(1);
        ASSERT_EQ(Started.size(), 1u);
        const SFXStartInfo& s = Started[0];
        EXPECT_EQ(s.deltaSize, c.size) << int(c.loop) << " " << c.value;
        EXPECT_EQ(s.deltaRed, c.red);
        EXPECT_EQ(s.deltaGreen, 0.0f);
        EXPECT_EQ(s.deltaIntensity, c.intensity);
        EXPECT_EQ(s.deltaSizeY, c.sizeY);
        EXPECT_EQ(s.loopType, c.loop);
        EXPECT_EQ(s.timeValue, c.value);
        EXPECT_EQ(s.list, rows.data());
    }
}

// Creating the instance succeeds; the error comes when its row is run, and its text is the kind's
// number.
TEST_F(SfxRunner, KindsWithoutAStarterAreFatal) {
    for (u8 kind : {u8{SFX_SOUND}, u8{SFX_TRAIL}, u8{40}}) {
        auto rows = Rows(Sfx_List({SfxRow(kind)}));
        Create_SFX_At(rows.data(), 0, 0);
        EXPECT_EQ(Fatal_Of([] { Run(1); }), 200000) << int(kind);
        char expected[16];
        std::snprintf(expected, sizeof expected, "%d \n", kind);
        EXPECT_STREQ(SystemErrorText, expected);
        // The fatal error leaves the instance and its job behind. The scheduler is emptied before
        // the table, so no job remains for a flushed instance, and the start task is then put back
        // for the next kind.
        ResetMajorScheduler();
        FlushSFXTable();
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
    }
}

// Smoke alone has a starter here. The other kinds listed are passed over without one instead of
// being fatal, and so is smoke with a variety. The start that remains has row index 3, so skipped
// rows still count.
TEST_F(SfxRunner, SmokeRowsOfAVarietyAndEmptyKindsStartNothing) {
    Clear_SFX_Starters();
    Register_SFX_Starter(SFX_SMOKE, Record_Start);
    auto rows = Rows(Sfx_List({SfxRow(SFX_SMOKE).variety(1), SfxRow(SFX_FIRE),
                               SfxRow(SFX_ANIMATION), SfxRow(SFX_SMOKE), SfxRow(SFX_UNIT_STATE),
                               SfxRow(SFX_BATCH_ANIM)}));
    Create_SFX_At(rows.data(), 0, 0);
    Run(1);
    ASSERT_EQ(Started.size(), 1u);
    EXPECT_EQ(Started[0].rowIndex, 3);
}

// The short lists sit in slots 1 and 2 and finish in the first tick, leaving two holes in a full
// table. The next instance must fill slot 1 and leave 2 empty.
TEST_F(SfxRunner, TheTableHoldsEightHundredAndReusesTheLowestFreeSlot) {
    auto longList = Rows(Sfx_List({SfxRow(SFX_LIGHT).delay(50)}));
    auto shortList = Rows(Sfx_List({SfxRow(SFX_LIGHT)}));
    for (i32 i = 0; i < SFX_TABLE_CAPACITY; ++i)
        Create_SFX_At((i == 1 || i == 2 ? shortList : longList).data(), 0, 0);
    EXPECT_EQ(Live_Instances(), SFX_TABLE_CAPACITY);
    EXPECT_EQ(Fatal_Of([&] { Create_SFX_At(longList.data(), 0, 0); }), 115739);
    EXPECT_STREQ(SystemErrorText, "NewSFXInstance ERROR0");
    // The failed creation must not have changed the count.
    EXPECT_EQ(Live_Instances(), SFX_TABLE_CAPACITY);

    Run(1);
    EXPECT_EQ(Live_Instances(), SFX_TABLE_CAPACITY - 2);
    Create_SFX_At(longList.data(), Pack_XY(7, 7), 0);
    ASSERT_NE(SFX_At(1), nullptr);
    EXPECT_EQ(SFX_At(1)->position, Pack_XY(7, 7));
    EXPECT_EQ(SFX_At(2), nullptr);
}

// Covers a null list, empty lists, a null owner and a dead one. All are turned away before
// anything is taken, so the owner's count stays at 1.
TEST_F(SfxRunner, ARefusedStartLeavesNoInstanceTaskOrReference) {
    auto* owner = new Owner(0, 0, 0);
    auto rows = Rows(Sfx_List({SfxRow(SFX_LIGHT)}));
    auto empty = Rows(Sfx_List({}));
    Create_SFX(nullptr, owner);
    Create_SFX(empty.data(), owner);
    Create_SFX_At(empty.data(), 0, 0);
    Create_SFX_Timed(empty.data(), owner, 3);
    Create_SFX(rows.data(), nullptr);
    // Die only marks the owner as dead, so its reference count can still be read below.
    owner->Die();
    Create_SFX(rows.data(), owner);
    Create_SFX_Timed(rows.data(), owner, 3);
    EXPECT_EQ(Live_Instances(), 0);
    EXPECT_EQ(Tasks(), 0);
    EXPECT_EQ(owner->GetRefCount(), 1);
}

// The timed instance's delay of 1 replaces the row's 3, so it ends at tick 1 and the other at tick
// 3. The owner's count falls from 3 to 2 and then to 1 accordingly.
TEST_F(SfxRunner, OwnerIsHeldFromStartToEnd) {
    auto* owner = new Owner(0, 0, 0);
    auto rows = Rows(Sfx_List({SfxRow(SFX_LIGHT).delay(3)}));
    Create_SFX(rows.data(), owner);
    Create_SFX_Timed(rows.data(), owner, 1);
    EXPECT_EQ(owner->GetRefCount(), 3);
    Run(2);
    EXPECT_EQ(owner->GetRefCount(), 2);
    Run(2);
    EXPECT_EQ(owner->GetRefCount(), 1);
}

TEST_F(SfxRunner, TimedCreatorsTakeTheirFirstDelayBelowOneHundred) {
    struct Case {
        i32 given;
        u32 startsAt;
    };
    // 100 and more take the row's own delay (5); one already past runs next.
    for (const Case c : {Case{7, 7}, Case{0, 0}, Case{99, 99}, Case{100, 5}, Case{-30, 0}}) {
        StartedAt.clear();
        auto* owner = new Owner(0, 0, 0);
        auto rows = Rows(Sfx_List({SfxRow(SFX_LIGHT).delay(5)}));
        // Set back for each case, so the recorded ticks equal the delay since creation.
        GameTick = 0;
        Create_SFX_Timed(rows.data(), owner, c.given);
        Create_SFX_AtTimed(rows.data(), 0, 0, c.given);
        // The given value is stored unchanged, even 100 or -30; its meaning is settled only when
        // the instance runs.
        EXPECT_EQ(SFX_At(0)->firstDelay, c.given);
        EXPECT_EQ(SFX_At(1)->firstDelay, c.given);
        // Long enough for the longest wait, 99, and for both slots to be free again in the next
        // case.
        Run(120);
        EXPECT_EQ(StartedAt, (std::vector<u32>{c.startsAt, c.startsAt})) << c.given;
    }
}

TEST_F(SfxRunner, TableStartResetAndFlushReportTheirMisuse) {
    // The table is already running, so a second start is fatal.
    EXPECT_EQ(Fatal_Of([] { StartSFXTable(); }), 351236);
    auto rows = Rows(Sfx_List({SfxRow(SFX_LIGHT).delay(9)}));
    Create_SFX_At(rows.data(), 0, 0);
    Create_SFX_At(rows.data(), 0, 0);
    ResetMajorScheduler();
    // Both instances are still waiting for tick 9, so this flush removes unfinished ones.
    FlushSFXTable();
    EXPECT_EQ(Live_Instances(), 0);
    EXPECT_EQ(SFX_At(0), nullptr);

    // Kept aside while null is tested and put back before anything else needs the table.
    SFX** table = SFX_Table;
    SFX_Table = nullptr;
    EXPECT_EQ(Fatal_Of([] { ResetSFXTable(); }), 8721361);
    EXPECT_EQ(Fatal_Of([] { FlushSFXTable(); }), 570400);
    SFX_Table = table;
    // A count that disagrees with the slots is damage.
    SFX_Table_Count = 1;
    EXPECT_EQ(Fatal_Of([] { FlushSFXTable(); }), 7132706);
    // The text gives the stored count first, then the number of instances found.
    EXPECT_STREQ(SystemErrorText, "FlushSFXTable ERROR1 1, 0.\n");
    // Put right again so that a later flush doesn't stop on the same mismatch.
    SFX_Table_Count = 0;
}

}  // namespace
}  // namespace sfx_test
