/*
 * Runs the mothership's two escort places as a small state machine. ProducerMake turns an empty
 * place into an ordered one, AttachPart puts a unit aboard, Launch sends it out and DetachPart
 * empties the place again. The link runs both ways: AttachPart takes a reference on the escort,
 * and SetMothership on the escort takes one on the mothership, so the two calls belong together.
 */
#include "units/asoozel/asoozel_mir_b.h"

#include <cmath>

#include "core/instance/instance_table.h"
#include "core/math/game_trig.h"
#include "units/asoozel/escort_orders.h"
#include "units/build/producer.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/place/placement.h"

namespace {

constexpr u32 PART_ATTACH_SITE = 99992625;
constexpr u32 PART_DETACH_SITE = 234662457;
constexpr i32 SOUND_LAUNCH = 462;
constexpr i32 SOUND_RECALL = 463;
// A launched escort leans out to its own side of the mothership.
constexpr float LAUNCH_BANK = 0.7f;

i32 Other_Escort(i32 kind) {
    return kind == ESCORT_A ? ESCORT_B : ESCORT_A;
}

void Parts_Changed(Unit* mothership, i32 sound) {
    if (Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(PANEL_PARTS_CHANGED);
    if (Unit_Place_Hooks.playUnitSound) Unit_Place_Hooks.playUnitSound(sound, mothership);
}

}  // namespace

i32 AsoozelMirB::Count_In(u8 state) const {
    i32 n = 0;
    for (const Place& p : places) n += p.state == state ? 1 : 0;
    return n;
}

// A place that is only ordered still counts as free here, although ProducerMake takes none but
// empty ones.
i32 AsoozelMirB::HasFreePartSlot() {
    for (const Place& p : places)
        if (p.state != PART_ABOARD && p.state != PART_OUT) return 1;
    return 0;
}

i32 AsoozelMirB::IsPartVisible(i32 i) {
    return i >= 0 && i < MOTHERSHIP_PLACES && places[i].state == PART_ABOARD;
}

i32 AsoozelMirB::PartIndexOf(i32 unitIndex) {
    for (i32 i = 0; i < MOTHERSHIP_PLACES; ++i)
        if (places[i].part && places[i].part->InstanceIndex() == unitIndex) return i;
    return -1;
}

// A place with no free spot for its escort stays empty.
i32 AsoozelMirB::CreateParts(i32 count) {
    auto* record = dynamic_cast<ProductionRecord*>(producer);
    if (count <= 0 || !record) return 0;
    i32 made = 0;
    for (i32 i = 0; i < MOTHERSHIP_PLACES && made < count; ++i) {
        if (places[i].state != PART_EMPTY) continue;
        Unit* part = record->Complete(Escort_Of_Place(i));
        if (!part) continue;
        part->Stand(0);
        part->ClearOrders();
        // Aboard, an escort is off the map and marked as loaded; Launch undoes both with PlaceEx
        // and SetLoaded(0).
        part->RemoveFromMap();
        part->SetLoaded(1);
        AttachPart(part->InstanceIndex(), PART_EMPTY);
        part->SetMothership(InstanceIndex());
        ++made;
    }
    return made;
}

i32 AsoozelMirB::AttachPart(i32 unitIndex, i32 s) {
    auto* part = dynamic_cast<Unit*>(Saved_Instance(unitIndex));
    if (!part) return 0;
    for (Place& p : places) {
        if (p.state != s) continue;
        p.part = part;
        p.state = PART_ABOARD;
        // This reference keeps the escort held while the place points to it; DetachPart releases
        // it.
        part->AddRef(ESCORT_REF, PART_ATTACH_SITE);
        return 1;
    }
    return 0;
}

i32 AsoozelMirB::DetachPart(i32 unitIndex) {
    const i32 i = PartIndexOf(unitIndex);
    if (i < 0 || (places[i].state != PART_ABOARD && places[i].state != PART_OUT)) return 0;
    places[i].part->Release(ESCORT_REF, PART_DETACH_SITE);
    places[i].part = nullptr;
    // On a dying mothership the place keeps its old state with a null part, so ProducerMake and
    // CreateParts do not fill it again.
    if (lifeState == 0) places[i].state = PART_EMPTY;
    return 1;
}

// The escort to make is the other kind of the one the mothership has (or
// has queued), so that it never holds two of one kind.
i32 AsoozelMirB::ProducerMake(i32) {
    Place* free = nullptr;
    for (Place& p : places)
        if (p.state == PART_EMPTY) {
            free = &p;
            break;
        }
    if (!free || !producer) return 0;
    i32 kind = ESCORT_A;
    // A held escort decides before the queue does: if 1140 is in either place, 1141 is made. With
    // no escort held and nothing queued, the kind stays 1140.
    const Place* held = places[0].part ? &places[0] : places[1].part ? &places[1] : nullptr;
    if (held) {
        kind = Other_Escort(held->part->ID());
    } else if (auto* record = dynamic_cast<ProductionRecord*>(producer)) {
        u16 queue[PRODUCER_QUEUE_SIZE] = {};
        i32 queued = 0;
        record->GetQueue(&queued, queue, PRODUCER_QUEUE_SIZE);
        if (queued > 0) kind = Other_Escort(queue[0]);
    }
    // The place is marked before Make is called, so code running inside Make already finds it
    // taken. A failed Make gives it back.
    free->state = PART_ORDERED;
    const i32 r = producer->Make(kind);
    if (!r) free->state = PART_EMPTY;
    return r;
}

// Gives up the first ordered place and cancels the front of the queue. The place becomes empty
// even when nothing is queued, and the result is then 0.
i32 AsoozelMirB::ProducerCancel(i32) {
    auto* record = dynamic_cast<ProductionRecord*>(producer);
    for (Place& p : places) {
        if (p.state != PART_ORDERED) continue;
        p.state = PART_EMPTY;
        u16 queue[PRODUCER_QUEUE_SIZE] = {};
        i32 queued = 0;
        if (record) record->GetQueue(&queued, queue, PRODUCER_QUEUE_SIZE);
        // queued rises above 0 only if the cast found a record, so producer cannot be null in this
        // call.
        return queued > 0 ? producer->CancelProduce(queue[0]) : 0;
    }
    return 0;
}

// The escort is set down by the mothership, faces its way and is sent
// ahead of it, place 0 to its left and place 1 to its right.
void AsoozelMirB::Launch(i32 i) {
    Unit* part = places[i].part;
    if (!Escort_Live(part)) return;
    MapPos at{};
    // If no spot is found or PlaceEx fails, the escort stays aboard and a later LaunchParts tries
    // it again.
    if (!Map_FindPlaceNear(Pack_XY(x, y), z, part->ID(), &at, 0)) return;
    if (!part->PlaceEx(at.xy, at.z)) return;
    places[i].state = PART_OUT;
    part->SetHeading(GetHeading());
    part->SetPitch(GetPitch());
    part->SetRoll(GetRoll() + (i == 0 ? LAUNCH_BANK : -LAUNCH_BANK));
    part->SetLoaded(0);
    part->Stand(0);
    // With cosine 1 and sine 0, place 0 is sent to x + 75, y + 35 and place 1 to x + 75, y - 35.
    const float side = i == 0 ? 1.0f : -1.0f;
    const float c = Game_Cos(GetHeading());
    const float s = Game_Sin(GetHeading());
    const i32 gx = static_cast<i32>(std::lround(x + ESCORT_AHEAD * c - side * ESCORT_ASIDE * s));
    const i32 gy = static_cast<i32>(std::lround(y + ESCORT_AHEAD * s + side * ESCORT_ASIDE * c));
    Order_Escort(part, ORDER_MOVE, part->GetTeam(), gx, gy, z);
}

i32 AsoozelMirB::LaunchParts(i32) {
    for (i32 i = 0; i < MOTHERSHIP_PLACES; ++i)
        if (places[i].state == PART_ABOARD) Launch(i);
    // The panel event and the sound follow even when no escort could leave.
    Parts_Changed(this, SOUND_LAUNCH);
    return 1;
}

// Only escorts out and still of the mothership's team are called back.
i32 AsoozelMirB::RecallParts(i32) {
    // The place stays PART_OUT for now; the escort calls PartReturned itself when its flight has
    // ended.
    for (const Place& p : places)
        if (p.state == PART_OUT && Escort_Live(p.part) && p.part->GetTeam() == team)
            Order_Escort(p.part, ORDER_RETURN_TO_MOTHERSHIP, team);
    Parts_Changed(this, SOUND_RECALL);
    return 1;
}
