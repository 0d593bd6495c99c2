// The movie library: opens a movie file by its content (whatever FFmpeg's
// libavformat reads), decodes its frames one at a time, copies a frame into
// a 16-bit buffer as 5-6-5 or 5-5-5 pixels, paces the frames on the
// platform clock (which tests drive) and plays the movie's sound through a
// stream of the sound library's digital driver that start-up handed over.
// Without FFmpeg no movie opens.
#pragma once

#include "platform/sound.h"
#include "platform/types.h"

struct BinkDecoder;

// An open movie. Frames are numbered from 1; FrameNum is the frame the next
// BinkDoFrame decodes.
struct BINK {
    u32 Width;
    u32 Height;
    u32 Frames;
    u32 FrameNum;
    u32 FrameRate;  // frames per FrameRateDiv seconds
    u32 FrameRateDiv;
    i32 Volume;  // 0..32768, full at 32768
    BinkDecoder* decoder;
};
using HBINK = BINK*;

// Surface types of BinkCopyToBuffer.
constexpr u32 BINKSURFACE555 = 3;
constexpr u32 BINKSURFACE565 = 4;

constexpr i32 BINK_VOLUME_FULL = 32768;
// A movie wider or higher than this is not opened.
constexpr u32 BINK_MAX_SIDE = 4096;

// The sound system a movie plays through: a function that opens it over
// the given driver.
using BinkSoundOpen = i32 (*)(HDIGDRIVER driver);
// The sound library's opener (BinkSetSoundSystem's usual first argument).
i32 BinkOpenMiles(HDIGDRIVER driver);
// Movies opened from now on play their sound through the driver; 1 when it
// was taken (a null driver or opener leaves movies silent).
i32 BinkSetSoundSystem(BinkSoundOpen open, HDIGDRIVER driver);

// The movie in the file, with its first frame read; null when the file is
// missing, not a movie this library reads, has no frame that decodes, or is
// 0 or more than BINK_MAX_SIDE pixels wide or high.
HBINK BinkOpen(const char* name, u32 flags);
void BinkClose(HBINK bink);
// Decodes frame FrameNum; 0 when it was decoded, else 1 (the file ends or
// is damaged there).
i32 BinkDoFrame(HBINK bink);
// Copies the decoded frame into dest: Height rows of Width pixels, pitch
// bytes apart, in the surface type's layout. 0 when copied.
i32 BinkCopyToBuffer(HBINK bink, void* dest, i32 pitch, u32 height, u32 x, u32 y, u32 flags);
// Moves on to the next frame.
void BinkNextFrame(HBINK bink);
// 1 while the current frame's time (on timeGetTime, counted from the first
// call) has not come, else 0.
i32 BinkWait(HBINK bink);
// 0..32768.
void BinkSetVolume(HBINK bink, i32 volume);

// Whether this program was built with the movie decoder.
bool Platform_Has_Movie_Decoder();
