/*
 * Fills the ff:: function pointers from FFmpeg's shared libraries at run time. The list macro is
 * expanded here twice, first to define each pointer as null and then to look it up, so both steps
 * stay in line with one list. The pointers may be called only after Platform_Load_Ffmpeg has
 * returned true.
 */
#include "platform/ffmpeg/ffmpeg_api.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace ff {
#define TORV_FFMPEG_DEFINE(library, name) decltype(&::name) name = nullptr;
TORV_FFMPEG_FUNCTIONS(TORV_FFMPEG_DEFINE)
#undef TORV_FFMPEG_DEFINE
}  // namespace ff

namespace {

// The libraries of the major versions the headers describe: another major
// version may lay its structures out differently.
struct FfmpegLibraries {
    void* avutil = nullptr;
    void* avcodec = nullptr;
    void* avformat = nullptr;
    void* swresample = nullptr;
    void* swscale = nullptr;
};

void* Open_Library(const char* name, int major) {
    const std::string file = std::string("lib") + name + ".so." + std::to_string(major);
    return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

bool Load_Ffmpeg_Once() {
    FfmpegLibraries lib;
    lib.avutil = Open_Library("avutil", LIBAVUTIL_VERSION_MAJOR);
    lib.avcodec = Open_Library("avcodec", LIBAVCODEC_VERSION_MAJOR);
    lib.avformat = Open_Library("avformat", LIBAVFORMAT_VERSION_MAJOR);
    lib.swresample = Open_Library("swresample", LIBSWRESAMPLE_VERSION_MAJOR);
    lib.swscale = Open_Library("swscale", LIBSWSCALE_VERSION_MAJOR);
    bool all = true;
// The library argument becomes a member name, so FfmpegLibraries needs a field for every library
// in the list. The search goes on after a miss, so a false result can leave some pointers set.
#define TORV_FFMPEG_FIND(library, name)                                                         \
    ff::name =                                                                                  \
        lib.library ? reinterpret_cast<decltype(&::name)>(dlsym(lib.library, #name)) : nullptr; \
    all = all && ff::name;
    TORV_FFMPEG_FUNCTIONS(TORV_FFMPEG_FIND)
#undef TORV_FFMPEG_FIND
    return all;
}

}  // namespace

bool Platform_Load_Ffmpeg() {
    static std::once_flag once;
    static bool loaded = false;
    // Concurrent callers wait here until the first load ends; a failure is remembered and not
    // tried again.
    std::call_once(once, [] { loaded = Load_Ffmpeg_Once(); });
    return loaded;
}
