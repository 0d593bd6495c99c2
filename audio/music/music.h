// Music: numbered tracks from the CD when one was found, otherwise streamed
// from the music archive through one sample fed by a one-hertz timer.
#pragma once

#include "audio/archive/sound_archive.h"
#include "platform/sound.h"

constexpr i32 MUSIC_MODE_IN_TURN = 0;
constexpr i32 MUSIC_MODE_REPEAT = 1;
constexpr i32 MUSIC_TRACK_HEADER_BYTES = 16;
constexpr u32 MUSIC_RATE_MAX = 48000;

i32 Music_Init();
i32 Music_Shutdown();
i32 Music_Play(i32 track, i32 offset);
i32 Music_Stop();
void Music_SetMode(i32 mode);
void Music_SetVolume(i32 v);
i32 Music_IsPlaying();
i32 Music_CurrentTrack();

// The stream's once-a-second feed (the timer's callback).
void Music_Timer_Callback(u32 user);

// What tests look at of the stream.
struct MusicStreamView {
    i32 bufferSize;
    i32 currentTrack;
    i32 position;
    i32 trackBytes;
    i32 trackCount;
    HSAMPLE sample;
    HTIMER timer;
};
MusicStreamView Music_View();
