// Opens arbitrary bytes as the music archive and as a speech archive:
// reads every entry the index holds, plays each entry as a music track
// (header, stream, timer feeds, the turn to the next tracks) on the null
// device, and loads entries as speech samples.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "audio/archive/sound_archive.h"
#include "audio/music/music.h"
#include "audio/sound/sound_globals.h"
#include "audio/sound/sound_system.h"
#include "engine/memory/heap.h"
#include "platform/clock.h"
#include "platform/redbook.h"
#include "platform/sound.h"
#include "platform/sound_null.h"
#include "tests/fuzz/fuzz_work_dir.h"
#include "tools/formats/pak_writer.h"

namespace {

std::string g_dir;

// Runs once per process, from the static in the entry point, so the heap, folders and effect packs
// are shared by every input.
bool Setup() {
    g_dir = fuzz::Make_Work_Dir("spk");
    if (!Init_Mem(16 << 20, 16 << 20, 2000)) return false;
    std::filesystem::create_directories(g_dir + "/MUSIC");
    std::filesystem::create_directories(g_dir + "/SOUND");
    // Effect packs without table samples.
    PakWriter().add("NONE.TXT", "-").save(g_dir + "/SOUND.PAK");
    PakWriter().add("NONE.TXT", "-").save(g_dir + "/SOUND2.PAK");
    Platform_Clock_Drive(0);
    // Timers now run only when Play_Music fires them, so one input takes the same steps each time.
    Platform_Sound_Manual_Timers(true);
    Platform_Redbook_Set_Disc('d', "");
    // The comma makes the folder change first and then returns true. The relative archive paths
    // opened later depend on this folder.
    return std::filesystem::current_path(g_dir), true;
}

// Truncates, so a short input keeps no tail of a longer one before it.
void Write(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Play_Music(const std::uint8_t* data, std::size_t size) {
    Write(g_dir + "/MUSIC/MUSIC.SPK", data, size);
    // The sound system is started only for bytes that open as an archive; the probe is released
    // before that start.
    SoundArchive probe;
    if (!probe.Open(".\\Music", "Music")) return;
    probe.Release();
    Sound_Output_Mode = OUTPUT_MODE_3D;
    Sound_Init();
    if (!Sound_On || !Music_On) std::abort();
    const i32 tracks = Music_View().trackCount;
    // The bound includes the count itself: a trackCount of 2 tries 0, 1 and 2, while 10 stops
    // after 3.
    for (i32 t = 0; t < 4 && t <= tracks; ++t) {
        Music_SetMode(t % 2);
        if (Music_Play(t, t == 3 ? 40 : 0)) {
            for (int k = 0; k < 3; ++k) {
                Platform_Sound_Fire_Timers();
                Null_Sound_Mix(30000);
            }
        }
        Music_Stop();
    }
    Sound_Shutdown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    if (!ready) std::abort();
    Write(g_dir + "/SOUND/BRIEF.SPK", data, size);
    SoundArchive a;
    if (a.Open(".\\SOUND", "BRIEF")) {
        for (i32 id = 0; id < SOUND_ARCHIVE_SLOTS; ++id) {
            const i32 n = a.GetSize(id);
            // The size comes from the input, so it is capped before the buffer is allocated:
            // 1048576 bytes are still read, one more is skipped.
            if (n <= 0 || n > (1 << 20)) continue;
            if (!a.GetOffset(id, 0)) continue;
            std::string bytes(static_cast<std::size_t>(n), '\0');
            Read_File_Any(a.File(), bytes.data(), static_cast<u32>(n));
        }
        a.Release();
    }
    // Must hold on both paths, after Release and after a refused Open.
    if (a.IsOpen()) std::abort();
    Play_Music(data, size);
    return 0;
}
