/*
 * Runs the hooks and switches through which the shell and the battle reach the sound layer, and
 * the choice of unit voices. Everything plays on the null output, whose event list tells a sound
 * that started from one only asked for. The hook tables and switches are global, so the tests that
 * change them put them back.
 */
#include "audio/install/audio_hooks.h"

#include <gtest/gtest.h>

#include "audio/sound/unit_voices.h"
#include "core/defs/def_classes.h"
#include "core/shell/game_wndproc.h"
#include "core/shell/shell_hooks.h"
#include "tests/audio/sound_fixture.h"

namespace {

// A unit definition row of the kind.
UnitDef Unit_Of_Kind(i32 id) {
    std::vector<u8> row(UNIT_ROW_SIZE, 0);
    Poke_I32(row.data(), id);
    UnitDef d;
    d.SetRes(row.data(), UNIT_ROW_SIZE);
    return d;
}

}  // namespace

using AudioHooks = SoundInstallTest;

TEST_F(AudioHooks, TheShellStartsBattleAndMenuMusic) {
    const ShellHooks saved = Shell_Hooks;
    Install_Audio_Hooks();
    EXPECT_NE(Window_Hooks.cdAudioPoll, nullptr);
    ASSERT_EQ(Run_Hook(Shell_Hooks.Menu_Music_Start), 1);
    EXPECT_EQ(Music_IsPlaying(), 0);  // the fixture's archive has no track 3
    ASSERT_EQ(Run_Hook(Shell_Hooks.Battle_Music), 1);
    EXPECT_EQ(Music_CurrentTrack(), 0);
    EXPECT_EQ(Music_IsPlaying(), 1);
    ASSERT_EQ(Run_Hook(Shell_Hooks.Music_Stop), 1);
    EXPECT_EQ(Music_IsPlaying(), 0);
    Shell_Hooks = saved;
    Window_Hooks.cdAudioPoll = nullptr;
}

TEST_F(AudioHooks, TheBattleSwitchesTurnMusicAndEffects) {
    Audio_Set_Music_Switch(1);
    EXPECT_EQ(Music_Switch, 1);
    EXPECT_EQ(Music_IsPlaying(), 1);
    EXPECT_EQ(Music_CurrentTrack(), 0);
    Audio_Set_Music_Switch(0);
    EXPECT_EQ(Music_IsPlaying(), 0);
    Audio_Set_Effects_Switch(0);
    // The call still returns 1 with effects off, so the empty event list is what proves the
    // silence.
    EXPECT_EQ(PlaySound(101), 1);
    EXPECT_TRUE(Starts_Of(Null_Sound_Events()).empty());
    Audio_Set_Effects_Switch(1);
    Music_Switch = 1;
}

TEST_F(AudioHooks, VoicesFollowTheUnitRowAndTheClocksParity) {
    UnitDef spearman = Unit_Of_Kind(1234), notUnit = Unit_Of_Kind(2500);
    // An odd clock takes the row's id, 1234, and 3234 for an order; an even one takes the voices
    // 1000 higher, 2234 and 4234.
    Platform_Clock_Set(1001);
    EXPECT_EQ(PickSelectSound(&spearman), 1234);
    EXPECT_EQ(PickOrderSound(&spearman), 3234);
    Platform_Clock_Set(1002);
    EXPECT_EQ(PickSelectSound(&spearman), 2234);
    EXPECT_EQ(PickOrderSound(&spearman), 4234);
    EXPECT_EQ(PickSelectSound(&notUnit), 0);
    EXPECT_EQ(PickOrderSound(nullptr), 0);
}
