// The texture and key animation controllers: how they start, step and end,
// what they leave on their owner, and the starts they refuse.
#include <algorithm>

#include "tests/effects/sfx_fixture.h"

namespace sfx_test {
namespace {

// Runs the real texture and key controllers against an owner that logs each call made on it. The
// tests judge a controller by that log, by the owner's reference count and by the number of
// controllers still held in the instance table.
class SfxCntrl : public SfxBattle {
  protected:
    void SetUp() override {
        SfxBattle::SetUp();
        // The base SetUp registers recording starters for every kind, so the real ones can only
        // replace them after it has run.
        Use_Real_Starters();
        // The owner needs the heap and instance table that the base SetUp brings up. No test
        // deletes it: the base TearDown deletes whatever is still in the table.
        owner = new Owner(300, 200, 0);
    }
    // A start record for the first row of a list, as the runner builds it.
    SFXStartInfo Record(const std::vector<SFXDef>& rows, K2Object* on) {
        // The record points into the caller's rows without copying them, so the vector must stay
        // alive while a controller may still read its list.
        SFXStartInfo info{};
        info.owner = on;
        info.list = rows.data();
        info.loopType = rows[0].Time_LType;
        info.timeValue = rows[0].Time_Value;
        info.ownerClass = rows[0].Class_Ow;
        return info;
    }
    // Controllers not yet released (a released one waits for its deletion).
    static i32 Controllers() {
        i32 n = 0;
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            K2Object* o = Index2Ptr(i);
            // A released controller can stay in the table with a count of 0 until it is deleted,
            // so type alone would count controllers that have already ended.
            if (o && o->GetRefCount() > 0 &&
                (o->GetMajorType() == MAJOR_SFXTEXTUREANIM ||
                 o->GetMajorType() == MAJOR_SFXKEYANIM))
                ++n;
        }
        return n;
    }
    static i32 Logged(const std::string& line) {
        return static_cast<i32>(std::count(Log.begin(), Log.end(), line));
    }
    // Runs until the owner's log shows the line, returning the tick.
    u32 Tick_Of(const std::string& line, i32 limit = 200) {
        for (i32 i = 0; i < limit && !Logged(line); ++i) Run(1);
        // Run raises GameTick after processing, so the tick that wrote the line is one back. If
        // the line never appears, the last tick run is returned instead, so a caller that needs
        // the line must check for it.
        return GameTick - 1;
    }
    Owner* owner = nullptr;
};

TEST_F(SfxCntrl, TextureAnimationTintsTheOwnerAndHoldsIt) {
    struct Case {
        u8 blend;
        i32 intensity;
        const char* mode;
    };
    // Either a blend flag or a nonzero intensity selects mode 1. Mode 2 is left for rows that have
    // neither.
    for (const Case c : {Case{1, 0, "drawModeB 1"}, Case{0, 5, "drawModeB 1"},
                         Case{0, 0, "drawModeB 2"}}) {
        Log.clear();
        auto rows = Rows(Sfx_List({SfxRow(SFX_TEXTURE_ANIM)
                                       .loop(SFX_LOOP_TIME, 100)
                                       .tex(4901)
                                       .light_blend(c.blend)
                                       .intensity(c.intensity, 0)
                                       .color(10, 20, 30, 0, 0, 0)}));
        // The count is read afresh on each pass because no tick runs in this test, so the
        // controllers of earlier passes still hold their references.
        const i32 refs = owner->GetRefCount();
        ASSERT_EQ(StartSFXTextureAnim(Record(rows, owner), 1), 1);
        EXPECT_EQ(Log, (std::vector<std::string>{c.mode, "light 10 20 30", "texture 4901 1 1 0"}));
        EXPECT_EQ(owner->GetRefCount(), refs + 1);
    }
    EXPECT_EQ(Controllers(), 3);
}

TEST_F(SfxCntrl, UnregisteredTextureAnimationTakesNoSlotAndNoReference) {
    auto rows = Rows(Sfx_List({SfxRow(SFX_TEXTURE_ANIM).loop(SFX_LOOP_TIME, 4)}));
    // The second argument of 0 asks for an unregistered controller. It still steps and clears the
    // texture, but the instance table never sees it and the owner's count stays at 1.
    ASSERT_EQ(StartSFXTextureAnim(Record(rows, owner), 0), 1);
    EXPECT_EQ(Controllers(), 0);
    EXPECT_EQ(owner->GetRefCount(), 1);
    Run(10);
    EXPECT_EQ(Logged("clear texture"), 1);
    EXPECT_EQ(owner->GetRefCount(), 1);
    EXPECT_EQ(Tasks(), 0);
}

TEST_F(SfxCntrl, TimeLoopEndsAtTheStepThatReachesTheDuration) {
    // 10 ticks in steps of 3: the fourth step (tick 2 + 3 x 3) ends it.
    auto rows = Rows(Sfx_List({SfxRow(SFX_TEXTURE_ANIM).loop(SFX_LOOP_TIME, 10).cut_delay(3)}));
    ASSERT_EQ(StartSFXTextureAnim(Record(rows, owner), 1), 1);
    EXPECT_EQ(Tick_Of("clear texture"), 11u);
    EXPECT_EQ(Logged("step texture"), 4);
    // The clear comes last, so the white light and draw mode 0 counted below were set before it.
    EXPECT_EQ(Log.back(), "clear texture");
    EXPECT_EQ(Logged("light 255 255 255"), 1);
    EXPECT_EQ(Logged("drawModeB 0"), 1);
    Run(5);
    EXPECT_EQ(owner->GetRefCount(), 1);
    EXPECT_EQ(Controllers(), 0);
}

TEST_F(SfxCntrl, CountLoopEndsAfterWholeCyclesAndRestoresWhite) {
    owner->cycle = 3;
    auto rows = Rows(Sfx_List({SfxRow(SFX_TEXTURE_ANIM).loop(SFX_LOOP_COUNT, 2)}));
    ASSERT_EQ(StartSFXTextureAnim(Record(rows, owner), 1), 1);
    Tick_Of("clear texture");
    // Two cycles of three steps each make six.
    EXPECT_EQ(Logged("step texture"), 6);
    EXPECT_EQ(Logged("light 255 255 255"), 1);
}

TEST_F(SfxCntrl, DieLoopEndsATextureAnimationAtOnceAndAKeyOneWithTheOwner) {
    auto rows = Rows(Sfx_List({SfxRow(SFX_TEXTURE_ANIM).loop(SFX_LOOP_DIE, 0)}));
    ASSERT_EQ(StartSFXTextureAnim(Record(rows, owner), 1), 1);
    EXPECT_EQ(Tick_Of("clear texture"), 2u);
    EXPECT_EQ(Logged("step texture"), 1);

    auto keyRows = Rows(Sfx_List({SfxRow(SFX_KEY_ANIM).loop(SFX_LOOP_DIE, 0).key_id(4901)}));
    ASSERT_EQ(StartSFXKeyAnim(Record(keyRows, owner)), 1);
    Run(100);
    EXPECT_EQ(Controllers(), 1);
    // The bound is loose on purpose: it shows the animation keeps stepping while the owner lives,
    // without fixing the exact step rate.
    EXPECT_GE(Logged("step key"), 40);
    owner->Die();
    Run(3);
    EXPECT_EQ(Controllers(), 0);
    // Death leaves the key shape and the colour as they were.
    EXPECT_EQ(Logged("clear key"), 0);
    EXPECT_EQ(owner->GetRefCount(), 1);
}

TEST_F(SfxCntrl, EndingByDeathOrLostStateLeavesTheLightColour) {
    auto dies = Rows(Sfx_List({SfxRow(SFX_TEXTURE_ANIM).loop(SFX_LOOP_TIME, 100)}));
    ASSERT_EQ(StartSFXTextureAnim(Record(dies, owner), 1), 1);
    Run(5);
    owner->Die();
    Tick_Of("clear texture");
    EXPECT_EQ(Logged("light 255 255 255"), 0);
    EXPECT_EQ(Log.back(), "clear texture");

    auto* holder = new Owner(0, 0, 0);
    holder->mask2 = 0x40;
    // The upper half of the 64-bit value is compared with mask2. The i64 is needed because
    // shifting a 32-bit integer by 32 is undefined.
    const i64 masks = i64{0x40} << 32;
    auto state = Rows(Sfx_List({SfxRow(SFX_TEXTURE_ANIM).loop(SFX_LOOP_STATE, masks)}));
    // The first half has already logged a texture clear. Left in place, it would fail the zero
    // check below and make Tick_Of return at once.
    Log.clear();
    ASSERT_EQ(StartSFXTextureAnim(Record(state, holder), 1), 1);
    Run(20);
    EXPECT_EQ(Logged("clear texture"), 0);
    holder->mask2 = 0;
    Tick_Of("clear texture");
    EXPECT_EQ(Logged("light 255 255 255"), 0);
    Run(3);
    EXPECT_EQ(holder->GetRefCount(), 1);
}

TEST_F(SfxCntrl, KeyAnimationCountsCyclesAndClearsItsShape) {
    owner->cycle = 2;
    auto rows = Rows(
        Sfx_List({SfxRow(SFX_KEY_ANIM).loop(SFX_LOOP_COUNT, 3).key_id(4901).key_shape(2, 3, 4)}));
    ASSERT_EQ(StartSFXKeyAnim(Record(rows, owner)), 1);
    EXPECT_EQ(Log.front(), "key 4901 2 3 4");
    EXPECT_EQ(owner->GetRefCount(), 2);
    Tick_Of("clear key");
    // Three cycles of two steps each make six.
    EXPECT_EQ(Logged("step key"), 6);
    Run(5);
    EXPECT_EQ(owner->GetRefCount(), 1);
    EXPECT_EQ(Controllers(), 0);
}

TEST_F(SfxCntrl, RefusedStartsLeaveNoTaskNoSlotAndNoReference) {
    auto key = Rows(Sfx_List({SfxRow(SFX_KEY_ANIM).loop(SFX_LOOP_DIE, 0)}));
    auto tex = Rows(Sfx_List({SfxRow(SFX_TEXTURE_ANIM).loop(SFX_LOOP_DIE, 0)}));
    // No owner: asked before anything is scheduled or asked of the owner.
    EXPECT_EQ(StartSFXKeyAnim(Record(key, nullptr)), 0);
    EXPECT_EQ(StartSFXTextureAnim(Record(tex, nullptr), 1), 0);
    EXPECT_EQ(StartSFXTextureAnim(Record(tex, nullptr), 0), 0);
    // A second key animation on the same owner.
    ASSERT_EQ(StartSFXKeyAnim(Record(key, owner)), 1);
    const i32 tasks = Tasks();
    EXPECT_EQ(StartSFXKeyAnim(Record(key, owner)), 0);
    // The count was taken after the first start succeeded, so an equal count means the refused
    // start left no task behind.
    EXPECT_EQ(Tasks(), tasks);
    EXPECT_EQ(Controllers(), 1);
    EXPECT_EQ(owner->GetRefCount(), 2);
    EXPECT_EQ(Tasks(), 1);
    // Nothing refused runs later on freed memory.
    Run(10);
}

TEST_F(SfxCntrl, RowsOfBothKindsStartControllersFromTheRunner) {
    auto rows = Rows(Sfx_List({SfxRow(SFX_TEXTURE_ANIM).owner(SFX_OWNER_THIS).loop(SFX_LOOP_TIME, 6).tex(4901),
                               SfxRow(SFX_KEY_ANIM).owner(SFX_OWNER_THIS).loop(SFX_LOOP_COUNT, 1).key_id(4902)}));
    Create_SFX(rows.data(), owner);
    // One tick is enough for the runner to start both rows. Each takes the object passed to
    // Create_SFX as its owner, through SFX_OWNER_THIS.
    Run(1);
    EXPECT_EQ(Controllers(), 2);
    EXPECT_EQ(Logged("texture 4901 1 1 0"), 1);
    EXPECT_EQ(Logged("key 4902 0 0 0"), 1);
    Run(20);
    EXPECT_EQ(Controllers(), 0);
    EXPECT_EQ(owner->GetRefCount(), 1);
}

TEST_F(SfxCntrl, LoaderMakesOnlyTheTwoControllerTypes) {
    K2Object* t = MakeSFXCntrl(14470, MAJOR_SFXTEXTUREANIM);
    K2Object* k = MakeSFXCntrl(14469, MAJOR_SFXKEYANIM);
    EXPECT_EQ(t->GetMajorType(), MAJOR_SFXTEXTUREANIM);
    EXPECT_EQ(k->GetMajorType(), MAJOR_SFXKEYANIM);
    EXPECT_EQ(t->ID(), 14470);
    // An index of -1 means the loader has not entered the object in the instance table. TearDown
    // would not find it there, so the test deletes both objects itself.
    EXPECT_EQ(t->InstanceIndex(), -1);
    delete t;
    delete k;
    // The fixture's error hooks throw instead of stopping the program, which lets Fatal_Of hand
    // back the code for a type the loader does not make.
    EXPECT_EQ(Fatal_Of([] { MakeSFXCntrl(1, MAJOR_SFXLIGHT); }), 864291);
    EXPECT_STREQ(SystemErrorText, "MakeSFXCntrl ERROR0");
}

}  // namespace
}  // namespace sfx_test
