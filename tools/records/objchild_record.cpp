/*
 * Writes a drawable object in two separate pieces, so that a caller can use them joined or put
 * bytes of its own between them. Both pieces have a fixed length, 10 and 134 bytes.
 */
#include "tools/records/objchild_record.h"

#include "tools/formats/byte_writer.h"

std::string ObjChildRecord::rootStr() const {
    ByteWriter w;
    w.u16(id).i16(x).i16(y).i16(z).u8(state).u8(rootCheck);
    return w.str();
}

std::string ObjChildRecord::childStr() const {
    ByteWriter w;
    w.u8(firstCheck).f32(heading).f32(pitch).f32(roll).u8(mark).f32(scaleX).f32(scaleY);
    w.i16(frame).i16(frameCount).i16(frameStep).i16(keyFrame).i16(textureFrame).i16(keyId);
    w.u8(keyRow).u8(keyIndex).i16(textureId).u8(textureRow).u8(textureIndex);
    // The signed count is stored as its raw byte, so -1 becomes 255.
    w.u8(drawModeA).u8(drawModeB).u8(flagC).u8(static_cast<std::uint8_t>(boneCount));
    // All three bones are written whatever boneCount says, so the fields after them stay in place.
    for (float b : bones) w.f32(b);
    w.u32(drawTile).u32(drawTile2).u32(drawUL).u32(drawLR).i16(instanceIndex).u8(inMap);
    w.i32(refCount).i32(extraWord).i32(lifeState);
    // The saved order is 4, 1, 2, 3, with option 5 only after colorScaleOn.
    w.u8(renderOption4).u8(renderOption1).u8(renderOption2).u8(renderOption3);
    w.u8(colorScaleOn).u8(renderOption5);
    for (float c : light) w.f32(c);
    for (std::uint8_t t : tint) w.u8(t);
    w.f32(colorScaleFactor);
    for (float c : colorScale) w.f32(c);
    w.u8(highlight).i32(hasKey).i32(hasTexture).u8(lastCheck);
    return w.str();
}
