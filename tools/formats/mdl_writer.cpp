/*
 * Serialises a frame tree depth first: build writes the magic and passes the root as a one-element
 * list to Write_Frames, which loops over siblings and recurses into children.
 */
#include "tools/formats/mdl_writer.h"

namespace {

void Write_Name(ByteWriter& w, const std::string& name) {
    // The length counts the terminating zero, so an empty name is stored as 1 and one zero byte.
    w.u32(static_cast<std::uint32_t>(name.size() + 1));
    w.bytes(name).u8(0);
}

void Write_Material(ByteWriter& w, const MdlMaterial& m) {
    w.f32(m.red).f32(m.green).f32(m.blue);
    Write_Name(w, m.texture);
    w.u32(static_cast<std::uint32_t>(m.faces.size()));
    for (const MdlFace& f : m.faces) {
        w.i32(f.a).i32(f.b).i32(f.c).i32(f.normal);
        w.f32(f.ua).f32(f.ub).f32(f.uc).f32(f.va).f32(f.vb).f32(f.vc);
    }
}

// Writes frames[index] and, behind its sibling flag, the frames after it.
void Write_Frames(ByteWriter& w, const std::vector<MdlFrame>& frames, std::size_t index) {
    for (; index < frames.size(); ++index) {
        const MdlFrame& f = frames[index];
        Write_Name(w, f.name);
        for (float m : f.matrix) w.f32(m);
        w.u32(static_cast<std::uint32_t>(f.vertices.size()));
        for (const MdlVertex& v : f.vertices) {
            w.f32(v.x).f32(v.y).f32(v.z).f32(v.u).f32(v.v);
            w.f32(v.viewX).f32(v.viewY).f32(v.viewZ).f32(v.screenX).f32(v.screenY);
            w.f32(v.nx).f32(v.ny).f32(v.nz);
        }
        w.u32(static_cast<std::uint32_t>(f.normals.size()));
        for (const auto& n : f.normals) w.f32(n[0]).f32(n[1]).f32(n[2]);
        w.u32(static_cast<std::uint32_t>(f.materials.size()));
        for (const MdlMaterial& m : f.materials) Write_Material(w, m);
        // A reader learns from this flag whether a child record comes next. With children A and B
        // the root writes 1, A's record ends with sibling flag 1, B's with 0, and the root's own 0
        // closes the file.
        w.u32(f.children.empty() ? 0 : 1);
        if (!f.children.empty()) Write_Frames(w, f.children, 0);
        w.u32(index + 1 < frames.size() ? 1 : 0);
    }
}

}  // namespace

ByteWriter MdlWriter::build() const {
    ByteWriter w;
    w.fixed(magic_, 6);
    Write_Frames(w, {root_}, 0);
    return w;
}
