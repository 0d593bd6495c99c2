// Briefing speech: each briefing and objectives page's spoken text, a WAV
// entry of the speech archives "BRIEF" and "BRIEF2", loaded into the
// effects' sample manager and played as a plain sound.
#pragma once

#include "audio/archive/sound_archive.h"
#include "audio/sound/sample_manager.h"

inline i32 BriefingSampleId(i32 campaign, i32 mission) {
    return 8000 + 10 * campaign + mission;
}
inline i32 ObjectivesPage2SampleId(i32 campaign) {
    return 8005 + 10 * campaign;
}

// 1 when the speech started (also when its archive has no entry: then it
// is silent), else 0.
i32 PlayBriefingSpeech(i32 id);
void StopBriefingSpeech(i32 id);
i32 LoadBriefingSample(SoundArchive* archive, i32 id);
// The entry's bytes as a sample, or null without an archive or an entry.
SoundSample* LoadArchiveSample(SoundArchive* archive, i32 id);

// The output choice a speech switched away from (0 none).
extern i32 Speech_Remembered_Choice;
