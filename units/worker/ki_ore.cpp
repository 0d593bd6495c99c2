// KI sites and ORE deposits, which dock one worker at a time, and the plain
// ore store. Neither takes damage, and amounts only go down.
#include "core/object/cmd.h"
#include "engine/base/game_services.h"
#include "units/unit/unit_hooks.h"
#include "units/worker/resource_sites.h"
#include "units/worker/worker_hooks.h"
#include "world/map/map.h"
#include "world/place/placement.h"

namespace {

constexpr i32 KI_SITE_AMOUNT = 1800;
constexpr i32 ORE_DEPOSIT_AMOUNT = 2000;
constexpr i32 ORE_PLACE_AMOUNT = 4000;
constexpr u32 DOCK_REF = 99996201;
constexpr i32 ORDER_MOVE_TO = 3000;

// Every id but ORE_DEPOSIT gets the KI amount: 1556 gives 1800, 1559 gives 2000.
i32 Site_Amount(i32 id) {
    return id == ORE_DEPOSIT ? ORE_DEPOSIT_AMOUNT : KI_SITE_AMOUNT;
}

}  // namespace

void Clamp_To_Map(i16* p) {
    const Map* m = CurrentMap;
    if (!m) return;
    const i32 width = m->objectColumns * 64;
    // An object cell spans 64 map units, so the last valid coordinate is one below the product:
    // 100 columns give 6400, and an x of 6400 becomes 6399. A size of zero skips the upper clamp,
    // which would otherwise yield -1.
    const i32 height = m->objectRows * 64;
    if (p[0] < 0) p[0] = 0;
    if (p[1] < 0) p[1] = 0;
    if (width > 0 && p[0] >= width) p[0] = static_cast<i16>(width - 1);
    if (height > 0 && p[1] >= height) p[1] = static_cast<i16>(height - 1);
}

// The middle of the image rectangle's bottom edge, at the object's level.
i32 Image_Dock_Point(K2Object* o, i16* point) {
    u32 ul = 0, lr = 0;
    o->CalcDrawUL(&ul);
    o->CalcDrawLR(&lr);
    i16 at[3];
    o->GetPosition(at);
    // Corners with x 100 and x 164 give 132; y comes from the lower corner alone.
    point[0] = static_cast<i16>((Packed_X(ul) + Packed_X(lr)) / 2);
    point[1] = Packed_Y(lr);
    point[2] = at[2];
    Clamp_To_Map(point);
    return 1;
}

Cmd Worker_Order(K2Object* worker, i32 code, K2Object* target) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = Net_Get_Execute_Frame();
    c.code = code;
    c.team = static_cast<u8>(worker->GetTeam());
    c.unit = worker->InstanceIndex();
    // The worker goes in unit and the target in param1. Without a target the position stays zero,
    // and Worker_Move_Near fills it in afterwards.
    c.param1 = target ? target->InstanceIndex() : 0;
    if (target) {
        i16 at[3];
        target->GetPosition(at);
        c.x = at[0];
        c.y = at[1];
        c.z = at[2];
    }
    return c;
}

Cmd Worker_Move_Near(K2Object* worker, const i16* point) {
    Cmd c = Worker_Order(worker, ORDER_MOVE_TO, nullptr);
    MapPos spot{Pack_XY(point[0], point[1]), point[2]};
    MapPos free{};
    // Without a map or a free spot the order keeps the point it was given.
    if (CurrentMap && Map_FindFreeSpot(spot.xy, spot.z, &free)) spot = free;
    c.x = Packed_X(spot.xy);
    c.y = Packed_Y(spot.xy);
    c.z = spot.z;
    return c;
}

// The order a site gives a worker it lets go: on to its drop-off with the
// load, else off the site.
Cmd Order_On_Leaving(K2Object* site, K2Object* worker) {
    // Three choices in turn: the drop-off the worker already has, if its life state is 0; one the
    // hook finds for its team; else a walk to a spot near the site's dock point.
    auto* drop = static_cast<UnitTarget*>(worker->GetTarget2());
    if (drop && drop->unit && drop->unit->GetLifeState() == 0)
        return Worker_Order(worker, 4004, drop->unit);
    K2Object* other =
        Worker_Hooks.findDropOff ? Worker_Hooks.findDropOff(worker->GetTeam(), worker) : nullptr;
    if (other) return Worker_Order(worker, 4004, other);
    i16 point[3];
    site->Dock(point, worker);
    return Worker_Move_Near(worker, point);
}

KiOre::KiOre() {
    SetRenderOption2(0);
}

KiOre::KiOre(u16 definitionId) : Unit(definitionId) {
    amount = capacity = Site_Amount(definitionId);
    SetRenderOption2(0);
}

i32 KiOre::Draw(u32 clipUL, u32 clipLR, u32 view) {
    return covered ? 0 : Unit::Draw(clipUL, clipLR, view);
}

i32 KiOre::Hit(K2Object*, i32* damage) {
    if (damage) *damage = 0;
    return 0;
}

i32 KiOre::Dock(i16* point, K2Object*) {
    return Image_Dock_Point(this, point);
}

bool KiOre::Holds(const K2Object* worker) const {
    for (const K2Object* slot : slots)
        if (slot && slot == worker) return true;
    return false;
}

bool Docked_At(const K2Object* worker, K2Object* site) {
    if (auto* k = dynamic_cast<KiOre*>(site)) return k->Holds(worker);
    if (auto* o = dynamic_cast<Ore*>(site)) return o->Holds(worker);
    return false;
}

// This is no mere query: a result of 1 means the slot is already taken, and LeaveDock must give it
// back. The test on docked admits one worker although there are 20 slots, and it also refuses a
// worker that is already docked.
i32 KiOre::CanDock(K2Object* worker) {
    if (!worker || docked != 0) return 0;
    for (K2Object*& slot : slots) {
        if (slot) continue;
        slot = worker;
        ++docked;
        worker->SetMark();
        // Held under DOCK_REF until LeaveDock or Destroy releases it with the same tag.
        worker->AddRef(0, DOCK_REF);
        return 1;
    }
    return 0;
}

i32 KiOre::LeaveDock(K2Object* worker, i32 giveOrder) {
    for (K2Object*& slot : slots) {
        if (slot != worker || !worker) continue;
        // Built while the worker is still docked and held, even when giveOrder is 0 and it goes
        // unused. The release comes last because nothing may touch the worker after its reference
        // is given back.
        const Cmd next = Order_On_Leaving(this, worker);
        if (giveOrder) worker->SetCmd(&next);
        worker->ClearMark();
        slot = nullptr;
        --docked;
        worker->Release(0, DOCK_REF);
        return 1;
    }
    // Reached for a null worker or one in no slot, so a caller must know that the worker is
    // docked, which Docked_At tells.
    Report_System_Error(30005, "Not EXIST MATCHED DOCK UNIT in KiOre::LeaveDock\n");
}

i32 KiOre::Destroy() {
    for (K2Object*& slot : slots) {
        if (!slot) continue;
        K2Object* worker = slot;
        // The slot is emptied before the release, so it never names a worker whose hold is gone.
        // No leaving order is given here.
        slot = nullptr;
        --docked;
        worker->ClearMark();
        worker->Release(0, DOCK_REF);
    }
    return Unit::Destroy();
}

i32 KiOre::TakeResource1(i32 n) {
    // Pays out no more than is left: with 5 remaining, a request for 8 returns 5 and leaves 0.
    const i32 taken = amount >= n ? n : amount;
    amount -= taken;
    if (Unit_Hooks.isLocallySelected && Unit_Hooks.isLocallySelected(this) &&
        Worker_Hooks.sitePanelEvent)
        Worker_Hooks.sitePanelEvent(this);
    return taken;
}

void KiOre::SetDockState(i32 v) {
    // The flag stops Draw and, read through GetDockState, makes KiJob::Step leave the site unless
    // its load is already thrown.
    covered = static_cast<u8>(v);
    OnPlaced();
}

void KiOre::SetKiOreAmount(i32 value) {
    amount = value;
    // Capacity rises with the amount but never falls: on a site of 1800, setting 2500 lifts it to
    // 2500, while setting 500 leaves 1800.
    if (capacity < value) capacity = value;
}

OrePlace::OrePlace() = default;

OrePlace::OrePlace(u16 definitionId) : Unit(definitionId) {
    // Replaces the 2000 from the field defaults, which stays only for a store made without a
    // definition id.
    amount = capacity = ORE_PLACE_AMOUNT;
}

i32 OrePlace::Draw(u32 clipUL, u32 clipLR, u32 view) {
    return Unit::Draw(clipUL, clipLR, view);
}

i32 OrePlace::Hit(K2Object*, i32* damage) {
    if (damage) *damage = 0;
    return 0;
}

i32 OrePlace::TakeResource1(i32 n) {
    const i32 taken = amount >= n ? n : amount;
    amount -= taken;
    return taken;
}

void OrePlace::SetOrePlaceAmount(i32 value) {
    amount = value;
    if (capacity < value) capacity = value;
}
