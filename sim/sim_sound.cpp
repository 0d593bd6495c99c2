#include "sim/sim_sound.h"

#include "audio/movie/play_movie.h"
#include "audio/sound/sound_globals.h"
#include "audio/sound/sound_system.h"
#include "engine/files/file_layer.h"

namespace {
bool g_started = false;
}  // namespace

bool Sim_Sound_Start() {
    // Without its packs the game's start would stop on a fatal report; a
    // battle runs without sound instead.
    if (!File_Exist("Sound", "PAK") || !File_Exist("Sound2", "PAK") ||
        !File_Exist(".\\Music\\Music", "SPK"))
        return false;
    Sound_Output_Mode = OUTPUT_MODE_3D;
    Sound_Init();
    Movie_Sound_Handover();
    g_started = true;
    return Sound_On != 0;
}

void Sim_Sound_Stop() {
    if (!g_started) return;
    Movie_Sound_Takeback();
    Sound_Shutdown();
    g_started = false;
}
