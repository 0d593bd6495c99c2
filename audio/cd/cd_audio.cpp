/*
 * Plays music from an audio CD through the redbook calls of the Miles sound library. Open finds a
 * usable drive and starts a window timer. Poll then calls PlayLoop or PlayInTurn again according
 * to the state, and these start a track only when the drive is not playing. Stop drops both
 * playing states back to idle, so later polls start nothing until one of the two is called again.
 */
#include "audio/cd/cd_audio.h"

#include <string>

#include "audio/sound/sound_errors.h"
#include "audio/sound/sound_globals.h"
#include "core/shell/fatal_error.h"
#include "core/shell/startup.h"
#include "engine/files/file_layer.h"
#include "platform/window_timer.h"

CDAudio CD_Audio;

namespace {
// Drive letters in probe order: c, d to u, w to z (v is not probed).
constexpr char CD_PROBE_LETTERS[] = "cdefghijklmnopqrstuwxyz";
constexpr UINT CD_POLL_MS = 10000;
constexpr UINT_PTR CD_TIMER_ID = 0;
// The game CD's track 1 is its data track.
constexpr i32 GAME_CD_FIRST_AUDIO = 2;
}  // namespace

CDAudio::CDAudio() {
    ClearTracks();
}

CDAudio::~CDAudio() {
    Close();
}

i32 CDAudio::Open() {
    // The first letter that opens wins; a handle that is already open skips the probe.
    for (const char* l = CD_PROBE_LETTERS; *l && !drive; ++l) drive = AIL_redbook_open_drive(*l);
    if (drive) {
        const std::string setup = std::string(AIL_redbook_root(drive)) + "\\setup";
        gameCD = File_Exist(setup.c_str(), "exe") ? 1 : 0;
    }
    // A disc with a single track is turned down, like a drive in error. The handle is closed again
    // and the state stays CD_STATE_NONE.
    if (drive && AIL_redbook_status(drive) != REDBOOK_ERROR && AIL_redbook_tracks(drive) != 1) {
        trackCount = static_cast<i32>(AIL_redbook_tracks(drive));
        state = CD_STATE_IDLE;
        volume = AIL_redbook_volume(drive);
        SetTimer(Game_Window, CD_TIMER_ID, CD_POLL_MS, nullptr);
        return 1;
    }
    state = CD_STATE_NONE;
    if (drive) AIL_redbook_close(drive);
    drive = nullptr;
    return 0;
}

i32 CDAudio::Close() {
    if (drive) {
        Stop();
        AIL_redbook_close(drive);
        drive = nullptr;
        KillTimer(Game_Window, CD_TIMER_ID);
    }
    state = CD_STATE_NONE;
    return 1;
}

void CDAudio::ClearTracks() {
    trackCount = 0;
    currentTrack = 0;
}

i32 CDAudio::PlayTrack(i32 t) {
    if (Sound_Output_Choice == OUTPUT_CHOICE_OFF) return 0;
    if (t < 0) System_Error(SOUND_ERR_CD_TRACK);
    if (t > trackCount) t = 1;
    // Comes after the wrap above, so both work together: on a game CD with 12 tracks, 13 becomes 1
    // and then 2.
    if (gameCD && t == 1) t = GAME_CD_FIRST_AUDIO;
    currentTrack = t;
    if (drive) {
        u32 start = 0, end = 0;
        AIL_redbook_track_info(drive, static_cast<u32>(t), &start, &end);
        AIL_redbook_play(drive, start, end);
    }
    return currentTrack;
}

i32 CDAudio::PlayNext() {
    if (Sound_Output_Choice == OUTPUT_CHOICE_OFF) return 0;
    i32 next = currentTrack + 1;
    if (next > trackCount) next = gameCD ? GAME_CD_FIRST_AUDIO : 1;
    return PlayTrack(next);
}

i32 CDAudio::IsPlaying() const {
    return drive && AIL_redbook_status(drive) == REDBOOK_PLAYING ? 1 : 0;
}

i32 CDAudio::PlayInTurn() {
    if (Sound_Output_Choice == OUTPUT_CHOICE_OFF) return 0;
    if (state == CD_STATE_NONE) return 1;
    // Coming from a loop, the old track is stopped so that the next one starts at once. When
    // already in turn, a playing track is left alone.
    if (state != CD_STATE_IN_TURN) Stop();
    if (!IsPlaying()) PlayNext();
    state = CD_STATE_IN_TURN;
    return 1;
}

i32 CDAudio::PlayLoop(i32 t) {
    if (Sound_Output_Choice == OUTPUT_CHOICE_OFF) return 0;
    // Only the game CD honours t; another disc loops track 1.
    currentTrack = gameCD ? (t == 1 ? GAME_CD_FIRST_AUDIO : t) : 1;
    if (state != CD_STATE_LOOP) Stop();
    // Stop has turned an in-turn state into idle by now, so only CD_STATE_NONE fails this test.
    if (state >= CD_STATE_IDLE) {
        if (!IsPlaying()) PlayTrack(currentTrack);
        state = CD_STATE_LOOP;
    }
    return 1;
}

i32 CDAudio::Poll() {
    if (state == CD_STATE_LOOP)
        PlayLoop(currentTrack);
    else if (state == CD_STATE_IN_TURN)
        PlayInTurn();
    return 1;
}

i32 CDAudio::Stop() {
    if (drive) AIL_redbook_stop(drive);
    if (state == CD_STATE_LOOP || state == CD_STATE_IN_TURN) state = CD_STATE_IDLE;
    return 1;
}

i32 CDAudio::SetVolume(i32 v) {
    if (drive) volume = AIL_redbook_set_volume(drive, v < 0 ? 0 : (v > 127 ? 127 : v));
    return volume;
}

void CDAudio_Poll() {
    CD_Audio.Poll();
}
