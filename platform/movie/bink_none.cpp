// Without FFmpeg no movie opens: every movie is missing.
#ifndef TORV_HAVE_MOVIE
#include "platform/bink.h"

i32 BinkOpenMiles(HDIGDRIVER driver) {
    return driver ? 1 : 0;
}
i32 BinkSetSoundSystem(BinkSoundOpen, HDIGDRIVER) {
    return 0;
}
bool Platform_Has_Movie_Decoder() {
    return false;
}
// No handle is ever given out, so the calls below answer as the FFmpeg library does for a null
// handle: no picture, nothing copied and no wait.
HBINK BinkOpen(const char*, u32) {
    return nullptr;
}
void BinkClose(HBINK) {}
i32 BinkDoFrame(HBINK) {
    return 1;
}
i32 BinkCopyToBuffer(HBINK, void*, i32, u32, u32, u32, u32) {
    return 1;
}
void BinkNextFrame(HBINK) {}
i32 BinkWait(HBINK) {
    return 0;
}
void BinkSetVolume(HBINK, i32) {}
#endif
