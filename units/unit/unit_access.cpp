// The small operations of the record: orders, stats, flags, upgrade bits,
// the rally point, carrier and link references and the heading.
#include <cstring>

#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/shell/game_info.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"

namespace {
// AddRef and Release must both be given this same value for a carrier, so that the reference taken
// is the one given back.
constexpr i32 CARRIER_REF = 31;
constexpr u32 CARRIER_REF_SITE = 99995310;
constexpr u32 CARRIER_RELEASE_SITE = 99995311;
constexpr u32 LINK_REF_SITE = 99995710;
constexpr u32 LINK_RELEASE_SITE = 99995711;
constexpr u32 BUILDER_REF_SITE = 99995142;
}  // namespace

Cmd* Unit::GetOrder(Cmd* out) {
    std::memcpy(out, &currentOrder, sizeof *out);
    return out;
}

i32 Unit::GetBoostedStat() {
    // The cast keeps the low eight bits, so a base of 250 with a bonus of 10 gives 4, not 260.
    return static_cast<u8>(definition->GetBaseStat() + statBonus);
}

float Unit::GetSpeed() {
    // A definition speed of 10 with factors 0.5 and 1.5 gives 7.5.
    return static_cast<float>(definition->GetSpeed()) * speedFactor * speedMultiplier;
}

i32 Unit::IsStructure() {
    const i32 kind = ID();
    return kind >= 1501 && kind <= 1999;
}

i32 Unit::SetFlags(i32 bits) {
    propertyFlags |= static_cast<u32>(bits);
    return static_cast<i32>(propertyFlags);
}

i32 Unit::ClearFlags(i32 bits) {
    propertyFlags &= ~static_cast<u32>(bits);
    return static_cast<i32>(propertyFlags);
}

// Upgrade step n is bit n + 1.
i16 Unit::TestUpgradeBit(i32 n) {
    // Compare the result with zero only: step 0 yields 2, and step 14 yields -32768 because bit 15
    // is the sign of an i16.
    return static_cast<i16>(upgradeBits & (1u << (n + 1)));
}

void Unit::SetUpgradeBit(i32 n) {
    // Step 14 is the highest that fits; the cast to u16 drops the bit of step 15.
    upgradeBits = static_cast<u16>(upgradeBits | (1u << (n + 1)));
}

void Unit::ClearUpgradeBit(i32 n) {
    upgradeBits = static_cast<u16>(upgradeBits & ~(1u << (n + 1)));
}

void Unit::SetRallyPoint(i32 xy, i32 z) {
    rallyX = Packed_X(static_cast<u32>(xy));
    rallyY = Packed_Y(static_cast<u32>(xy));
    rallyZ = static_cast<i16>(z);
}

i32 Unit::GetRallyPoint(i16* out) {
    // rallyX alone marks a missing point, and out is then left untouched.
    if (rallyX == NO_RALLY_POINT) return 0;
    out[0] = rallyX;
    out[1] = rallyY;
    out[2] = rallyZ;
    return 1;
}

void Unit::SetBuilderIndex(i32 index) {
    builder = static_cast<i16>(index);
    if (builder == -1) return;
    if (K2Object* b = Index2Ptr(builder)) b->AddRef(0, BUILDER_REF_SITE);
}

// Call ClearCarrierIndex before replacing a carrier, since the old index is overwritten here
// without releasing its reference.
void Unit::SetCarrierIndex(i32 index) {
    carrierIndex = static_cast<i16>(index);
    if (carrierIndex == -1) return;
    if (K2Object* c = Index2Ptr(carrierIndex)) c->AddRef(CARRIER_REF, CARRIER_REF_SITE);
}

// A vehicle of kind 1137 or 1142 left behind goes to the neutral team; the
// reference on any carrier is given back.
void Unit::ClearCarrierIndex() {
    if (carrierIndex == -1) return;
    K2Object* c = Index2Ptr(carrierIndex);
    // Cleared before the calls below, so a nested ClearCarrierIndex returns at once and cannot
    // release the reference twice.
    carrierIndex = -1;
    if (!c) return;
    GameInfoManager* info = GetGameInfoManager();
    Team* neutral = info ? info->FindNeutralTeam() : nullptr;
    auto* vehicle = dynamic_cast<Unit*>(c);
    // A failed test skips only the team change; the release still follows.
    if (vehicle && c->GetLifeState() != 1 && (c->ID() == 1137 || c->ID() == 1142) && neutral)
        vehicle->SetOwnerTeam(neutral->Number());
    // Comes last because c may not outlive its reference.
    c->Release(CARRIER_REF, CARRIER_RELEASE_SITE);
}

K2Object* Unit::GetLinkedObject() {
    return linkedUnit == -1 ? nullptr : Index2Ptr(linkedUnit);
}

void Unit::SetLinkedInstance(i32 index) {
    linkedUnit = static_cast<i16>(index);
    if (linkedUnit == -1) return;
    if (K2Object* l = Index2Ptr(linkedUnit)) l->AddRef(0, LINK_REF_SITE);
}

void Unit::ClearLinkedInstance() {
    if (linkedUnit == -1) return;
    K2Object* l = Index2Ptr(linkedUnit);
    // Forgotten before the release, as with the carrier, and also when the index no longer
    // resolves.
    linkedUnit = -1;
    if (l) l->Release(0, LINK_RELEASE_SITE);
}

// The shadow turns with the unit, and so does a rider drawn on it.
void Unit::SetHeading(float a) {
    heading = a;
    if (shadow) shadow->SetHeading(a);
    if (!carrierFlag) return;
    K2Object* rider = GetFirstPassenger();
    // Only the first passenger is turned, and only while it is riding.
    if (rider && rider->IsRiding()) rider->SetHeading(a);
}
