// SDL's audio device as the output: the mixer runs in SDL's callback.
#include <SDL.h>

#include "platform/sound_internal.h"

namespace {

SDL_AudioDeviceID g_device = 0;

void Fill(void*, Uint8* stream, int len) {
    std::lock_guard<std::mutex> g(Sound_Lock());
    Sound_Mix_Locked(reinterpret_cast<i16*>(stream), static_cast<u32>(len) / 4);
}

}  // namespace

bool Sdl2_Audio_Open() {
    if (g_device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = SOUND_OUTPUT_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Fill;
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!g_device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}

void Sdl2_Audio_Close() {
    if (!g_device) return;
    SDL_CloseAudioDevice(g_device);
    g_device = 0;
    // The audio system stays up (SDL_Quit ends it with the window's): ended
    // on its own, it drops the bus connection it made.
}
