/*
 * Drives briefing speech from sample id to null output: the archive is chosen by code page, the
 * entry is loaded as a sample, played in 2D and dropped by the stop call. Archives are built with
 * speeches of differing lengths, so the byte size in a start event tells which entry was really
 * played. Damaged, missing and oversized entries must end in silence. The code page and the sound
 * settings are global, and a play that succeeded is stopped with the same id.
 */
#include "audio/speech/briefing_speech.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

#include "core/defs/le_bytes.h"
#include "engine/text/font.h"
#include "tests/audio/sound_fixture.h"
#include "tools/demo/demo_sounds.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#include <sanitizer/allocator_interface.h>
#define TORV_ALLOCATION_HOOKS 1
#endif
#endif

namespace {

// The largest allocation the sanitizer's allocator served since it was
// cleared: what a load asked for, whether or not it kept it.
std::atomic<std::size_t> Largest_Allocation{0};

// The hooks are installed once for the process, through the function's static, while the maximum
// is cleared at each call. False means no sanitizer allocator is there to ask, and the caller must
// then leave out its size check.
bool Watch_Allocations() {
#ifdef TORV_ALLOCATION_HOOKS
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(
            [](const volatile void*, std::size_t n) {
                std::size_t seen = Largest_Allocation.load();
                // A failed exchange loads the current maximum into seen, so the loop ends as soon
                // as another thread has stored a larger one.
                while (n > seen && !Largest_Allocation.compare_exchange_weak(seen, n)) {
                }
            },
            [](const volatile void*) {}) != 0;
    Largest_Allocation = 0;
    return installed;
#else
    return false;
#endif
}

// A speech recognisable by its length in frames.
std::string Speech_Wav(std::uint32_t frames) {
    return Wav_Pcm16(Synth_Tone(22050, frames, 300, 8000), 1, 22050).str();
}

std::vector<u32> Started_Sizes() {
    std::vector<u32> sizes;
    for (const auto& e : Starts_Of(Null_Sound_Events())) sizes.push_back(e.fileBytes);
    return sizes;
}

}  // namespace

class BriefingSpeech : public SoundInstallTest {
  protected:
    void SetUp() override {
        SoundInstallTest::SetUp();
        std::filesystem::create_directories(dir.file("SOUND"));
        // Id 8023 is in both archives at different lengths, 1000 and 2000 frames, while 8045 is
        // only in this one; 8011 holds text that cannot be decoded.
        dir.write("SOUND/BRIEF.SPK", SpkWriter()
                                         .add(8023, Speech_Wav(1000))
                                         .add(8045, Speech_Wav(3000))
                                         .add(8011, "not a sound")
                                         .build()
                                         .str());
        dir.write("SOUND/BRIEF2.SPK", SpkWriter().add(8023, Speech_Wav(2000)).build().str());
        codePage = Get_Code_Page();
    }
    void TearDown() override {
        Set_Code_Page(codePage);
        SoundInstallTest::TearDown();
    }
    static u32 Size_Of(std::uint32_t frames) { return static_cast<u32>(Speech_Wav(frames).size()); }
    i32 codePage = 0;
};

TEST_F(BriefingSpeech, SampleIdsOfPages) {
    EXPECT_EQ(BriefingSampleId(2, 3), 8023);
    EXPECT_EQ(ObjectivesPage2SampleId(4), 8045);
}

TEST_F(BriefingSpeech, TheKoreanEditionSpeaksFromItsOwnArchive) {
    const struct {
        i32 codePage;
        i32 id;
        u32 frames;
    } cases[] = {{949, 8023, 2000}, {1252, 8023, 1000}, {949, 8045, 3000}, {1252, 8045, 3000}};
    // Page 949 finds 8023 in BRIEF2.SPK at 2000 frames, but takes 8045 from BRIEF.SPK, which alone
    // holds it.
    for (const auto& c : cases) {
        Set_Code_Page(c.codePage);
        Null_Sound_Clear_Events();
        ASSERT_EQ(PlayBriefingSpeech(c.id), 1);
        EXPECT_EQ(Started_Sizes(), std::vector<u32>{Size_Of(c.frames)})
            << c.codePage << " " << c.id;
        StopBriefingSpeech(c.id);
        EXPECT_EQ(Sample_Manager->GetSample(c.id), nullptr);
    }
}

TEST_F(BriefingSpeech, ADamagedKoreanArchiveFallsBackToTheOther) {
    // The length is given because the text holds NUL bytes, at the first of which a plain C string
    // would end.
    dir.write("SOUND/BRIEF2.SPK", std::string("\x01\0\0\0\0\0\0\0\x77\x1f\0", 11));
    Set_Code_Page(949);
    ASSERT_EQ(PlayBriefingSpeech(8023), 1);
    EXPECT_EQ(Started_Sizes(), std::vector<u32>{Size_Of(1000)});
    StopBriefingSpeech(8023);
}

TEST_F(BriefingSpeech, SpeechPlaysIn2DAndTheStopRestoresTheProvider) {
    Platform_Sound_Set_Providers(
        {"Fast 2D", "Dolby Surround", "RSX 3D Audio", "DirectSound3D software emulation"});
    ASSERT_EQ(SetSoundProvider(4), 1);
    ASSERT_EQ(Effects_On, 1);
    ASSERT_EQ(Sound_Output_Mode, OUTPUT_MODE_3D);
    ASSERT_EQ(PlayBriefingSpeech(8045), 1);
    EXPECT_EQ(Sound_Output_Mode, OUTPUT_MODE_2D);
    // The speech forces 2D output and keeps choice 4 aside for the stop to bring back; 0
    // afterwards means nothing is remembered.
    EXPECT_EQ(Speech_Remembered_Choice, 4);
    const auto starts = Starts_Of(Null_Sound_Events());
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_FALSE(starts[0].positional);
    StopBriefingSpeech(8045);
    EXPECT_EQ(Sound_Output_Choice, 4);
    EXPECT_EQ(Sound_Output_Mode, OUTPUT_MODE_3D);
    EXPECT_EQ(Speech_Remembered_Choice, 0);
}

TEST_F(BriefingSpeech, MissingOrDamagedSpeechIsSilent) {
    for (i32 id : {8099, 8011}) {
        Null_Sound_Clear_Events();
        // An absent or undecodable entry still returns 1; 0 is left for a missing archive or
        // effects switched off.
        EXPECT_EQ(PlayBriefingSpeech(id), 1) << id;
        EXPECT_TRUE(Starts_Of(Null_Sound_Events()).empty()) << id;
        StopBriefingSpeech(id);
    }
    std::filesystem::remove(dir.file("SOUND/BRIEF.SPK"));
    EXPECT_EQ(PlayBriefingSpeech(8045), 0);
    Effects_On = 0;
    EXPECT_EQ(PlayBriefingSpeech(8045), 0);
    Effects_On = 1;
}

// The demo's archive speaks the first stage's briefing and its campaign's
// objectives page, each a speech of its own.
TEST_F(BriefingSpeech, TheDemoSpeaksTheFirstBriefingAndItsObjectives) {
    for (const auto& [name, bytes] : Demo_Sound_Files())
        if (name == "SOUND/BRIEF.SPK") dir.write(name, bytes);
    std::vector<u32> sizes;
    for (i32 id : {BriefingSampleId(0, 0), ObjectivesPage2SampleId(0)}) {
        Null_Sound_Clear_Events();
        ASSERT_EQ(PlayBriefingSpeech(id), 1) << id;
        const std::vector<u32> started = Started_Sizes();
        ASSERT_EQ(started.size(), 1u) << id;
        sizes.push_back(started[0]);
        StopBriefingSpeech(id);
    }
    // Equal sizes cannot tell the two speeches apart, so the ids are compared as well.
    EXPECT_EQ(sizes[0], sizes[1]) << "two speeches of the same length";
    EXPECT_EQ(BriefingSampleId(0, 0), DEMO_FIRST_BRIEFING_SPEECH);
    EXPECT_EQ(ObjectivesPage2SampleId(0), DEMO_FIRST_OBJECTIVES_SPEECH);
}

// An entry that claims more bytes than the archive holds after its start is
// a damaged one: silent, and nothing of its claimed size is allocated.
TEST_F(BriefingSpeech, AnEntryLongerThanItsArchiveIsSilentAndAllocatesNothingForIt) {
    constexpr u32 CLAIMED = 100000000;
    constexpr u32 FIRST_RECORD_SIZE = 14;  // past the two counts, the id and the offset
    std::string spk = SpkWriter().add(8023, Speech_Wav(1000)).build().str();
    Poke_I32(reinterpret_cast<u8*>(spk.data()) + FIRST_RECORD_SIZE, static_cast<i32>(CLAIMED));
    dir.write("SOUND/BRIEF.SPK", spk);
    // Page 949 would find a sound 8023 in BRIEF2.SPK and play it, hiding the damaged entry.
    Set_Code_Page(1252);
    // Watching starts after the archive is built, so that the maximum covers only the load.
    const bool watched = Watch_Allocations();
    Null_Sound_Clear_Events();
    ASSERT_EQ(PlayBriefingSpeech(8023), 1);
    EXPECT_TRUE(Starts_Of(Null_Sound_Events()).empty());
    EXPECT_EQ(Sample_Manager->GetSample(8023), nullptr);
    StopBriefingSpeech(8023);
    if (watched) EXPECT_LT(Largest_Allocation.load(), CLAIMED);
}
