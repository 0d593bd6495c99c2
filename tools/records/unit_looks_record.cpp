/*
 * Writes a selection marker and a unit shadow, which open with the same ten root bytes and then
 * follow different orders. A marker is 41 bytes; a shadow is 72, or 76 with an owner index.
 */
#include "tools/records/unit_looks_record.h"

#include "tools/formats/byte_writer.h"

std::string SelectorRecord::str() const {
    ByteWriter w;
    w.u16(id).i16(x).i16(y).i16(z).u8(state).u8(rootCheck);
    w.i16(frame).i16(frameCount).i16(frameStep).u32(drawTile).u32(drawTile2).u8(inMap);
    w.u32(drawUL).u32(drawLR).i32(lifeState).i32(ownerIndex);
    return w.str();
}

std::string ShadowRecord::str() const {
    ByteWriter w;
    w.u16(id).i16(x).i16(y).i16(z).u8(state).u8(rootCheck);
    w.u8(check).i16(action).f32(heading).f32(pitch).f32(roll).f32(scaleX).f32(scaleY);
    w.i16(frame).i16(frameCount).i16(frameStep).u32(drawTile).u32(drawTile2).u8(inMap);
    w.u32(drawUL).u32(drawLR).u8(keptB).u8(keptC).i16(keptA).i32(shadowFlag).i32(lifeState);
    w.i32(ownerKind);
    // A reader must test ownerKind before taking the index, since for OWNER_NONE the record ends
    // here.
    if (ownerKind != OWNER_NONE) w.i32(ownerIndex);
    return w.str();
}
