/*
 * Plays a briefing speech from its archive through the effects manager, as a plain sound in the
 * slot of its own id. Speech is played on the 2D output or the first provider; another choice is
 * swapped for 2D and remembered until StopBriefingSpeech restores it.
 */
#include "audio/speech/briefing_speech.h"

#include "audio/sound/sound_errors.h"
#include "audio/sound/sound_globals.h"
#include "audio/sound/sound_system.h"
#include "core/shell/fatal_error.h"
#include "engine/text/font.h"

i32 Speech_Remembered_Choice = 0;

namespace {

constexpr const char SPEECH_DIRECTORY[] = ".\\SOUND";
constexpr const char SPEECH_ARCHIVE[] = "BRIEF";
constexpr const char SPEECH_ARCHIVE_949[] = "BRIEF2";
constexpr i32 CODE_PAGE_KOREAN = 949;
// The first provider slot plays speech as it is.
constexpr i32 OUTPUT_CHOICE_FIRST_PROVIDER = 1;

// The speeches that the Korean edition recorded again.
bool Has_Korean_Speech(i32 id) {
    return id == 8020 || id == 8023 || id == 8025;
}

}  // namespace

SoundSample* LoadArchiveSample(SoundArchive* archive, i32 id) {
    // GetOffset is relied on to leave the file at the entry's start, where both the size check and
    // the read begin.
    if (!archive || !archive->GetOffset(id, 0)) return nullptr;
    const i32 size = archive->GetSize(id);
    // A damaged archive entry is a silent speech, not the end of the game:
    // a size the archive's bytes after the entry's start cannot hold is
    // refused before anything is allocated for it.
    const i32 left = File_Length(archive->File()) - Tell_File(archive->File());
    if (size <= 0 || size > left) return nullptr;
    void* data = AIL_mem_alloc_lock(static_cast<u32>(size));
    if (!data) System_Error(SOUND_ERR_SPEECH);
    if (!Read_File(archive->File(), data, static_cast<u32>(size))) {
        AIL_mem_free_lock(data);
        return nullptr;
    }
    AILSOUNDINFO info{};
    if (!AIL_WAV_info(data, static_cast<u32>(size), &info)) {
        AIL_mem_free_lock(data);
        return nullptr;
    }
    auto* s = new SoundSample;
    s->data = data;
    s->fileBytes = static_cast<u32>(size);
    s->length = size;
    return s;
}

i32 LoadBriefingSample(SoundArchive* archive, i32 id) {
    if (!Sample_Manager || !archive || id < 0 || id >= SOUND_SLOTS) System_Error(SOUND_ERR_SPEECH);
    // A sample already in the slot is kept, since SetSample is fatal on a filled one. An entry
    // that cannot be loaded also returns 1 and leaves the slot empty.
    if (Sample_Manager->GetSample(id)) return 1;
    if (SoundSample* s = LoadArchiveSample(archive, id)) Sample_Manager->SetSample(id, s);
    return 1;
}

i32 PlayBriefingSpeech(i32 id) {
    // Cleared before any refusal, so that a later stop cannot restore a choice from an earlier
    // speech.
    Speech_Remembered_Choice = 0;
    if (!Sound_On || !Effects_On) return 0;
    if (Sound_Output_Choice != OUTPUT_CHOICE_2D &&
        Sound_Output_Choice != OUTPUT_CHOICE_FIRST_PROVIDER) {
        Speech_Remembered_Choice = Sound_Output_Choice;
        // This has to come before the speech is loaded: it rebuilds the manager and would drop the
        // sample.
        SetSoundProvider(OUTPUT_CHOICE_2D);
        if (!Effects_On) return 0;
    }
    SoundArchive archive;
    bool open = false;
    if (Get_Code_Page() == CODE_PAGE_KOREAN && Has_Korean_Speech(id))
        open = archive.Open(SPEECH_DIRECTORY, SPEECH_ARCHIVE_949) != 0;
    if (!open) open = archive.Open(SPEECH_DIRECTORY, SPEECH_ARCHIVE) != 0;
    if (!open) return 0;
    LoadBriefingSample(&archive, id);
    PlaySound(id);
    archive.Release();
    return 1;
}

void StopBriefingSpeech(i32 id) {
    if (!Sound_On || !Effects_On || !Sample_Manager) return;
    // This ends the other effects as well, and must come first because FreeSample releases the
    // memory being played.
    Sample_Manager->StopAll();
    Sample_Manager->FreeSample(id);
    if (Speech_Remembered_Choice) {
        SetSoundProvider(Speech_Remembered_Choice);
        if (!Effects_On) Sound_Output_Choice = OUTPUT_CHOICE_2D;
    }
    Speech_Remembered_Choice = 0;
}
