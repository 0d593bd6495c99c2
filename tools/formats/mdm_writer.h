// Writes .MDM motions: a magic, the bone-set name, the frame count and the
// tracks, each a frame name and its keys; a key holds an optional rotation
// (nine floats) and an optional translation (three floats).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/formats/byte_writer.h"

using MdmRotation = std::array<float, 9>;
using MdmTranslation = std::array<float, 3>;

struct MdmKey {
    std::optional<MdmRotation> rotation;
    std::optional<MdmTranslation> translation;
};

class MdmWriter {
  public:
    explicit MdmWriter(const std::string& boneSet = "") : boneSet_(boneSet) {}

    // The 6 magic bytes are the text and zeros after it.
    MdmWriter& magic(const std::string& text) {
        magic_ = text;
        return *this;
    }
    MdmWriter& frame_count(std::uint32_t count) {
        frameCount_ = count;
        return *this;
    }
    // Starts a track for the named frame; keys go to the last track started.
    MdmWriter& track(const std::string& name);
    MdmWriter& key(const MdmKey& key);
    MdmWriter& key(const std::optional<MdmRotation>& rotation,
                   const std::optional<MdmTranslation>& translation) {
        return key(MdmKey{rotation, translation});
    }

    ByteWriter build() const;
    std::string str() const { return build().str(); }
    bool save(const std::string& path) const { return build().save(path); }

  private:
    struct Track {
        std::string name;
        std::vector<MdmKey> keys;
    };

    std::string magic_ = "MDM3D";
    std::string boneSet_;
    std::uint32_t frameCount_ = 0;
    std::vector<Track> tracks_;
};
