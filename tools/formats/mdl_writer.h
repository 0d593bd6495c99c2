// Writes .MDL models: a magic, then the root frame record. A frame record is
// its name, rest matrix, vertices, face normals and materials, a child flag
// with the first child's record (which carries the child's following
// siblings), then a sibling flag with the next sibling's record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/byte_writer.h"

// The 13 floats of a vertex as stored: position, u, v, the view position,
// the screen position and the normal.
struct MdlVertex {
    float x = 0, y = 0, z = 0;
    float u = 0, v = 0;
    float viewX = 0, viewY = 0, viewZ = 0;
    float screenX = 0, screenY = 0;
    float nx = 0, ny = 0, nz = 0;
};

struct MdlFace {
    std::int32_t a = 0, b = 0, c = 0;
    std::int32_t normal = 0;
    float ua = 0, ub = 0, uc = 0;
    float va = 0, vb = 0, vc = 0;
};

struct MdlMaterial {
    float red = 255, green = 255, blue = 255;
    std::string texture;  // the sprite-set name; empty for none
    std::vector<MdlFace> faces;
};

struct MdlFrame {
    std::string name;
    std::array<float, 12> matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::vector<MdlVertex> vertices;
    std::vector<std::array<float, 3>> normals;
    std::vector<MdlMaterial> materials;
    std::vector<MdlFrame> children;  // in draw order
};

class MdlWriter {
  public:
    explicit MdlWriter(const MdlFrame& root) : root_(root) {}

    // The 6 magic bytes are the text and zeros after it.
    MdlWriter& magic(const std::string& text) {
        magic_ = text;
        return *this;
    }

    ByteWriter build() const;
    std::string str() const { return build().str(); }
    bool save(const std::string& path) const { return build().save(path); }

  private:
    std::string magic_ = "MDL3D";
    MdlFrame root_;
};
