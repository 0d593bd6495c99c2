// The CD player: the music's tracks from an audio CD when one was found at
// start-up, one track repeated or all in turn, restarted by a ten-second
// window timer when a track has ended.
#pragma once

#include "platform/redbook.h"

constexpr i32 CD_STATE_NONE = 0;
constexpr i32 CD_STATE_IDLE = 1;
constexpr i32 CD_STATE_LOOP = 2;
constexpr i32 CD_STATE_IN_TURN = 4;

class CDAudio {
  public:
    CDAudio();
    ~CDAudio();
    i32 Open();
    i32 Close();
    void ClearTracks();
    i32 PlayTrack(i32 t);
    i32 PlayNext();
    i32 PlayInTurn();
    i32 PlayLoop(i32 t);
    i32 Poll();
    i32 Stop();
    i32 SetVolume(i32 v);

    i32 State() const { return state; }
    i32 IsGameCD() const { return gameCD; }
    i32 TrackCount() const { return trackCount; }
    i32 CurrentTrack() const { return currentTrack; }
    i32 IsPlaying() const;

  private:
    HREDBOOK drive = nullptr;
    i32 trackCount = 0;
    i32 currentTrack = 0;
    i32 volume = 0;
    i32 state = CD_STATE_NONE;
    i32 gameCD = 0;
};

extern CDAudio CD_Audio;

// Window timer message handler (the window procedure's timer message).
void CDAudio_Poll();
