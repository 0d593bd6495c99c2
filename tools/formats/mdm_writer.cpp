/*
 * Collects tracks and keys through chained calls and has build serialise them in the order they
 * were added.
 */
#include "tools/formats/mdm_writer.h"

namespace {
constexpr std::size_t MDM_NAME_BYTES = 30;
}

MdmWriter& MdmWriter::track(const std::string& name) {
    tracks_.push_back(Track{name, {}});
    return *this;
}

MdmWriter& MdmWriter::key(const MdmKey& key) {
    // A key given before any track opens an unnamed one, so back() has an element to refer to.
    if (tracks_.empty()) tracks_.push_back(Track{});
    tracks_.back().keys.push_back(key);
    return *this;
}

ByteWriter MdmWriter::build() const {
    ByteWriter w;
    w.fixed(magic_, 6);
    w.fixed(boneSet_, MDM_NAME_BYTES);
    w.u32(frameCount_);
    w.u32(static_cast<std::uint32_t>(tracks_.size()));
    for (const Track& t : tracks_) {
        w.fixed(t.name, MDM_NAME_BYTES);
        w.u32(static_cast<std::uint32_t>(t.keys.size()));
        for (const MdmKey& k : t.keys) {
            // A missing part leaves just its zero flag byte, so a key takes from 2 to 50 bytes.
            w.u8(k.rotation ? 1 : 0);
            if (k.rotation)
                for (float f : *k.rotation) w.f32(f);
            w.u8(k.translation ? 1 : 0);
            if (k.translation)
                for (float f : *k.translation) w.f32(f);
        }
    }
    return w;
}
