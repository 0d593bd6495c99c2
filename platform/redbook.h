// CD audio ("redbook") over disc folders: a drive letter answers with a
// folder that holds the disc's audio tracks as files Track02.ogg,
// Track03.flac, ... (WAV, Ogg Vorbis, FLAC or MP3; all but WAV decoded
// through FFmpeg; track 1 of a game disc is its data track and has no
// file). Tracks play through the mixer while the output is open.
#pragma once

#include <string>

#include "platform/types.h"

struct RedbookDrive;
using HREDBOOK = RedbookDrive*;

constexpr u32 REDBOOK_ERROR = 0;
constexpr u32 REDBOOK_PLAYING = 1;
constexpr u32 REDBOOK_STOPPED = 2;

// Null when the letter has no disc folder.
HREDBOOK AIL_redbook_open_drive(i32 letter);
void AIL_redbook_close(HREDBOOK drive);
u32 AIL_redbook_status(HREDBOOK drive);
// The highest track number with a file (at least 1: the data track).
u32 AIL_redbook_tracks(HREDBOOK drive);
// The track's range in milliseconds of the disc.
void AIL_redbook_track_info(HREDBOOK drive, u32 track, u32* startMs, u32* endMs);
u32 AIL_redbook_play(HREDBOOK drive, u32 startMs, u32 endMs);
u32 AIL_redbook_stop(HREDBOOK drive);
i32 AIL_redbook_volume(HREDBOOK drive);
i32 AIL_redbook_set_volume(HREDBOOK drive, i32 volume);
// The folder of the disc, as the file layer names it.
const char* AIL_redbook_root(HREDBOOK drive);

// The disc folders: one letter answers with the folder (the default is
// drive d with the folder "CD" of the current folder; TORV_CD_FOLDER names
// another); an empty folder takes the disc out.
void Platform_Redbook_Set_Disc(i32 letter, const std::string& folder);
// The track last played (0 none), for tests.
u32 Platform_Redbook_Last_Track();
