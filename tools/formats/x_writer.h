// Writes text .X files: a 16-byte header, then top-level objects in the order
// they are added. Frames hold a transform, meshes and child frames; a mesh
// holds its positions and faces, and optionally texture coordinates, normals
// and a material list whose materials are written in place or as references
// to named top-level materials. Animation sets hold animations, each a
// reference to the frame it moves and its keys.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using XVector = std::array<float, 3>;
using XFace = std::vector<std::uint32_t>;

struct XMaterialData {
    std::string name;       // written after the template name when not empty
    std::string reference;  // when set, only a reference to this name is written
    std::array<float, 4> faceColor = {1, 1, 1, 1};
    float power = 0;
    std::array<float, 3> specular = {0, 0, 0};
    std::array<float, 3> emissive = {0, 0, 0};
    std::optional<std::string> texture;  // a TextureFilename child
};

struct XMeshData {
    std::string name;
    std::vector<XVector> vertices;
    std::vector<XFace> faces;
    // Written when not empty, with their own counts.
    std::vector<std::array<float, 2>> texCoords;
    std::vector<XVector> normals;
    std::vector<XFace> normalFaces;
    // A MeshMaterialList when materials is not empty: one material index per
    // entry of faceMaterials.
    std::vector<std::uint32_t> faceMaterials;
    std::vector<XMaterialData> materials;
};

struct XFrame {
    std::string name;
    std::string guid;  // "<...>" identifier written inside the braces when set
    std::optional<std::array<float, 16>> matrix;  // row-major 4x4
    std::vector<XMeshData> meshes;
    std::vector<XFrame> children;
};

struct XKey {
    std::uint32_t time = 0;
    std::vector<float> values;
};

// Key type: 0 rotation (w, x, y, z), 1 scale, 2 position.
struct XAnimationKey {
    std::uint32_t type = 0;
    std::vector<XKey> keys;
};

struct XAnimation {
    // The frame it moves, as a reference by name, or by identifier when
    // frameGuid is set.
    std::string frame;
    std::string frameGuid;
    std::vector<XAnimationKey> keys;
};

struct XAnimationSet {
    std::string name;
    std::vector<XAnimation> animations;
};

class XWriter {
  public:
    // The header's 16 characters: "xof ", version, format ("txt ", "bin ",
    // "tzip", "bzip") and float size.
    XWriter& header(const std::string& text) {
        header_ = text;
        return *this;
    }
    // Template declarations of the file's own, which readers skip.
    XWriter& templates();
    XWriter& frame(const XFrame& frame);
    XWriter& mesh(const XMeshData& mesh);
    XWriter& material(const XMaterialData& material);
    XWriter& animation_set(const XAnimationSet& set);
    // Any text as a top-level object, such as an object of another template.
    XWriter& raw(const std::string& text) {
        body_ += text;
        return *this;
    }

    std::string str() const { return header_ + "\n" + body_; }
    bool save(const std::string& path) const;

  private:
    std::string header_ = "xof 0302txt 0032";
    std::string body_;
};
