/*
 * Turns mesh, frame, material and animation structures into indented .X text. Each XWriter method
 * wraps body_ in a short-lived Text and hands it to the Write_ functions, which nest by passing
 * that same Text on, so the indentation follows the recursion. Nothing reaches disk until save()
 * writes the header line and the collected body.
 */
#include "tools/formats/x_writer.h"

#include <cstdio>
#include <fstream>

namespace {

// Appends to a string owned by the caller, which must outlive it. Each open() needs a matching
// close(), or the braces and the indentation of what follows go wrong.
class Text {
  public:
    explicit Text(std::string& out) : out_(out) {}

    void line(const std::string& text) { out_ += std::string(depth_ * 2, ' ') + text + "\n"; }
    void open(const std::string& head) {
        line(head + " {");
        ++depth_;
    }
    void close() {
        // Lowered first, so that the brace lines up with the line that opened the block.
        --depth_;
        line("}");
    }

  private:
    std::string& out_;
    int depth_ = 0;
};

// Enough digits that every float reads back exactly.
std::string Num(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

std::string Head(const std::string& type, const std::string& name) {
    return name.empty() ? type : type + " " + name;
}

// Members of one record end with ';', records of an array are separated by
// ',' and the array ends with ';'.
template <typename T, typename F>
void Array(Text& t, const std::vector<T>& items, F record) {
    for (std::size_t i = 0; i < items.size(); ++i)
        t.line(record(items[i]) + (i + 1 < items.size() ? "," : ";"));
}

// Ends every number with ';', the last one too: 1, 0, 0 gives "1;0;0;". Callers add the separator
// or the end of the enclosing record.
std::string Floats(const float* v, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += Num(v[i]) + ";";
    return s;
}

// The corner count comes first, then the indices: a triangle 0, 1, 2 gives "3;0,1,2;", to which
// Array adds ',' or ';'.
std::string Face(const XFace& face) {
    std::string s = std::to_string(face.size()) + ";";
    for (std::size_t i = 0; i < face.size(); ++i)
        s += std::to_string(face[i]) + (i + 1 < face.size() ? "," : "");
    return s + ";";
}

void Write_Material(Text& t, const XMaterialData& m) {
    // A reference wins over all other fields, which are then not written.
    if (!m.reference.empty()) {
        t.line("{ " + m.reference + " }");
        return;
    }
    t.open(Head("Material", m.name));
    // The extra ';' closes the colour as a member of the material: opaque white gives "1;1;1;1;;".
    t.line(Floats(m.faceColor.data(), 4) + ";");
    t.line(Num(m.power) + ";");
    t.line(Floats(m.specular.data(), 3) + ";");
    t.line(Floats(m.emissive.data(), 3) + ";");
    // A texture that is set but empty still writes the child, with an empty string in it.
    if (m.texture) {
        std::string quoted;
        for (char c : *m.texture)
            quoted += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
        t.open("TextureFilename");
        t.line("\"" + quoted + "\";");
        t.close();
    }
    t.close();
}

// Positions and faces are the mesh's own members and must come before the nested blocks.
void Write_Mesh(Text& t, const XMeshData& m) {
    t.open(Head("Mesh", m.name));
    t.line(std::to_string(m.vertices.size()) + ";");
    Array(t, m.vertices, [](const XVector& v) { return Floats(v.data(), 3); });
    t.line(std::to_string(m.faces.size()) + ";");
    Array(t, m.faces, Face);
    if (!m.texCoords.empty()) {
        t.open("MeshTextureCoords");
        t.line(std::to_string(m.texCoords.size()) + ";");
        Array(t, m.texCoords, [](const std::array<float, 2>& c) { return Floats(c.data(), 2); });
        t.close();
    }
    if (!m.normals.empty()) {
        t.open("MeshNormals");
        t.line(std::to_string(m.normals.size()) + ";");
        Array(t, m.normals, [](const XVector& v) { return Floats(v.data(), 3); });
        // Normals have their own face list, whose indices point into normals and not into
        // vertices.
        t.line(std::to_string(m.normalFaces.size()) + ";");
        Array(t, m.normalFaces, Face);
        t.close();
    }
    if (!m.materials.empty()) {
        t.open("MeshMaterialList");
        t.line(std::to_string(m.materials.size()) + ";");
        t.line(std::to_string(m.faceMaterials.size()) + ";");
        Array(t, m.faceMaterials, [](std::uint32_t i) { return std::to_string(i); });
        // The materials sit inside the list block, in the order that the face indices refer to.
        for (const XMaterialData& material : m.materials) Write_Material(t, material);
        t.close();
    }
    t.close();
}

// Recurses through the child frames with the same Text; the transform goes out before the meshes
// and children.
void Write_Frame(Text& t, const XFrame& f) {
    t.open(Head("Frame", f.name));
    if (!f.guid.empty()) t.line("<" + f.guid + ">");
    if (f.matrix) {
        t.open("FrameTransformMatrix");
        t.line(Floats(f.matrix->data(), 16) + ";");
        t.close();
    }
    for (const XMeshData& m : f.meshes) Write_Mesh(t, m);
    for (const XFrame& c : f.children) Write_Frame(t, c);
    t.close();
}

void Write_Key(Text& t, const XAnimationKey& k) {
    t.open("AnimationKey");
    t.line(std::to_string(k.type) + ";");
    t.line(std::to_string(k.keys.size()) + ";");
    // A key at time 0 with values 1, 2, 3 gives "0;3;1;2;3;;", and Array then adds its ',' or ';'.
    Array(t, k.keys, [](const XKey& key) {
        return std::to_string(key.time) + ";" + std::to_string(key.values.size()) + ";" +
               Floats(key.values.data(), key.values.size()) + ";";
    });
    t.close();
}

}  // namespace

// Besides the two declarations, this adds a Header object holding 1, 0 and 1.
XWriter& XWriter::templates() {
    body_ +=
        "template Vector {\n  <B0C7A1D2-7E31-4F5A-9C1B-2D6E8A4F0B13>\n  FLOAT x;\n  FLOAT y;\n"
        "  FLOAT z;\n}\n"
        "template Header {\n  <C1D8B2E3-8F42-4A6B-8D2C-3E7F9B5A1C24>\n  WORD major;\n"
        "  WORD minor;\n  DWORD flags;\n}\n"
        "Header {\n  1;\n  0;\n  1;\n}\n";
    return *this;
}

XWriter& XWriter::frame(const XFrame& frame) {
    Text t(body_);
    Write_Frame(t, frame);
    return *this;
}

XWriter& XWriter::mesh(const XMeshData& mesh) {
    Text t(body_);
    Write_Mesh(t, mesh);
    return *this;
}

XWriter& XWriter::material(const XMaterialData& material) {
    Text t(body_);
    Write_Material(t, material);
    return *this;
}

XWriter& XWriter::animation_set(const XAnimationSet& set) {
    Text t(body_);
    t.open(Head("AnimationSet", set.name));
    for (const XAnimation& a : set.animations) {
        t.open("Animation");
        // The identifier, in angle brackets, takes precedence over the frame's name.
        t.line("{ " + (a.frameGuid.empty() ? a.frame : "<" + a.frameGuid + ">") + " }");
        for (const XAnimationKey& k : a.keys) Write_Key(t, k);
        t.close();
    }
    t.close();
    return *this;
}

bool XWriter::save(const std::string& path) const {
    // Binary mode keeps line ends as a single "\n" on Windows too. If the file can't be opened,
    // the write does nothing and the result is false.
    std::ofstream out(path, std::ios::binary);
    out << str();
    return static_cast<bool>(out);
}
