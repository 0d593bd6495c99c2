// A display-driver table that records what the engine sets and draws, in
// order, for tests of texture handling and model drawing. Driver textures are
// plain records sized and filled by width and height.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/display_state.h"

struct RecordedTexture {
    int id;
    int width;
    int height;
    int format;
    std::uintptr_t address;
    std::vector<std::uint8_t> pixels;  // width x height x bytes per pixel
    int uploads = 0;
};

class RecordingDriver {
  public:
    // Binds the recorders as the driver of the given number with the manager
    // pair of that driver, the software manager over [low, high).
    explicit RecordingDriver(int driver, int low = 0, int high = 2 * 1024 * 1024);
    ~RecordingDriver();

    // Every call, one line each: "Set_Color 255 128 0", "Bind 3", ...
    std::vector<std::string> log;
    std::vector<RecordedTexture*> live;  // driver textures not yet freed
    int created = 0;
    int freed = 0;
    // While non-zero, this many Drv_Create_Texture calls fail.
    int failCreates = 0;
    int endSceneResult = 1;
    // IndexedVertices as each Drv_Draw_Mesh found it.
    std::vector<int> meshIndexing;

    // Lines of the log that start with the prefix.
    std::vector<std::string> Lines(const std::string& prefix) const;
    int Count(const std::string& prefix) const { return static_cast<int>(Lines(prefix).size()); }
    void Clear() { log.clear(); }
    // The id of a driver copy, -1 for none.
    static int Id(const void* copy);

    static RecordingDriver* active;

  private:
    DriverTable saved_;
    int savedType_;
    int savedHardware_;
};
