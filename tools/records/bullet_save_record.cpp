/*
 * Writes a bullet's fields in fixed order after its base object's bytes; the mover's bytes and
 * check value go out as set, never computed.
 */
#include "tools/records/bullet_save_record.h"

#include "tools/formats/byte_writer.h"

std::string BulletSaveRecord::str() const {
    ByteWriter w;
    w.bytes(base.str());
    w.i32(sourceWeaponId).i32(action).i32(orderState).u8(spare);
    order.write(w);
    w.i16(statModifier).f32(statMultiplier).i32(team).i32(light).u8(aimedAtObject).u8(flags);
    w.i32(groundDamage).i32(airDamage).i32(noMovement).u32(chargeFlags).i32(owner);
    w.bytes(moverBlock).i32(check);
    return w.str();
}
