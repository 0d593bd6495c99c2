// The buildings that stand on a KI site or ORE deposit: they hide the site
// while they stand, take one worker in at a time and pass the site's ore on.
#include "engine/base/game_services.h"
#include "units/worker/resource_sites.h"
#include "world/map/map.h"

namespace {

constexpr u32 INSIDE_REF = 99996301;
constexpr i32 COVERED_KINDS[] = {1556, 1557, 1558, ORE_DEPOSIT};

}  // namespace

// Defined in ki_ore.cpp and not declared in the header, so a change to its parameters must be
// repeated here.
Cmd Order_On_Leaving(K2Object* site, K2Object* worker);

i32 Ore::Cover_Site() {
    site = nullptr;
    if (!CurrentMap) return 0;
    for (i32 kind : COVERED_KINDS) {
        // Looks at the building's own position, so Place and ProcessBuild call this only after the
        // unit's part has succeeded. The first kind in the list that is found wins.
        auto* found = dynamic_cast<KiOre*>(CurrentMap->FindObjectOfTypeAt(x, y, kind));
        if (!found) continue;
        site = found;
        site->SetDockState(1);
        return 1;
    }
    return 0;
}

i32 Ore::Place(u32 xy, i32 pz) {
    if (!Unit::Place(xy, pz)) return 0;
    // The result is also 0 when the unit was placed but no site lies beneath it.
    return Cover_Site();
}

i32 Ore::ProcessBuild(u32 xy, i32 pz, i32 strict, i32 flag) {
    if (!Unit::ProcessBuild(xy, pz, strict, flag)) return 0;
    return Cover_Site();
}

i32 Ore::Dock(i16* point, K2Object*) {
    return Image_Dock_Point(this, point);
}

bool Ore::Holds(const K2Object* worker) const {
    for (const K2Object* slot : slots)
        if (slot && slot == worker) return true;
    return false;
}

i32 Ore::CanDock(K2Object* worker) {
    if (!worker || docked != 0) return 0;
    for (K2Object*& slot : slots) {
        if (slot) continue;
        slot = worker;
        ++docked;
        worker->SetMark();
        // Unlike at an open site, the worker leaves the map while inside, so LeaveDock has to
        // place it again.
        worker->RemoveIfInserted();
        worker->AddRef(0, INSIDE_REF);
        return 1;
    }
    return 0;
}

i32 Ore::LeaveDock(K2Object* worker, i32 giveOrder) {
    for (K2Object*& slot : slots) {
        if (slot != worker || !worker) continue;
        i16 point[3];
        Dock(point, worker);
        // PlaceEx stands first in the test so that the worker is put back whatever giveOrder says.
        // An order follows only if that succeeded; the slot and the reference are given up either
        // way.
        if (worker->PlaceEx(Pack_XY(point[0], point[1]), point[2]) && giveOrder) {
            const Cmd next = Order_On_Leaving(this, worker);
            worker->SetCmd(&next);
        }
        worker->ClearMark();
        slot = nullptr;
        --docked;
        worker->Release(0, INSIDE_REF);
        return 1;
    }
    Report_System_Error(30000, "Not EXIST MATCHED DOCK UNIT in Ore::LeaveDock\n");
}

// The workers inside stay off the map: their jobs find the site gone.
i32 Ore::Destroy() {
    for (K2Object*& slot : slots) {
        if (!slot) continue;
        K2Object* worker = slot;
        slot = nullptr;
        --docked;
        worker->ClearMark();
        worker->Release(0, INSIDE_REF);
    }
    // Uncovers the site, so that it draws again and its dock state no longer turns ki workers
    // away.
    if (site) site->SetDockState(0);
    return Unit::Destroy();
}

i32 Ore::GetResource1() {
    return site ? site->GetResource1() : 0;
}

i32 Ore::TakeResource1(i32 n) {
    // The building has no stock of its own: the covered site's amount drops and its cap applies,
    // so 50 asked of a site with 30 pays 30.
    return site ? site->TakeResource1(n) : 0;
}

i32 Ore::GetOreAmount() {
    return site ? site->GetOreAmount() : 0;
}

i32 Ore::GetOreCapacity() {
    return site ? site->GetOreCapacity() : 0;
}
