/*
 * Writes two shape layouts field by field from plain structs. Counts and sizes normally follow the
 * lists, but a count or size field of zero or more is written in their place without changing the
 * data behind it. The second layout also needs one value known only at the end, so its place is
 * kept and patched.
 */
#include "tools/formats/shp_writer.h"

ByteWriter ShpFile::build() const {
    ByteWriter w;
    w.bytes(magic).u16(flag);
    std::string field(16, '\0');
    // At most nine name bytes go in, replacing as many zeros, so the field stays 16 bytes long.
    // The colors follow at 9 to 11 and the last four bytes stay zero.
    field.replace(0, setName.size() < 9 ? setName.size() : 9, setName.substr(0, 9));
    field[9] = char(mapColor[0]);
    field[10] = char(mapColor[1]);
    field[11] = char(mapColor[2]);
    w.bytes(field).i16(originX).i16(originY).i16(left).i16(top).i16(right).i16(bottom);
    w.u16(std::uint16_t(frameCount >= 0 ? frameCount : int(frames.size())));
    for (const ShpFrame& f : frames) {
        w.u16(f.kept).u16(f.tileSize).u16(std::uint16_t(f.tiles.size()));
        for (const auto& t : f.tiles) w.u16(t[0]).u16(t[1]);
        w.u16(f.singleSize).u16(f.singleCount).u16(f.single[0]).u16(f.single[1]);
    }
    return w;
}

std::string Shape3_Bytes(const std::string& magic, const std::string& rest) {
    return magic + rest;
}

namespace {
void Put_String(ByteWriter& w, const std::string& s) {
    w.u32(std::uint32_t(s.size())).bytes(s);
}
}  // namespace

ByteWriter Shape3xFile::build() const {
    ByteWriter w;
    w.fixed(magic, 9).u8(version);
    // Remembers where version 1 keeps its frame map offset. The 0 written there stays when there
    // is no map.
    std::size_t mapOffsetAt = w.size();
    if (version == 1) w.u32(0).u32(reportedFrames);
    Put_String(w, model);
    Put_String(w, key);
    if (version == 1) Put_String(w, motion);
    w.u32(frames).i32(left).i32(bottom).i32(right).i32(top);
    // Built apart because its size in bytes, node count included, has to be written before it.
    ByteWriter section;
    section.u32(std::uint32_t(nodes.size()));
    for (const std::string& n : nodes) Put_String(section, n);
    w.u32(std::uint32_t(nodeSectionSize >= 0 ? nodeSectionSize : section.size()));
    w.bytes(section.data().data(), section.size());
    std::vector<const Shape3xPointList*> kept;
    // Lists for frames at or past the frame count are dropped unless all are kept. Filtering comes
    // first so that the count below matches what is written.
    for (const Shape3xPointList& l : pointLists)
        if (keepAllPointLists || l.frame < frames) kept.push_back(&l);
    w.u32(std::uint32_t(kept.size()));
    for (const Shape3xPointList* l : kept) {
        w.u32(l->frame).u32(std::uint32_t(l->entries.size()));
        for (std::uint32_t e : l->entries) w.u32(e);
    }
    Put_String(w, hiddenFrame);
    // No hooks at all is written as -1, while an empty hook list is written as 0.
    w.f32(originHeight).i32(withHooks ? std::int32_t(hooks.size()) : -1);
    if (withHooks)
        for (const std::string& h : hooks) Put_String(w, h);
    // All the counts come first, then all the names, so the two loops cannot be merged.
    for (const auto& list : frameLists) w.u32(std::uint32_t(list.size()));
    for (const auto& list : frameLists)
        for (const std::string& name : list) Put_String(w, name);
    // The map goes last, and its offset counts from the start of the file to the map's length
    // word.
    if (version == 1 && !frameMap.empty()) {
        w.patch_u32(mapOffsetAt, std::uint32_t(w.size()));
        w.u32(std::uint32_t(frameMap.size())).bytes(frameMap.data(), frameMap.size());
    }
    return w;
}
