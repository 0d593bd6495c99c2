// The saved parts of workers, their jobs and the sites, after the unit's
// block. Units go by instance index; a loaded index must name a unit of the
// kind its place holds (a docked worker, a covered site), counts stay within
// the slots, and a job names its own worker, or the load fails.
#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "units/worker/resource_sites.h"
#include "units/worker/worker.h"

namespace {

bool Valid_Index(i32 index) {
    return index == -1 || (index >= 0 && index < _gMaxInstances);
}

// A saved reference to a worker: null for -1, else a unit of the table.
bool Resolve_Unit(i32 index, K2Object** out) {
    *out = nullptr;
    if (!Valid_Index(index)) return false;
    if (index == -1) return true;
    K2Object* o = Saved_Instance(index);
    if (!o || !o->IsUnit()) return false;
    *out = o;
    return true;
}

// The 20 dock slots; on load the number of filled ones must be the count,
// and a worker stands in one slot at most: leaving frees one slot only.
i32 SL_Slots(SaveLoadManager* s, K2Object** slots, i32 docked) {
    i32 filled = 0;
    for (i32 i = 0; i < DOCK_SLOTS; ++i) {
        i32 index = slots[i] ? slots[i]->InstanceIndex() : -1;
        if (!s->SL4(&index)) return 0;
        if (!s->IsLoading()) continue;
        if (!Resolve_Unit(index, &slots[i])) return 0;
        if (!slots[i]) continue;
        ++filled;
        for (i32 k = 0; k < i; ++k)
            if (slots[k] == slots[i]) return 0;
    }
    return !s->IsLoading() || filled == docked;
}

i32 Check_Loaded(i32 ok, const char* text, i32 code, SaveLoadManager* s) {
    if (ok) return 1;
    if (s->IsLoading() || s->Error() != SL_ERROR_NONE) return 0;
    Report_System_Error(code, "%s", text);
}

}  // namespace

i32 GatherJob::SL_Worker(SaveLoadManager* s) {
    i32 index = worker ? worker->InstanceIndex() : -1;
    if (!s->SL4(&index)) return 0;
    // A job names its own worker: -1 only while it is outside the table.
    return !s->IsLoading() || index == worker->InstanceIndex();
}

i32 OreJob::SL(SaveLoadManager* s) {
    if (!SL_Worker(s) || !s->SL4(&state) || !s->SL4(&interval) || !s->SL4(&deadline) ||
        !s->SL1(&facing) || !s->SL1(&loadTaken) || !s->SL1(&facingDropOff) || !s->SL1(&thrown))
        return 0;
    return !s->IsLoading() || (state >= 0 && state <= 3 && interval >= 0);
}

i32 KiJob::SL(SaveLoadManager* s) {
    if (!SL_Worker(s) || !s->SL4(&state) || !s->SL4(&interval) || !s->SL1(&facing) ||
        !s->SL4(&deadline) || !s->SL1(&loadTaken) || !s->SL1(&facingDropOff) || !s->SL1(&thrown))
        return 0;
    return !s->IsLoading() || (state >= 0 && state <= 3 && interval >= 0);
}

// The deadline is not saved: a loaded job's wait ends at its next step.
i32 FoodJob::SL(SaveLoadManager* s) {
    if (!SL_Worker(s) || !s->SL4(&state) || !s->SL4(&interval) || !s->SL1(&facing)) return 0;
    if (s->IsLoading()) deadline = 0;
    return !s->IsLoading() || (state >= 0 && state <= 3 && interval >= 0);
}

i32 Worker::SL(SaveLoadManager* s) {
    if (!Unit::SL(s)) {
        if (s->IsLoading() || s->Error() != SL_ERROR_NONE) return 0;
        Report_System_Error(321623, "Worker::SL ERROR0");
    }
    return Check_Loaded(Worker_SL(s), "Worker::SL ERROR1", 320623, s);
}

i32 Worker::Worker_SL(SaveLoadManager* s) {
    if (!s->SL4(&workKind) || !s->SL4(&ore) || !s->SL4(&ki) || !s->SL4(&food) || !s->SL4(&oreSite))
        return 0;
    if (s->IsLoading() && (workKind < WORK_NONE || workKind > WORK_FOOD || !Valid_Index(oreSite)))
        return 0;
    return Check_Loaded(oreJob->SL(s),
                        s->IsLoading() ? "Worker::DoSL ERROR1" : "Worker::DoSL ERROR0", 82373, s) &&
           Check_Loaded(kiJob->SL(s),
                        s->IsLoading() ? "Worker::DoSL ERROR3" : "Worker::DoSL ERROR2", 820373,
                        s) &&
           Check_Loaded(foodJob->SL(s),
                        s->IsLoading() ? "Worker::DoSL ERROR5" : "Worker::DoSL ERROR4", 820371, s);
}

// A site's amount only goes down from what it was made with: a negative one
// would pay out negative loads.
i32 KiOre::SL(SaveLoadManager* s) {
    if (!Unit::SL(s)) return 0;
    const bool ok = s->SL4(&amount) && s->SL4(&docked) && s->SL4(&capacity) && s->SL1(&covered) &&
                    (!s->IsLoading() || (amount >= 0 && docked >= 0 && docked <= DOCK_SLOTS)) &&
                    SL_Slots(s, slots, docked);
    return Check_Loaded(ok, "KiOre::SL ERROR0", 56612, s);
}

i32 OrePlace::SL(SaveLoadManager* s) {
    if (!Unit::SL(s)) return 0;
    const bool ok =
        s->SL4(&amount) && s->SL4(&capacity) && s->SL1(&hidden) && (!s->IsLoading() || amount >= 0);
    return Check_Loaded(ok, "OrePlace::SL ERROR0", 56218, s);
}

i32 Ore::SL(SaveLoadManager* s) {
    if (!Unit::SL(s)) return 0;
    i32 covered = site ? site->InstanceIndex() : -1;
    bool ok = s->SL4(&docked) && s->SL4(&covered);
    if (ok && s->IsLoading()) {
        K2Object* o = nullptr;
        ok = docked >= 0 && docked <= DOCK_SLOTS && Resolve_Unit(covered, &o);
        site = dynamic_cast<KiOre*>(o);
        // A covered site must be a KI site or an ORE deposit.
        ok = ok && (o == nullptr || site != nullptr);
    }
    ok = ok && SL_Slots(s, slots, docked);
    return Check_Loaded(ok, "Ore::SL ERROR0", 743623, s);
}

// The linked worker is a unit of the table: the village holds it and lets
// it go when it leaves.
i32 Village::SL(SaveLoadManager* s) {
    if (!Unit::SL(s)) return 0;
    K2Object* worker = nullptr;
    const bool ok =
        s->SL2(&linked) && (!s->IsLoading() || (linked >= -1 && Resolve_Unit(linked, &worker)));
    return Check_Loaded(ok, "Village::SL ERROR0", 1829123, s);
}

i32 CmdCenter::SL(SaveLoadManager* s) {
    if (!Unit::SL(s)) return 0;
    bool ok = s->SL4(&revealTarget);
    for (i32 i = 0; ok && i < REVEAL_ENTRIES; ++i)
        ok = s->SL4(&reveal[i].team) && s->SL1(&reveal[i].count);
    return Check_Loaded(ok, "CmdCenter::SL ERROR0", 668132, s);
}
