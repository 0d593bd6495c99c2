/*
 * Builds a unit's block from guard bytes, the drawable's two pieces, a fixed part and a chain of
 * optional owned blocks. str() sets the outer order and calls fixedPart() for the unit's own
 * fields, while the owned blocks arrive as ready-made bytes and are copied unchanged. No lengths
 * are stored, so a reader can find each block's end only by knowing its format.
 */
#include "tools/records/unit_save_record.h"

#include "tools/formats/byte_writer.h"

void OrderRecord::write(ByteWriter& w) const {
    // Comes to 32 bytes with no padding, a size the fixed part relies on ten times: the current
    // order and nine queued ones.
    w.u8(delivery).i32(tick).i32(code).u8(team).i32(actor).i32(param1).i32(param2).i32(param3);
    w.i16(x).i16(y).i16(z);
}

namespace {
void Write_Target(ByteWriter& w, const TargetRecord& t) {
    w.u8(t.inUse).i16(t.x).i16(t.y).i16(t.z).i32(t.index);
}

void Write_Owned(ByteWriter& w, const OwnedRecord& o) {
    // The flag is written as given, and any non-zero value, not just 1, brings the block. An
    // absent object costs four bytes.
    w.i32(o.present);
    if (o.present) w.bytes(o.block);
}
}  // namespace

std::string UnitSaveRecord::fixedPart() const {
    ByteWriter w;
    w.u8(firstCheck).i16(hp).i16(mp);
    order.write(w);
    w.i32(phase).u8(newOrder).u8(holdCount).i16(statModifier).f32(speedMultiplier);
    w.u8(statBonus).f32(speedFactor).f32(maxHpFactor).f32(weaponFactor);
    w.u8(flagA).u8(flagB).u8(commandReady);
    w.u32(pendingEffects).u32(effects1).u32(effects2).u32(effectTasks1).u32(effectTasks2);
    w.i16(constructionCounter).f32(constructionValue).u8(built).u8(approachCounter);
    w.u16(panelCounter).f32(chargeProgress).f32(actionProgress).u16(shieldAbsorbed);
    w.u8(watchFlag).i16(watchRegion).u8(controlTeam).u8(convertTeam).u8(teamFlag);
    w.u8(carrierFlag).u8(ridingFlag).i16(carrierIndex).i16(linkedUnit).u8(queuedCount);
    // All nine records are written whatever queuedCount says, so the motion state after them
    // starts at byte 118 + 9 * 32 = 406.
    for (const OrderRecord& q : queue) q.write(w);
    w.u8(motionFirst).u8(motionFlag).bytes(motionMiddle, sizeof motionMiddle);
    w.u8(motionFirstAgain).u8(motionByte12).u8(motionByte13);
    w.u8(team).u8(team2).u16(kindCopy).u8(markerShown).u8(assignmentCount);
    for (std::uint16_t a : assignments) w.u16(a);
    w.i16(builder).i16(rallyX).i16(rallyY).i16(rallyZ).u8(sharesSight).u8(noBlock);
    for (const HeroItemRecord& h : heroItems) w.u16(h.id).u8(h.count).i32(h.index);
    w.u16(heroCounter).u8(heroMode).u8(heroStance).u8(maxLevel).u8(formationCounter);
    w.u8(hitFlag).u8(cloakLevel).u8(cloakSelf).u32(propertyFlags).u8(detector);
    w.u16(kills).u16(experience).u8(level).u8(pulseValue).u8(pulseDirection);
    w.i16(pulseCounter).u8(orderOption).u16(upgradeBits).f32(buildProgress).f32(progressRate);
    w.i16(partValue).i32(animationHold).u8(changeFlag).u8(loadedFlag).i32(damageSource);
    w.u8(dormant).i32(movementLink).u8(movementFlag);
    Write_Target(w, target1);
    Write_Target(w, target2);
    w.u8(lastCheck);
    return w.str();
}

void UnitSaveRecord::setCargo(std::int32_t holdClass, const CargoSaveRecord& hold) {
    // Stores the hold's bytes as they are now; later changes to the hold do not reach the unit.
    cargo = {1, hold.str()};
    cargoClass = holdClass;
}

std::string UnitSaveRecord::str() const {
    ByteWriter w;
    // base.str() would join the two pieces, so they are taken separately to fit childGuard between
    // them.
    w.u8(openGuard).bytes(base.rootStr()).u8(childGuard).bytes(base.childStr()).u8(unitGuard);
    w.bytes(fixedPart());
    w.i32(hasDefinition);
    Write_Owned(w, shadow);
    Write_Owned(w, selector);
    w.i32(attached);
    Write_Owned(w, mover);
    Write_Owned(w, weapons);
    Write_Owned(w, producer);
    Write_Owned(w, idleTask);
    // Write_Owned cannot serve here because the class word stands between the flag and the block.
    w.i32(cargo.present);
    if (cargo.present) w.i32(cargoClass).bytes(cargo.block);
    // All eight slots write a flag even when empty, since a work order is known only by its
    // position.
    for (const OwnedRecord& o : workOrders) Write_Owned(w, o);
    // classPart comes after the closing guard, so it lies outside the guarded unit block.
    w.i32(fetchTask).u8(fireStage).u8(closeGuard).bytes(classPart);
    return w.str();
}
