// The drop-off centres: they book delivered ore, ki and food for their
// team, pay workers for village work, turn ki projectiles into ki and send
// each worker on after a delivery.
#include <cmath>

#include "core/instance/instance_table.h"
#include "core/sched/scheduler.h"
#include "core/tables/game_tables.h"
#include "units/worker/resource_sites.h"
#include "units/worker/worker.h"
#include "units/worker/worker_hooks.h"

namespace {

// Hit looks a projectile's kind up in this list; a match is booked as ki and does no damage.
constexpr i32 KI_BULLETS[] = {3026, 3124, 3280};
constexpr i32 FULL_KI_DISTANCE = 640;
constexpr u32 CENTRE_EFFECT = 0x2000;  // first status mask

// An unset hook makes the booking do nothing, while what the caller took from or gave to the
// worker still stands.
void Book(void (*add)(i32, i32), i32 team, i32 n) {
    if (add) add(team, n);
}

// Only the first two entries are read, so both a full position and a bare x, y pair will do. The
// fraction is cut off, so 10.2 and 10.9 both count as 10.
i32 Distance_2D(const i16* a, const i16* b) {
    const double dx = a[0] - b[0];
    const double dy = a[1] - b[1];
    return static_cast<i32>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

// Below 640 the whole load is paid. From there on each full 640 costs a third of it, with
// whole-number division: a load of 30 from 1300 away loses 10 * 2 and pays 10. From 1920 the
// penalty of 30 is cut to 29, so a positive load still pays 1. A load of 0 would make the penalty
// -1, which the last test lifts to 0.
i32 Ki_Throw_Payment(i32 load, i32 distance) {
    if (distance < FULL_KI_DISTANCE) return load;
    i32 penalty = (load / 3) * (distance / FULL_KI_DISTANCE);
    if (penalty > load - 1) penalty = load - 1;
    if (penalty < 0) penalty = 0;
    return load - penalty;
}

CmdCenter::CmdCenter() {
    for (i32 i = 0; i < REVEAL_ENTRIES; ++i) reveal[i] = {i, 0};
}

CmdCenter::CmdCenter(u16 definitionId) : Unit(definitionId) {
    for (i32 i = 0; i < REVEAL_ENTRIES; ++i) reveal[i] = {i, 0};
}

// Either the own id or the copied kind is enough; centres that match neither give 0 as their
// default order.
bool CmdCenter::Answers_Like_Unit() {
    return ID() == MCC || GetKindCopy() == MCC;
}

i32 CmdCenter::GetDefaultOrder(K2Object* target, i32 unused) {
    return Answers_Like_Unit() ? Unit::GetDefaultOrder(target, unused) : 0;
}

i32 CmdCenter::GetDefaultGroundOrder(u32 xy, i32 pz, i32 unused) {
    return Answers_Like_Unit() ? Unit::GetDefaultGroundOrder(xy, pz, unused) : 0;
}

i32 CmdCenter::Destroy() {
    return Unit::Destroy();
}

// A ki projectile pays by the ground distance between its owner and this centre, and Unit::Hit is
// skipped. Without an owner the distance stays 0, which pays the full load. A null bullet has kind
// 0, matches nothing and goes to Unit::Hit.
i32 CmdCenter::Hit(K2Object* bullet, i32* damage) {
    const i32 kind = bullet ? bullet->ID() : 0;
    for (i32 ki : KI_BULLETS) {
        if (kind != ki) continue;
        if (damage) *damage = 0;
        K2Object* owner = bullet->GetOwner();
        i32 distance = 0;
        if (owner) {
            i16 from[3], at[3];
            owner->GetPosition(from);
            GetPosition(at);
            distance = Distance_2D(from, at);
        }
        Book(Worker_Hooks.addKi, team, Ki_Throw_Payment(Ki_Load(), distance));
        return 0;
    }
    return Unit::Hit(bullet, damage);
}

// Without a worker the point comes from Image_Dock_Point; with one it is the middle of the nearest
// side of the occupied rectangle. A rectangle from (10, 20) to (30, 60) and a worker at (0, 40)
// give distances 28, 10, 28 and 30, so the left side (10, 40) wins. Without a rectangle it returns
// 0 and leaves the point unwritten.
i32 CmdCenter::Dock(i16* point, K2Object* worker) {
    if (!worker) return Image_Dock_Point(this, point);
    u32 ul = 0, lr = 0;
    if (!GetOccupyRect(&ul, &lr)) return 0;
    const i32 left = Packed_X(ul), top = Packed_Y(ul), right = Packed_X(lr), bottom = Packed_Y(lr);
    const i32 midX = (left + right) / 2, midY = (top + bottom) / 2;
    // Bottom, left, top, right: the first of equally near ones is kept.
    const i16 sides[4][2] = {{static_cast<i16>(midX), static_cast<i16>(bottom)},
                             {static_cast<i16>(left), static_cast<i16>(midY)},
                             {static_cast<i16>(midX), static_cast<i16>(top)},
                             {static_cast<i16>(right), static_cast<i16>(midY)}};
    i16 from[3];
    worker->GetPosition(from);
    i32 best = 0, bestDistance = 0;
    for (i32 i = 0; i < 4; ++i) {
        const i16 p[2] = {sides[i][0], sides[i][1]};
        const i32 d = Distance_2D(from, p);
        if (i == 0 || d < bestDistance) best = i, bestDistance = d;
    }
    point[0] = sides[best][0];
    point[1] = sides[best][1];
    point[2] = z;
    Clamp_To_Map(point);
    return 1;
}

// Ore and ki workers go back to a live site, the known one before a searched one. Food workers,
// and those for whom no site is found, are moved near the centre's own dock point instead.
void CmdCenter::Send_On(K2Object* worker, i32 kind) {
    K2Object* site = nullptr;
    i32 code = 0;
    auto* w = dynamic_cast<Worker*>(worker);
    if (kind == WORK_ORE) {
        K2Object* remembered = w ? Saved_Instance(w->GetOreSiteIndex()) : nullptr;
        // The saved index may name something else by now, so the kind and the life state are both
        // checked before it is used.
        if (remembered && remembered->ID() == ORE_DEPOSIT && remembered->GetLifeState() == 0)
            site = remembered;
        else if (Worker_Hooks.findOreSite)
            site = Worker_Hooks.findOreSite(worker, 1);
        code = ORDER_MINE_ORE;
    } else if (kind == WORK_KI) {
        auto* held = static_cast<UnitTarget*>(worker->GetTarget1());
        if (held && held->unit && held->unit->GetLifeState() == 0)
            site = held->unit;
        else if (Worker_Hooks.findKiSite)
            site = Worker_Hooks.findKiSite(worker, 1);
        code = ORDER_DRAW_KI;
    }
    Cmd next{};
    if (site) {
        next = Worker_Order(worker, code, site);
    } else {
        i16 point[3];
        Dock(point, nullptr);
        next = Worker_Move_Near(worker, point);
    }
    worker->SetCmd(&next);
}

// GetResourceTotal is read here as the kind of work, which selects the case. Ore and ki workers
// are sent on even when their load is too small to book; a null worker or an unknown kind returns
// 0 and keeps its order.
i32 CmdCenter::CanDock(K2Object* worker) {
    if (!worker) return 0;
    const WorkerHooks& h = Worker_Hooks;
    const i32 kind = worker->GetResourceTotal();
    switch (kind) {
        case WORK_ORE: {
            const i32 carried = worker->GetResource1();
            // The whole carried amount is booked, even above the load size. The test against 0
            // keeps an empty worker out should the load size be 0.
            if (carried >= Ore_Load() && carried > 0) {
                worker->TakeResource1(carried);
                Book(h.addOre, team, carried);
            }
            break;
        }
        case WORK_KI: {
            const i32 carried = worker->GetResource2();
            if (carried >= Ki_Load() && carried > 0) {
                worker->TakeResource2(carried);
                Book(h.addKi, team, carried);
            }
            break;
        }
        case WORK_FOOD: {
            const i32 carried = worker->GetResource3();
            if (carried < FOOD_LOAD) {
                // The worker comes for its payment.
                if (h.teamOre && h.teamOre(team) >= Village_Ore_Payment()) {
                    // Ki is paid only after the ore payment went through, so a team short of ore
                    // pays neither. This branch returns without Send_On, so the worker gets no new
                    // command here.
                    Book(h.subOre, team, Village_Ore_Payment());
                    worker->AddResource1(Village_Ore_Payment());
                    if (h.teamKi && h.teamKi(team) >= Village_Ki_Payment()) {
                        Book(h.subKi, team, Village_Ki_Payment());
                        worker->AddResource2(Village_Ki_Payment());
                    }
                }
                return 1;
            }
            // A full load is delivered and paid for in the same visit, and the worker is then sent
            // on.
            worker->TakeResource3(carried);
            Book(h.addFood, team, carried);
            Book(h.subOre, team, Village_Ore_Payment());
            Book(h.subKi, team, Village_Ki_Payment());
            worker->AddResource1(Village_Ore_Payment());
            worker->AddResource2(Village_Ki_Payment());
            break;
        }
        default:
            return 0;
    }
    Send_On(worker, kind);
    return 1;
}

i32 CmdCenter_Job(Task*) {
    return 0;
}

// The cast also fails for null, so anything but a centre returns 0 untouched.
i32 EndCenterEffect(K2Object* unit) {
    if (!dynamic_cast<CmdCenter*>(unit)) return 0;
    unit->ClearEffect(static_cast<i32>(CENTRE_EFFECT), 0);
    return 1;
}
