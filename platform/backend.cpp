/*
 * Chooses the process's one backend on first use and keeps it until the process ends. TORV_BACKEND
 * decides when it is set, otherwise the display variables do, and headless serves whenever sdl2 is
 * not wanted or cannot start.
 */
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/backend_headless.h"
#ifdef TORV_HAVE_SDL2
#include "platform/sdl2/backend_sdl2.h"
#endif

namespace {
PlatformBackend* Choose_Backend() {
    const char* forced = std::getenv("TORV_BACKEND");
    bool wantSdl = false;
    // An empty value counts as unset, so the display variables decide.
    if (forced && *forced) {
        if (std::strcmp(forced, "sdl2") == 0) {
            wantSdl = true;
        } else if (std::strcmp(forced, "headless") != 0) {
            // wantSdl stays false, so an unknown name gives headless even where a display exists.
            std::fprintf(stderr, "TORV_BACKEND=%s is not a backend; using headless\n", forced);
        }
    } else {
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        wantSdl = (x11 && *x11) || (wayland && *wayland);
    }
    if (wantSdl) {
#ifdef TORV_HAVE_SDL2
        if (PlatformBackend* sdl = Create_Sdl2_Backend()) return sdl;
        std::fprintf(stderr, "the sdl2 backend could not start; using headless\n");
#else
        if (forced) std::fprintf(stderr, "built without the sdl2 backend; using headless\n");
#endif
    }
    return Create_Headless_Backend();
}
}  // namespace

PlatformBackend& Platform_Backend() {
    static std::once_flag once;
    static PlatformBackend* backend = nullptr;
    // Threads that arrive together wait here for a single choice and then share its result.
    std::call_once(once, [] { backend = Choose_Backend(); });
    return *backend;
}

bool Platform_Has_Sdl2() {
#ifdef TORV_HAVE_SDL2
    return true;
#else
    return false;
#endif
}
