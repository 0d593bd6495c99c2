/*
 * Plays the game's music, from a CD when CD_Audio could open one and otherwise as a PCM stream
 * from the music archive. For the stream, Music_Play reads the track's header, sets up the sample
 * and starts a timer that ticks once a second. Each tick refills a buffer the sample has finished
 * with, running on into the next track when one ends. The stream's state is shared with the timer
 * thread under Music_Lock, and functions ending in _Locked expect the caller to hold it.
 */
#include "audio/music/music.h"

#include <cstdio>
#include <mutex>

#include "audio/cd/cd_audio.h"
#include "audio/sound/sound_errors.h"
#include "audio/sound/sound_globals.h"
#include "core/defs/le_bytes.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"

namespace {

constexpr const char MUSIC_DIRECTORY[] = ".\\Music";
constexpr const char MUSIC_ARCHIVE[] = "Music";
constexpr i32 MUSIC_TRACK_LIMIT = 30000;
// Archive track 0 is CD track 2, the first audio track of the game CD.
constexpr i32 CD_TRACK_OFFSET = 2;

struct FormatRow {
    i32 type;
    u32 flags;
    i32 frameBytes;
};
// Indexed by the format number in a track's header. The last column is the bytes of one sample for
// all channels: 16-bit stereo takes 2 x 2 = 4.
constexpr FormatRow MUSIC_FORMATS[4] = {{DIG_F_MONO_8, 0, 1},
                                        {DIG_F_MONO_16, DIG_PCM_SIGN, 2},
                                        {DIG_F_STEREO_8, 0, 2},
                                        {DIG_F_STEREO_16, DIG_PCM_SIGN, 4}};

// The timer thread and the game both reach the stream: everything below is
// read and written under Music_Lock.
std::mutex Music_Lock;
SoundArchive Music_Archive;
HSAMPLE Stream_Sample = nullptr;
// A value of -1 means no timer, and it also serves as the sign that the stream is stopped.
HTIMER Music_Timer = -1;
u8* Music_Buffers[2] = {nullptr, nullptr};
i32 Buffer_Size = 0;
i32 Current_Track = 0;
// Position and size both count sound data only, without the track's header.
i32 Track_Position = 0;
i32 Track_Bytes = 0;
i32 Track_Count = 0;
i32 Play_Mode = MUSIC_MODE_IN_TURN;

// Current_Track is kept, so Music_CurrentTrack still gives the stream's track after a stop. The
// lock is not recursive: code that already holds it must call this and not Music_Stop.
void Stop_Locked() {
    if (Stream_Sample) AIL_end_sample(Stream_Sample);
    if (Music_Timer != -1) {
        AIL_stop_timer(Music_Timer);
        AIL_release_timer_handle(Music_Timer);
        Music_Timer = -1;
    }
    Track_Position = 0;
    Track_Bytes = 0;
}

// The null pointers matter, since Music_Play allocates new buffers only when the first one is
// null.
void Free_Buffers_Locked() {
    for (u8*& b : Music_Buffers) {
        AIL_mem_free_lock(b);
        b = nullptr;
    }
    Buffer_Size = 0;
}

// Moves on to the track that follows the current one and positions the
// archive behind its header: false (and no bytes) when it has no entry.
bool Next_Track_Locked() {
    // In the other modes the number stays, so the same track starts over. In turn, the last track
    // is followed by track 0.
    if (Play_Mode == MUSIC_MODE_IN_TURN) {
        ++Current_Track;
        if (Current_Track >= Track_Count) Current_Track = 0;
    }
    Track_Position = 0;
    Track_Bytes = 0;
    // The header is stepped over and not read, so the sample keeps the format Music_Play gave it.
    if (!Music_Archive.GetOffset(Current_Track, MUSIC_TRACK_HEADER_BYTES)) return false;
    const i32 size = Music_Archive.GetSize(Current_Track) - MUSIC_TRACK_HEADER_BYTES;
    Track_Bytes = size > 0 ? size : 0;
    Track_Position = 0;
    return true;
}

// Fills a buffer from the current track and, at its end, the tracks after
// it; each read is bounded by its own track's bytes. The bytes filled.
i32 Fill_Locked(u8* buffer) {
    i32 filled = 0;
    // A full round of tracks without a byte to read ends the fill.
    i32 emptyTurns = 0;
    while (filled < Buffer_Size) {
        const i32 left = Track_Bytes - Track_Position;
        if (left <= 0) {
            // A track without an entry (or without data) is passed over.
            if (++emptyTurns > Track_Count + 1) break;
            Next_Track_Locked();
            continue;
        }
        // The smaller of what the track has left and what the buffer has room for. With 300 bytes
        // left and a buffer of 1000, the first turn reads 300 and a later one up to 700 from the
        // next track, without a gap.
        const i32 part = left < Buffer_Size - filled ? left : Buffer_Size - filled;
        const i32 got =
            Read_File_Any(Music_Archive.File(), buffer + filled, static_cast<u32>(part));
        // Without this exit a read that gives nothing would repeat for ever, as the position would
        // not move.
        if (got <= 0) break;
        filled += got;
        Track_Position += got;
        emptyTurns = 0;
    }
    return filled;
}

}  // namespace

void Music_Timer_Callback(u32) {
    std::lock_guard<std::mutex> g(Music_Lock);
    // A tick may have waited for the lock while the music was being stopped; it then finds no
    // timer and must not touch the sample.
    if (Music_Timer == -1 || !Stream_Sample || !Music_Buffers[0]) return;
    // Gives the number of the buffer that can be filled, 0 or 1, or -1 while both are still in
    // use.
    const i32 n = AIL_sample_buffer_ready(Stream_Sample);
    if (n < 0) return;
    const i32 filled = Fill_Locked(Music_Buffers[n]);
    if (filled > 0)
        AIL_load_sample_buffer(Stream_Sample, n, Music_Buffers[n], static_cast<u32>(filled));
}

i32 Music_Init() {
    // With a CD the archive is not opened and no sample is allocated, which is why the functions
    // below ask for the CD's state first.
    if (CD_Audio.Open()) return 1;
    std::lock_guard<std::mutex> g(Music_Lock);
    if (!Music_Archive.Open(MUSIC_DIRECTORY, MUSIC_ARCHIVE)) System_Error(SOUND_ERR_MUSIC);
    Track_Count = static_cast<i32>(Music_Archive.Count());
    Stream_Sample = AIL_allocate_sample_handle(Digital_Driver);
    if (!Stream_Sample) System_Error(SOUND_ERR_MUSIC);
    AIL_init_sample(Stream_Sample);
    return 1;
}

i32 Music_Shutdown() {
    if (CD_Audio.State() != CD_STATE_NONE) {
        CD_Audio.Close();
        return 1;
    }
    std::lock_guard<std::mutex> g(Music_Lock);
    // The timer and the sample must be stopped before the buffers they use are freed at the end.
    Stop_Locked();
    Music_Archive.FreeIndex();
    if (Stream_Sample) {
        AIL_end_sample(Stream_Sample);
        AIL_release_sample_handle(Stream_Sample);
        Stream_Sample = nullptr;
    }
    Track_Count = 0;
    if (!Music_Archive.Close()) System_Error(SOUND_ERR_MUSIC_SHUTDOWN);
    Free_Buffers_Locked();
    return 1;
}

// Returns 1 also when sound or music is switched off; 0 means that the track could not be played.
i32 Music_Play(i32 track, i32 offset) {
    if (Sound_Output_Choice == OUTPUT_CHOICE_OFF) return 1;
    if (CD_Audio.State() != CD_STATE_NONE) {
        // On a disc other than the game's the track number has no meaning, so its tracks are
        // played in turn whatever the mode.
        if (!CD_Audio.IsGameCD() || Play_Mode == MUSIC_MODE_IN_TURN) {
            CD_Audio.PlayInTurn();
            return 1;
        }
        if (Play_Mode == MUSIC_MODE_REPEAT) {
            CD_Audio.PlayLoop(track + CD_TRACK_OFFSET);
            return 1;
        }
    }
    if (!Sound_On || !Music_On) return 1;
    std::lock_guard<std::mutex> g(Music_Lock);
    if (!Stream_Sample || track < 0 || track >= MUSIC_TRACK_LIMIT) return 0;
    // The old timer is released first, so that there is never more than one. If a check below
    // fails, the old music stays stopped.
    if (Music_Timer != -1) Stop_Locked();
    if (!Music_Archive.GetOffset(track, 0)) return 0;
    // An entry without a whole header is no track.
    const i32 size = Music_Archive.GetSize(track);
    if (size < MUSIC_TRACK_HEADER_BYTES) return 0;
    u8 header[MUSIC_TRACK_HEADER_BYTES];
    // An entry that runs past the end of the file is a damaged archive.
    if (!Read_File(Music_Archive.File(), header, sizeof header)) return 0;
    const u32 format = Peek_U32(header + 4);
    const u32 rate = Peek_U32(header + 8);
    // Checked before use: format indexes the table of four rows, and rate decides the buffer size.
    if (format >= 4 || rate < 1 || rate > MUSIC_RATE_MAX) return 0;
    Track_Bytes = size - MUSIC_TRACK_HEADER_BYTES;
    Track_Position = 0;
    AIL_init_sample(Stream_Sample);
    AIL_set_sample_volume(Stream_Sample, Music_Volume);
    AIL_set_sample_type(Stream_Sample, MUSIC_FORMATS[format].type, MUSIC_FORMATS[format].flags);
    AIL_set_sample_playback_rate(Stream_Sample, static_cast<i32>(rate));
    if (!Music_Buffers[0]) {
        // Each buffer holds a second and a quarter, more than the second between ticks. At 22050
        // Hz in 16-bit stereo that is (22050 + 5512) x 4 = 110248 bytes. The buffers are kept for
        // later tracks until Music_Shutdown.
        Buffer_Size = static_cast<i32>(rate + rate / 4) * MUSIC_FORMATS[format].frameBytes;
        for (u8*& b : Music_Buffers) {
            b = static_cast<u8*>(AIL_mem_alloc_lock(static_cast<u32>(Buffer_Size)));
            if (!b) {
                std::snprintf(SystemErrorText, sizeof SystemErrorText, "%d.\n", Buffer_Size);
                System_Error_Msg(SOUND_ERR_MUSIC);
            }
        }
    }
    Music_Timer = AIL_register_timer(Music_Timer_Callback);
    if (Music_Timer == -1) System_Error(SOUND_ERR_MUSIC);
    AIL_set_timer_frequency(Music_Timer, 1);
    Current_Track = track;
    // The offset counts from the start of the entry, header included. With 0 no seek is needed,
    // because reading the header has left the file at the first byte of sound.
    if (offset != 0) {
        if (!Music_Archive.GetOffset(track, offset)) return 0;
        // The bytes skipped count as read, so the track still ends at its end.
        Track_Position = offset > MUSIC_TRACK_HEADER_BYTES ? offset - MUSIC_TRACK_HEADER_BYTES : 0;
    }
    // Started last, when the track, the position and the buffers are all set for the first tick.
    AIL_start_timer(Music_Timer);
    return 1;
}

i32 Music_Stop() {
    std::lock_guard<std::mutex> g(Music_Lock);
    Stop_Locked();
    return 1;
}

void Music_SetMode(i32 mode) {
    std::lock_guard<std::mutex> g(Music_Lock);
    Play_Mode = mode;
}

// The level is not stored here; the next Music_Play sets the sample to Music_Volume again.
void Music_SetVolume(i32 v) {
    if (CD_Audio.State() != CD_STATE_NONE) {
        CD_Audio.SetVolume(v);
        return;
    }
    std::lock_guard<std::mutex> g(Music_Lock);
    if (Stream_Sample) AIL_set_sample_volume(Stream_Sample, v);
}

i32 Music_IsPlaying() {
    if (CD_Audio.State() != CD_STATE_NONE) return CD_Audio.IsPlaying();
    std::lock_guard<std::mutex> g(Music_Lock);
    // The stream counts as playing for as long as it has a timer.
    return Music_Timer != -1 ? 1 : 0;
}

i32 Music_CurrentTrack() {
    std::lock_guard<std::mutex> g(Music_Lock);
    return Current_Track;
}

// Copied under one lock, so that the values belong to the same moment.
MusicStreamView Music_View() {
    std::lock_guard<std::mutex> g(Music_Lock);
    return {Buffer_Size, Current_Track, Track_Position, Track_Bytes,
            Track_Count, Stream_Sample, Music_Timer};
}
