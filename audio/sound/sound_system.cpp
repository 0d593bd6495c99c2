/*
 * Opens the sound output, loads the effect samples and turns play requests into calls on
 * Sample_Manager. Sound_Init brings up the output, then the effects, then the music, and
 * Sound_Shutdown takes them down in reverse. A stage that fails clears its own switch (Sound_On,
 * Effects_On or Music_On), and the shutdown reads these to know what there is to undo. A play call
 * passes Refusal, and with a position also Sound_Placement, before it reaches the manager.
 * SetSoundProvider rebuilds only the effects under another output choice.
 */
#include "audio/sound/sound_system.h"

#include <cstring>

#include "audio/music/music.h"
#include "audio/sound/sample_manager.h"
#include "audio/sound/sound_errors.h"
#include "audio/sound/sound_globals.h"
#include "audio/sound/sound_hooks.h"
#include "audio/sound/sound_table.h"
#include "core/defs/object_def.h"
#include "core/object/k2object.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_hooks.h"
#include "core/tables/game_tables.h"
#include "engine/files/pack.h"
#include "platform/sysmem.h"

SoundHooks Sound_Hooks;

namespace {

constexpr u64 PROVIDER_MEMORY_MIN = 127999999;
constexpr i32 PROGRESS_STARTED = 20;
constexpr i32 PROGRESS_OUTPUT = 30;
constexpr i32 EFFECTS_START_VOLUME = 80;
constexpr i32 HIT_NONE = 9999;
constexpr i32 HIT_MATERIAL_COUNT = 4;
constexpr i32 HIT_KIND_COUNT = 6;
// The heard area around the view centre, in pixels.
constexpr i32 HEARD_SIDE = 576;
constexpr i32 HEARD_BELOW = 400;
constexpr i32 HEARD_ABOVE = 500;
constexpr i32 PREF_15 = 15;
constexpr i32 PREF_33 = 33;

// Takes the providers the library offers; fatal when none has a known name.
void Enumerate_Providers() {
    for (HPROVIDER& p : Provider_Table) p = -1;
    std::memset(Provider_Names, 0, sizeof Provider_Names);
    HPROENUM next = HPROENUM_FIRST;
    HPROVIDER provider = 0;
    const char* name = nullptr;
    // place counts every provider reported, matched or not, so Provider_Names follows the
    // library's order while Provider_Table follows PROVIDER_NAMES. EAX reported first fills name 0
    // but table slot 5.
    i32 place = 0, matched = 0;
    while (AIL_enumerate_3D_providers(&next, &provider, &name)) {
        for (i32 k = 0; k < PROVIDER_SLOTS; ++k) {
            if (!name || !std::strstr(name, PROVIDER_NAMES[k])) continue;
            Provider_Table[k] = provider;
            // An eighth provider and later ones have no place to show.
            if (place < PROVIDER_SLOTS) {
                // strncpy adds no terminator to a longer name, hence the next line. Six characters
                // remain: "DirectSound3D software" is kept as "Direct".
                std::strncpy(Provider_Names[place], PROVIDER_NAMES[k], PROVIDER_NAME_BYTES - 1);
                Provider_Names[place][PROVIDER_NAME_BYTES - 1] = '\0';
            }
            ++matched;
            break;
        }
        ++place;
    }
    if (matched == 0) System_Error(SOUND_ERR_NO_PROVIDER);
    if (Provider_Count != -1)
        Provider_Count = matched;
    else
        std::memset(Provider_Names, 0, sizeof Provider_Names);
}

i32 Open_Output() {
    AIL_set_preference(PREF_15, 0);
    AIL_set_preference(PREF_33, 1);
    // The byte rate 88200 is 22050 samples of 4 bytes (two channels of 16 bits), so it has to
    // change together with SOUND_OUTPUT_RATE.
    PCMWAVEFORMAT format{WAVE_FORMAT_PCM, 2, SOUND_OUTPUT_RATE, 88200, 4, 16};
    if (AIL_waveOutOpen(&Digital_Driver, nullptr, 0, &format) != 0) {
        Digital_Driver = nullptr;
        return 0;
    }
    if (Sound_Output_Mode == OUTPUT_MODE_3D) {
        Enumerate_Providers();
        Open_Provider = Provider_Table[Provider_Index];
        if (AIL_open_3D_provider(Open_Provider) != M3D_NOERR) {
            AIL_close_3D_provider(Open_Provider);
            System_Error(SOUND_ERR_PROVIDER_OPEN);
        }
        // -1 stands for no answer: the flag is set only if the query replaced it.
        i32 eax = -1;
        AIL_3D_provider_attribute(Open_Provider, "EAX environment selection", &eax);
        Eax_Flag = eax != -1;
    }
    return 1;
}

void Close_Output() {
    if (Open_Provider) AIL_close_3D_provider(Open_Provider);
    Open_Provider = 0;
    AIL_waveOutClose(Digital_Driver);
    Digital_Driver = nullptr;
}

i32 Select_Output() {
    AIL_startup();
    // OUTPUT_CHOICE_OFF is fatal here too, so SetSoundProvider returns before it gets this far.
    if (Sound_Output_Choice < 0 || Sound_Output_Choice > PROVIDER_SLOTS)
        System_Error(SOUND_ERR_OUTPUT_CHOICE);
    if (Sound_Output_Choice == OUTPUT_CHOICE_2D) {
        Sound_Output_Mode = OUTPUT_MODE_2D;
        return 1;
    }
    Enumerate_Providers();
    // Choice n uses slot n - 1. An empty slot fails before the mode or the index is changed.
    if (Provider_Table[Sound_Output_Choice - 1] == -1) return 0;
    Sound_Output_Mode = OUTPUT_MODE_3D;
    Provider_Index = Sound_Output_Choice - 1;
    return 1;
}

// A table file read whole into locked memory, in the form the output mode
// plays; null when the file is not there or not a sound we can play.
SoundSample* Load_Sample(const char* name) {
    // The table's files live in the two packs: most rows name files an
    // installation does not have, and looking for each on disk as well
    // would make the start slow.
    const FileHandle f = Pack_Open_File(name, nullptr);
    if (f == -1) return nullptr;
    const i32 length = File_Length(f);
    void* data = length > 0 ? AIL_mem_alloc_lock(static_cast<u32>(length)) : nullptr;
    if (!data || !Read_File(f, data, static_cast<u32>(length))) {
        AIL_mem_free_lock(data);
        Close_File(f);
        return nullptr;
    }
    Close_File(f);
    AILSOUNDINFO info{};
    // A damaged file is skipped like a missing one.
    if (!AIL_WAV_info(data, static_cast<u32>(length), &info)) {
        AIL_mem_free_lock(data);
        return nullptr;
    }
    auto* s = new SoundSample;
    s->data = data;
    s->fileBytes = static_cast<u32>(length);
    s->length = static_cast<i32>(info.data_len);
    // 3D samples are played as PCM, so ADPCM files are unpacked first; the 2D output takes them as
    // they are.
    if (Sound_Output_Mode == OUTPUT_MODE_3D && info.format == WAVE_FORMAT_IMA_ADPCM) {
        void* pcm = nullptr;
        u32 bytes = 0;
        if (!AIL_decompress_ADPCM(&info, &pcm, &bytes)) System_Error(SOUND_ERR_SAMPLE_FORMAT);
        // info points into the file's bytes, so these are freed only after the decoding.
        AIL_mem_free_lock(data);
        s->data = pcm;
        s->fileBytes = bytes;
        // The length in info still counts the compressed data, so it is read again from the
        // decoded sound.
        AIL_WAV_info(pcm, bytes, &info);
        s->length = static_cast<i32>(info.data_len);
    }
    return s;
}

// The play calls' common refusals: 1 effects switched off, 0 no sound, -1 go on.
i32 Refusal(i32 id) {
    if (!Sound_Effects_Switch) return 1;
    // Id 0 is what GetHitSound and the voice pickers return for no sound, so their results can be
    // passed on unchecked.
    if (!Sound_On || id == 0 || !Sample_Manager) return 0;
    return -1;
}

}  // namespace

i32 LoadSoundList() {
    if (!Sample_Manager) return 0;
    if (!Open_Pack("Sound2") || !Open_Pack("Sound")) System_Error(SOUND_ERR_PACKS);
    for (const SoundRow& row : Sound_Table()) {
        // SetSample is fatal on a filled slot, and the table lists id 6 three times, so each row
        // empties its slot first.
        Sample_Manager->FreeSample(row.id);
        if (SoundSample* s = Load_Sample(row.name)) Sample_Manager->SetSample(row.id, s);
    }
    Close_Pack("Sound");
    Close_Pack("Sound2");
    return 1;
}

i32 SoundFX_Init() {
    Effects_Volume = EFFECTS_START_VOLUME;
    // The output mode must be settled before the list loads, because Load_Sample prepares the
    // samples for that mode.
    if (!Select_Output()) return 0;
    Sample_Manager = new SampleManager;
    Sample_Manager->Init(SOUND_SLOTS, SOUND_CHANNELS);
    LoadSoundList();
    return 1;
}

i32 SoundFX_Shutdown() {
    if (!Sample_Manager) return 1;
    Sample_Manager->Free();
    delete Sample_Manager;
    Sample_Manager = nullptr;
    return 1;
}

i32 Sound_Init() {
    Music_Volume = 126;
    Sound_On = Effects_On = Music_On = 1;
    Sound_Output_Choice = OUTPUT_CHOICE_2D;
    if (Provider_Count == -1) {
        MEMORYSTATUS m{};
        GlobalMemoryStatus(&m);
        // Leaving -1 is what makes Enumerate_Providers keep the names and the count; with less
        // memory it wipes the names.
        if (m.dwTotalPhys > PROVIDER_MEMORY_MIN) Provider_Count = 0;
    }
    AIL_startup();
    Run_Hook(Shell_Hooks.Draw_Progress, PROGRESS_STARTED);
    if (!Open_Output()) Sound_On = 0;
    Run_Hook(Shell_Hooks.Draw_Progress, PROGRESS_OUTPUT);
    // Without an output the other two switches keep their 1, so they mean something only together
    // with Sound_On. The result is 1 in either case.
    if (!Sound_On) return 1;
    if (!SoundFX_Init()) Effects_On = 0;
    if (!Music_Init()) Music_On = 0;
    return 1;
}

i32 Sound_Shutdown() {
    if (Sound_On) {
        // Music and effects go first, since Close_Output closes the driver and the provider that
        // their handles came from.
        if (Music_On && !Music_Shutdown()) System_Error(SOUND_ERR_MUSIC_SHUTDOWN);
        if (Effects_On && !SoundFX_Shutdown()) System_Error(SOUND_ERR_EFFECTS_SHUTDOWN);
        Close_Output();
    }
    AIL_shutdown();
    Sound_On = Effects_On = Music_On = 0;
    return 1;
}

i32 Sound_Placement(u32 position, i32* dx, i32* dy) {
    if (!Effects_On || !Sample_Manager) return 0;
    if (Sound_Hooks.pointOnMap && !Sound_Hooks.pointOnMap(position)) return 0;
    if (Sound_Hooks.pointSeen && !Sound_Hooks.pointSeen(position)) return 0;
    // With the centre at cell (10, 10), pixel (640, 640), the point (1000, 500) gives dx = 360 and
    // dy = 140 and is heard. At y = 1100 dy is -460, below the limit of -400, so it is not.
    i32 cx = 0, cy = 0;
    if (Sound_Hooks.viewCentreCell) Sound_Hooks.viewCentreCell(&cx, &cy);
    *dx = Packed_X(position) - 64 * cx;
    *dy = 64 * cy - Packed_Y(position);
    return (*dx >= -HEARD_SIDE && *dx <= HEARD_SIDE && *dy >= -HEARD_BELOW && *dy <= HEARD_ABOVE)
               ? 1
               : 0;
}

i32 PlaySound(i32 id) {
    const i32 r = Refusal(id);
    if (r >= 0) return r;
    return Sample_Manager->PlayPlain(id);
}

i32 PlaySoundAt(i32 id, u32 position, i16 height) {
    const i32 r = Refusal(id);
    if (r >= 0) return r;
    i32 dx = 0, dy = 0;
    if (!Sound_Placement(position, &dx, &dy)) return 0;
    return Sample_Manager->PlayAt(id, dx, height, dy);
}

i32 PlayUnitSound(i32 id, K2Object* object) {
    if (!object) return 0;
    i16 p[3];
    object->GetPosition(p);
    return PlaySoundAt(id, Pack_XY(p[0], p[1]), p[2]);
}

i32 SetSoundVolume(i32 v) {
    // Start reads the volume when a sound begins, so a change does not reach sounds already
    // playing.
    Effects_Volume = v <= 0 ? 0 : (v < 127 ? v : 127);
    return 1;
}

i32 SetSoundProvider(i32 choice) {
    Sound_Output_Choice = choice;
    if (choice == OUTPUT_CHOICE_OFF || !Sound_On) return 1;
    // The samples are in the form of the old mode and the channels must be stopped under it, so
    // the whole manager is rebuilt. This also sets the volume back to EFFECTS_START_VOLUME.
    if (Effects_On) SoundFX_Shutdown();
    Effects_On = SoundFX_Init();
    return 1;
}

HDIGDRIVER Sound_GetDigitalDriver() {
    return Digital_Driver;
}

i32 GetHitSound(i32 material, i32 hitKind) {
    if (material == HIT_NONE) return 0;
    // Status effects carry their sound id as the hit kind, so they are passed through before the
    // range check would turn them away.
    if (hitKind >= SOUND_STATUS_FIRST && hitKind <= SOUND_STATUS_LAST) return hitKind;
    if (hitKind == HIT_NONE) return 0;
    // The two come from the definitions: a value the table has no sound for
    // is heard as nothing, not as the end of the game.
    if (material < 0 || material >= HIT_MATERIAL_COUNT || hitKind < 0 || hitKind >= HIT_KIND_COUNT) return 0;
    // Material 2 with hit kind 3 gives 701 + 2 + 30 = 733, the table's row iSt_El00.
    return SOUND_HIT_FIRST + material + 10 * hitKind;
}

namespace {
i32 Produce_Sound(K2Object* object, i32 first) {
    if (!object) return 0;
    ObjectDef* def = object->GetDefinition();
    if (!def) return 0;
    const i32 group = GetTribeById(def->GetID());
    // Each event has three consecutive ids: group 2 gives 411 at the start and 414 when done;
    // other groups give 0.
    return group >= 1 && group <= 3 ? first + group - 1 : 0;
}
}  // namespace

i32 GetProduceStartSound(K2Object* object) {
    return Produce_Sound(object, 410);
}

i32 GetProduceDoneSound(K2Object* object) {
    return Produce_Sound(object, 413);
}
