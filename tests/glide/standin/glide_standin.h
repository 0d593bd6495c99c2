// A Glide library for the tests: boards as configured, a log of every call,
// front and back buffers (and a depth buffer) behind the frame-buffer
// calls, clears and swaps, and a texture memory that downloads copy their
// texels into. Triangles are recorded, not drawn. Built as libglide2x.so;
// tests reach this state through the exported glide_standin().
#pragma once

#include <string>
#include <vector>

#include "platform/glide.h"

struct StandinTriangle {
    GrVertex v[3];
    bool antialiased;
    GrColor_t constant;  // the constant colour at the time
};

struct GlideStandin {
    // The boards the queries report.
    int boards = 1;
    GrSstType type = GR_SSTTYPE_VOODOO;
    int fbRam = 4;  // megabytes
    int textureBytes = 4 * 1024 * 1024;
    bool hardwareQueryFails = false;
    // Window opens still to fail, and whether an open at the window's own
    // size fails.
    int failOpens = 0;
    bool refuseWindowSize = false;

    // What the calls did.
    std::vector<std::string> log;
    std::vector<StandinTriangle> triangles;
    bool initialised = false;
    bool open = false;
    int width = 0;
    int height = 0;
    int colourBuffers = 0;
    int auxBuffers = 0;
    std::vector<FxU16> front;
    std::vector<FxU16> back;
    std::vector<FxU16> depth;
    std::vector<FxU8> textureMemory;
    GrBuffer_t renderBuffer = GR_BUFFER_BACKBUFFER;
    FxBool colourWrites = FXTRUE;
    GrColor_t constant = 0;
    FxU32 clip[4] = {0, 0, 0, 0};
    int locks = 0;

    // Back to the default configuration with nothing done.
    void Reset() { *this = GlideStandin{}; }
    // Lines of the log that start with the prefix.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
        return out;
    }
    std::vector<FxU16>& Buffer(GrBuffer_t buffer) {
        return buffer == GR_BUFFER_FRONTBUFFER ? front : back;
    }
};

extern "C" GlideStandin* glide_standin();
