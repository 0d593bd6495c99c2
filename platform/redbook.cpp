/*
 * Plays a disc's audio tracks from files, through one static drive and one mixer voice at a time.
 * A track is addressed as a span of milliseconds: AIL_redbook_track_info gives the span, and
 * AIL_redbook_play divides a start time back into the track number. Play loads the whole file into
 * the drive and attaches a voice to those bytes. Sound_Lock guards the voice, and the bytes must
 * outlast the voice's use of them.
 */
#include "platform/redbook.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio_decode.h"
#include "platform/lowio.h"
#include "platform/sound_internal.h"
#include "platform/sound_wav.h"

struct RedbookDrive {
    i32 letter = 0;
    std::string folder;
    i32 volume = 127;
    u32 lastTrack = 0;
    // The WAV image the voice reads from; stop the voice before changing it.
    std::vector<u8> file;
    SampleVoice* voice = nullptr;
};

namespace {

// Track 2 covers 20000000 to 29999999, and the span of track 99 still fits in 32 bits.
constexpr u32 TRACK_SPAN_MS = 10000000;
constexpr u32 MAX_TRACKS = 99;
// Tried in this order, so a WAV file wins over an Ogg file of the same track.
constexpr const char* TRACK_EXTENSIONS[] = {"wav", "ogg", "flac", "mp3"};

i32 g_letter = 'd';
std::string g_folder;
// Tells a folder set to empty, meaning no disc, from one not set at all.
bool g_folderSet = false;
u32 g_lastTrack = 0;
RedbookDrive g_drive;

std::string Disc_Folder() {
    if (g_folderSet) return g_folder;
    const char* named = std::getenv("TORV_CD_FOLDER");
    return named && *named ? named : "CD";
}

// The file of a track, or "" when the disc has none.
std::string Track_File(const std::string& folder, u32 track) {
    for (const char* ext : TRACK_EXTENSIONS) {
        char leaf[32];
        std::snprintf(leaf, sizeof leaf, "/Track%02u.%s", track, ext);
        const std::string path = Platform_Resolve_Path((folder + leaf).c_str());
        std::ifstream f(path, std::ios::binary);
        if (f) return path;
    }
    return "";
}

bool Disc_Present(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() &&
           std::filesystem::is_directory(Platform_Resolve_Path(folder.c_str()), ec);
}

bool Is_Wav(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0;
}

// The track as a WAV file the mixer plays: WAV tracks as they are, others
// decoded (empty when that fails).
void Load_Track(const std::string& path, std::vector<u8>* bytes) {
    if (Is_Wav(path)) {
        std::ifstream f(path, std::ios::binary);
        bytes->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        return;
    }
    std::vector<i16> frames;
    if (!Platform_Decode_Audio_File(path, &frames)) return;
    const u32 dataBytes = static_cast<u32>(frames.size() * 2);
    bytes->resize(44 + dataBytes);
    Write_Pcm_Wav_Header(bytes->data(), dataBytes, 2, SOUND_OUTPUT_RATE, 16);
    for (std::size_t k = 0; k < frames.size(); ++k) {
        // Samples go low byte first whatever the machine: -2 is 0xFFFE and is written FE FF.
        const u16 v = static_cast<u16>(frames[k]);
        (*bytes)[44 + 2 * k] = static_cast<u8>(v & 0xFF);
        (*bytes)[45 + 2 * k] = static_cast<u8>(v >> 8);
    }
}

void Stop_Voice_Locked(RedbookDrive* d) {
    if (!d->voice) return;
    // The output may have closed and handed the voice to another player.
    if (!d->voice->allocated || d->voice->data.bytes != d->file.data()) {
        d->voice = nullptr;
        return;
    }
    Sound_End_Locked(d->voice);
    d->voice->allocated = false;
    d->voice->status = SMP_FREE;
    d->voice = nullptr;
}

}  // namespace

// Takes effect at the next open; a drive already open keeps its folder.
void Platform_Redbook_Set_Disc(i32 letter, const std::string& folder) {
    std::lock_guard<std::mutex> g(Sound_Lock());
    g_letter = letter;
    g_folder = folder;
    g_folderSet = true;
}

u32 Platform_Redbook_Last_Track() {
    std::lock_guard<std::mutex> g(Sound_Lock());
    return g_lastTrack;
}

HREDBOOK AIL_redbook_open_drive(i32 letter) {
    std::lock_guard<std::mutex> g(Sound_Lock());
    if (letter != g_letter && letter != g_letter - 'a' + 'A') return nullptr;
    const std::string folder = Disc_Folder();
    if (!Disc_Present(folder)) return nullptr;
    // The voice must stop first, since the reset drops the bytes it reads. Every open shares this
    // one drive, so an earlier handle is reset too, with its volume back at 127.
    Stop_Voice_Locked(&g_drive);
    g_drive = RedbookDrive{};
    g_drive.letter = letter;
    g_drive.folder = folder;
    g_lastTrack = 0;
    return &g_drive;
}

void AIL_redbook_close(HREDBOOK drive) {
    if (!drive) return;
    std::lock_guard<std::mutex> g(Sound_Lock());
    Stop_Voice_Locked(drive);
}

u32 AIL_redbook_status(HREDBOOK drive) {
    if (!drive) return REDBOOK_ERROR;
    std::lock_guard<std::mutex> g(Sound_Lock());
    // A missing folder is an error even while a track is still sounding.
    if (!Disc_Present(drive->folder)) return REDBOOK_ERROR;
    if (drive->voice && Sound_Status_Locked(drive->voice) == SMP_PLAYING) return REDBOOK_PLAYING;
    return REDBOOK_STOPPED;
}

u32 AIL_redbook_tracks(HREDBOOK drive) {
    if (!drive) return 0;
    // The highest number found, not a count: files for tracks 2 and 5 alone give 5.
    u32 count = 1;
    for (u32 t = 2; t <= MAX_TRACKS; ++t)
        if (!Track_File(drive->folder, t).empty()) count = t;
    return count;
}

void AIL_redbook_track_info(HREDBOOK drive, u32 track, u32* startMs, u32* endMs) {
    const u32 start = track * TRACK_SPAN_MS;
    if (startMs) *startMs = start;
    if (endMs) *endMs = start + TRACK_SPAN_MS - 1;
}

u32 AIL_redbook_play(HREDBOOK drive, u32 startMs, u32 endMs) {
    if (!drive) return 0;
    const u32 track = startMs / TRACK_SPAN_MS;
    const std::string path = Track_File(drive->folder, track);
    std::vector<u8> bytes;
    // Read and decoded before the lock is taken, so that slow file work does not hold it.
    if (!path.empty()) Load_Track(path, &bytes);
    std::lock_guard<std::mutex> g(Sound_Lock());
    // Stopped before the swap below, because the old voice still reads the old bytes. The earlier
    // track is therefore gone even when the new one can't be played.
    Stop_Voice_Locked(drive);
    drive->lastTrack = track;
    g_lastTrack = track;
    drive->file.swap(bytes);
    if (drive->file.empty()) return 0;
    SampleVoice* v = Sound_Allocate_Voice_Locked(false);
    if (!v) return 0;
    if (!Sound_Attach_File_Locked(v, drive->file.data(), static_cast<u32>(drive->file.size()))) {
        v->allocated = false;
        v->status = SMP_FREE;
        return 0;
    }
    v->volume = drive->volume;
    drive->voice = v;
    Sound_Start_Locked(v);
    return 1;
}

u32 AIL_redbook_stop(HREDBOOK drive) {
    if (!drive) return 0;
    std::lock_guard<std::mutex> g(Sound_Lock());
    Stop_Voice_Locked(drive);
    return 1;
}

i32 AIL_redbook_volume(HREDBOOK drive) {
    return drive ? drive->volume : 0;
}

i32 AIL_redbook_set_volume(HREDBOOK drive, i32 volume) {
    if (!drive) return 0;
    std::lock_guard<std::mutex> g(Sound_Lock());
    drive->volume = volume < 0 ? 0 : (volume > 127 ? 127 : volume);
    if (drive->voice) drive->voice->volume = drive->volume;
    return drive->volume;
}

// The pointer holds only until the drive is opened again, which replaces the folder.
const char* AIL_redbook_root(HREDBOOK drive) {
    return drive ? drive->folder.c_str() : "";
}
