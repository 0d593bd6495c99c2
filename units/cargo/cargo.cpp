/*
 * Keeps the passengers of a carrier, either taken off the map (Cargo) or riding on it (RideCargo).
 * Loading goes through Refuses and then Append; leaving goes through Unload, and these two keep
 * the list, its count and the used room in step. The list has no gaps, so entries past the count
 * are null once freed. For Cargo, a passenger is first put down on the map and dropped from the
 * list only if that worked, while riders just get off. Cargo_New chooses the variant from the
 * carrier's id.
 */
#include "units/cargo/cargo.h"

#include "core/instance/instance_table.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/map/map.h"
#include "world/place/placement.h"

CargoHooks Cargo_Hooks;

namespace {
constexpr i32 KIND_OWN_SOUNDS = 1137;
constexpr i32 SOUND_LOAD_1137 = 470;
constexpr i32 SOUND_LOAD = 440;
constexpr i32 SOUND_UNLOAD_1137 = 469;
constexpr i32 SOUND_UNLOAD = 468;
constexpr u32 REF_PASSENGER_DIES = 99992004;

// Units and turrets take a stand order when put down; other structures
// (1501..1999) and everything outside the unit ids do not.
bool Stands_When_Put_Down(K2Object* unit) {
    const i32 id = unit->ID();
    if (id < 1001 || id > 1999) return false;
    return id < 1501 || unit->IsTurretKind();
}

// Replaces whatever orders the unit has with a guard order, stamped with the frame the network
// layer gives for execution.
void Give_Stand_Order(K2Object* unit) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = Net_Get_Execute_Frame();
    c.code = ORDER_GUARD;
    c.team = static_cast<u8>(unit->GetTeam());
    c.unit = unit->InstanceIndex();
    unit->SetCmd(&c);
}
}  // namespace

// The first sound is for carriers of kind 1137, the second for all others.
void Cargo::Play_Sound(i32 ofKind1137, i32 other) {
    if (!carrier || !Unit_Place_Hooks.playUnitSound) return;
    Unit_Place_Hooks.playUnitSound(carrier->ID() == KIND_OWN_SOUNDS ? ofKind1137 : other, carrier);
}

// The null test must stay ahead of the calls on the unit. Places and room are separate limits: a
// unit of size 3 is refused with room for 2, even if places are free.
bool Cargo::Refuses(K2Object* unit) {
    return count >= CARGO_CAPACITY || !unit || unit->GetLifeState() == 1 ||
           unit->GetCargoSize() > Room_Free();
}

// Does no checks of its own: call it only after Refuses has said no, or the index could run past
// the array.
void Cargo::Append(K2Object* unit) {
    Play_Sound(SOUND_LOAD_1137, SOUND_LOAD);
    passengers[count] = unit;
    ++count;
    roomUsed = static_cast<u8>(roomUsed + unit->GetCargoSize());
    unit->SetLoaded(1);
}

i32 Cargo::Load(K2Object* unit) {
    if (Refuses(unit)) return 0;
    Append(unit);
    unit->ClearOrders();
    // A passenger inside the carrier must not stand on the map as well; PutDown places it again.
    unit->RemoveIfInserted();
    return 1;
}

// Riders keep their orders and their place on the map, unlike the passengers of a plain Cargo. A
// carrier whose mark is set takes none.
i32 RideCargo::Load(K2Object* unit) {
    if (Refuses(unit) || (carrier && carrier->GetMark() != 0)) return 0;
    Append(unit);
    return 1;
}

// Only seats take riders: a transport would take a mounting rider off the map.
i32 Cargo::TakeRider(i32 rider) {
    return IsRideCargo() ? Load(Saved_Instance(rider)) : 0;
}

K2Object* Cargo::GetFirstPassenger() {
    return count ? passengers[0] : nullptr;
}

// Only drops the list entry; placing the unit and clearing its loaded flag are up to the caller.
// Removing index 0 from A, B, C leaves B, C and a null.
i32 Cargo::Unload(i32 n) {
    if (n < 0 || n >= count) return 0;
    const i32 size = passengers[n]->GetCargoSize();
    // Stops at 0, since the 8-bit field would wrap: 2 - 3 would become 255.
    roomUsed = static_cast<u8>(size > roomUsed ? 0 : roomUsed - size);
    for (i32 i = n; i + 1 < count; ++i) passengers[i] = passengers[i + 1];
    --count;
    passengers[count] = nullptr;
    return 1;
}

// Both steps that can fail come first, so on a return of 0 the unit is still marked as loaded and
// the caller keeps it in the list.
i32 Cargo::PutDown(K2Object* unit) {
    i16 at[3];
    carrier->GetPosition(at);
    const i16 ground = static_cast<i16>(CurrentMap ? CurrentMap->GetGroundHeight(at[0], at[1]) : 0);
    MapPos spot{};
    if (!Map_FindPlaceNearObject(Pack_XY(at[0], at[1]), ground, unit, &spot)) return 0;
    if (!unit->PlaceEx(spot.xy, spot.z)) return 0;
    unit->SetLoaded(0);
    if (Stands_When_Put_Down(unit)) Give_Stand_Order(unit);
    if (Cargo_Hooks.unitBack) Cargo_Hooks.unitBack(unit->GetGroupInfo(), unit);
    return 1;
}

// A passenger without a free spot next to the carrier stays aboard; the
// game goes on and a later unload may find room.
i32 Cargo::UnloadById(i32 id) {
    if (carrier) carrier->SetStatModifier(0);
    // Searches from the end, so the last to board of that kind leaves first, and one call tries a
    // single passenger.
    for (i32 i = count - 1; i >= 0; --i) {
        if (passengers[i]->ID() != id) continue;
        Play_Sound(SOUND_UNLOAD_1137, SOUND_UNLOAD);
        if (PutDown(passengers[i])) Unload(i);
        break;
    }
    return 1;
}

i32 Cargo::UnloadAll() {
    if (carrier) carrier->SetStatModifier(0);
    // Going down is what makes removal during the loop work: Unload shifts only entries already
    // visited. If B of A, B, C finds no spot, C and A still leave and B moves to index 0.
    for (i32 i = count - 1; i >= 0; --i)
        if (PutDown(passengers[i])) Unload(i);
    Play_Sound(SOUND_UNLOAD_1137, SOUND_UNLOAD);
    return 1;
}

// Riders leave all together through UnloadAll, so a request for one kind does nothing yet reports
// success.
i32 RideCargo::UnloadById(i32) {
    return 1;
}

i32 RideCargo::UnloadAll() {
    // No free spot is looked for, so the list always ends up empty here.
    for (i32 i = count - 1; i >= 0; --i) {
        K2Object* rider = passengers[i];
        rider->GetOff();
        rider->SetLoaded(0);
        Unload(i);
    }
    Play_Sound(SOUND_LOAD_1137, SOUND_LOAD);
    if (carrier) carrier->SetCarrier(0);
    return 1;
}

// Each passenger leaves the list before it is destroyed, so the cargo never holds a destroyed unit
// and the loop is sure to end. The release comes last because the unit may go with it.
i32 Cargo::KillAll() {
    while (count > 0) {
        K2Object* passenger = passengers[count - 1];
        Unload(count - 1);
        passenger->Destroy();
        passenger->Release(0, REF_PASSENGER_DIES);
    }
    return 1;
}

// The count is written first, so a call with a null array can be used just to learn the size.
i32 Cargo::GetPassengers(i32* outCount, K2Object** out, i32 capacity) {
    *outCount = count;
    if (!out || capacity < count) return 0;
    for (i32 i = 0; i < count; ++i) out[i] = passengers[i];
    return 1;
}

// Null means that the kind carries nothing. A new object belongs to the caller.
Cargo* Cargo_New(i32 id) {
    switch (id) {
        case 1052:
        case 1112:
        case 1115:
        case 1137:
        case 1142:
            return new RideCargo;
        case 1101:
        case 1102:
        case 1110:
            return new Cargo;
        default:
            return nullptr;
    }
}
