/*
 * Connects the shell's hook table and the window's CD timer to the sound, movie and music
 * functions, and carries out the user's music and effects switches. The hooks are lambdas that
 * capture nothing and ignore their argument.
 */
#include "audio/install/audio_hooks.h"

#include "audio/cd/cd_audio.h"
#include "audio/movie/play_movie.h"
#include "audio/music/music.h"
#include "audio/sound/sound_globals.h"
#include "audio/sound/sound_system.h"
#include "core/shell/game_wndproc.h"
#include "core/shell/shell_hooks.h"

namespace {
constexpr i32 BATTLE_TRACK = 0;
// Counted from 0 as in the music archive; on the game CD Music_Play adds 2, so this is CD track 5.
constexpr i32 MENU_TRACK = 3;
}  // namespace

void Audio_Set_Music_Switch(int on) {
    Music_Switch = on ? 1 : 0;
    if (Music_Switch)
        Music_Play(BATTLE_TRACK, 0);
    else
        Music_Stop();
}

void Audio_Set_Effects_Switch(int on) {
    Sound_Effects_Switch = on ? 1 : 0;
}

void Install_Audio_Hooks() {
    Shell_Hooks.Sound_Init = [](i32) {
        // Must come first: the handover passes on the digital driver the sound system holds.
        const i32 r = Sound_Init();
        Movie_Sound_Handover();
        return r;
    };
    Shell_Hooks.Sound_Shutdown = [](i32) {
        Movie_Sound_Takeback();
        return Sound_Shutdown();
    };
    Shell_Hooks.Play_Intro_Movie = [](i32) {
        Play_Intro_Movie();
        return 1;
    };
    Shell_Hooks.Music_Stop = [](i32) { return Music_Stop(); };
    Shell_Hooks.Battle_Music = [](i32) {
        if (Music_IsPlaying()) Music_Stop();
        Music_Play(BATTLE_TRACK, 0);
        return 1;
    };
    Shell_Hooks.Menu_Music_Start = [](i32) {
        // Set before the play call, because Music_Play reads the mode to choose between looping
        // and playing in turn on a CD.
        Music_SetMode(MUSIC_MODE_REPEAT);
        Music_Play(MENU_TRACK, 0);
        return 1;
    };
    Window_Hooks.cdAudioPoll = CDAudio_Poll;
}
