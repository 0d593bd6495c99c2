// The four gathering orders: 4001 draws ki at a KI site, 4002 mines an ORE
// deposit, 4003 works a village (fetching the payment first when short) and
// 4004 delivers to a drop-off. The first holder holds the site, the second
// the drop-off. The handlers run when the order starts, when a walk ends and
// when a job hands back.
#include "core/instance/instance_table.h"
#include "core/tables/game_tables.h"
#include "units/unit/unit_consts.h"
#include "units/worker/resource_sites.h"
#include "units/worker/worker.h"
#include "units/worker/worker_hooks.h"

namespace {

constexpr u32 SITE_HOLD_REF = 99996001;
constexpr u32 DROP_OFF_HOLD_REF = 99996002;
constexpr i32 ACTION_CARRY = 2;
constexpr i32 ACTION_WORK_POSE = 8;
constexpr i32 WORK_POSE_SUB_KIND = 2;
constexpr i32 NO_POSE_SUB_KIND = 8;
constexpr i32 WORK_SOUNDS[3] = {428, 429, 430};  // by tribe 1..3
constexpr i32 DROP_OFF_REACH = 64;

bool Alive(K2Object* o) {
    return o && o->GetLifeState() == 0;
}

K2Object* Find_Drop_Off_Near(i32 team, K2Object* unit) {
    return Worker_Hooks.findDropOff ? Worker_Hooks.findDropOff(team, unit) : nullptr;
}

K2Object* Find_Drop_Off_At(i32 team, K2Object* site) {
    if (!Worker_Hooks.findDropOffAt) return nullptr;
    i16 at[3];
    site->GetPosition(at);
    return Worker_Hooks.findDropOffAt(team, Pack_XY(at[0], at[1]), at[2]);
}

}  // namespace

void Worker::End_Gather() {
    target1.Release();
    target2.Release();
    orderPhase = 0;
    EndOrder();
}

bool Worker::Give_Up() {
    newOrder = 1;
    if (holdCount != 0) return true;
    End_Gather();
    return true;
}

void Worker::Give_Up_And_End() {
    newOrder = 1;
    End_Gather();
}

// An order is outside input: one that names no unit, or a unit of another
// kind than the order's, ends quietly.
K2Object* Worker::Order_Target(i32 code) {
    K2Object* o = Saved_Instance(currentOrder.param1);
    if (!o || !o->IsUnit()) return nullptr;
    const i32 kind = o->ID();
    switch (code) {
        case ORDER_DRAW_KI:
            return Is_Ki_Site_Kind(kind) ? o : nullptr;
        case ORDER_MINE_ORE:
            return kind == ORE_DEPOSIT ? o : nullptr;
        case ORDER_WORK_VILLAGE:
            return o->IsUnkillable() ? o : nullptr;
        default:
            return Is_Drop_Off_Kind(kind) || kind == MCC ? o : nullptr;
    }
}

bool Worker::Walk_To(const i16* point) {
    auto* m = static_cast<Movement*>(GetMover());
    return m && m->MoveTo(point, 0, MOVE_MODE);
}

// A centre's dock points lie on the edge of its footprint, where the walk
// never ends: the worker walks up to the building itself, which does not
// block its last steps, and stops within reach.
bool Worker::Walk_To_Building(K2Object* building) {
    auto* m = static_cast<Movement*>(GetMover());
    if (!m || !m->MoveToObject(building, DROP_OFF_REACH, MOVE_MODE)) return false;
    m->SetTargetNoBlock(1);
    return true;
}

bool Worker::Take_Site(K2Object* site, bool remember, i16* point) {
    target1.Release();
    target1.SetUnit(site, SITE_HOLD_REF);
    if (remember) oreSite = site->InstanceIndex();
    return site->Dock(point, nullptr) != 0;
}

bool Worker::Has_Payment() {
    return ki >= Village_Ki_Payment() && ore >= Village_Ore_Payment();
}

// The first phase of a gathering order: a site at the source, the team's
// drop-off nearest it held, and the walk to the site begun.
i32 Worker::Go_To_Source(K2Object* source, i32 kind) {
    if (!Alive(source)) return Give_Up(), 1;
    i16 point[3];
    const bool ore = kind == WORK_ORE;
    const bool docked = Take_Site(source, ore, point);
    K2Object* drop = Find_Drop_Off_At(team, source);
    target2.Release();
    if (!Alive(drop)) {
        // Only the ki gatherer tells that it has nowhere to bring its load.
        if (!ore) noDropOff = WORK_KI;
        return Give_Up(), 1;
    }
    target2.SetUnit(drop, DROP_OFF_HOLD_REF);
    if (!docked) return 1;
    if (!Walk_To(point)) return Give_Up(), 1;
    workKind = kind;
    orderPhase = 2;
    return 1;
}

// A move on to the next site of a spent source: true once the walk began;
// a walk that cannot start ends the order.
bool Worker::Walk_To_Next(K2Object* next, bool remember) {
    i16 point[3];
    if (!Take_Site(next, remember, point)) return false;
    if (!Walk_To(point)) {
        End_Gather();
        return false;
    }
    return true;
}

i32 Worker::CmdGatherOre() {
    if (newOrder) {
        if (holdCount == 0) End_Gather();
        return 1;
    }
    if (orderPhase == 1) return Go_To_Source(Order_Target(ORDER_MINE_ORE), WORK_ORE);
    K2Object* site = target1.unit;
    if (!Alive(site)) {
        Give_Up_And_End();
        return 1;
    }
    if (oreJob->GetState() == 2) {
        K2Object* next = Worker_Hooks.findOreSite ? Worker_Hooks.findOreSite(site, 1) : nullptr;
        if (!next) {
            oreJob->SetState(3);
            return 1;
        }
        if (Walk_To_Next(next, true)) oreJob->SetState(0);
        return 1;
    }
    if (Mover_State() != 0) return 1;
    if (oreJob->GetState() == 0 && !oreJob->Start(this)) Give_Up_And_End();
    return 1;
}

void Worker::Take_Work_Pose() {
    const i32 sub = GetSubKind();
    if (ridingFlag) {
        SetAction(ACTION_RIDE);
    } else if (sub == WORK_POSE_SUB_KIND) {
        if (HasMotionCut(ACTION_WORK_POSE, 1)) {
            SetAction(ACTION_WORK_POSE);
            PushMotion(1, 1, 1);
        } else {
            SetAction(ACTION_STAND);
        }
    } else if (sub != NO_POSE_SUB_KIND) {
        SetAction(ACTION_STAND);
    }
}

i32 Worker::Start_Ki_Job() {
    if (kiJob->GetState() != 0) return 1;
    Take_Work_Pose();
    if (!kiJob->Start(this)) Give_Up_And_End();
    return 1;
}

i32 Worker::CmdGatherKi() {
    if (newOrder) {
        if (holdCount == 0) End_Gather();
        return 1;
    }
    if (orderPhase == 1) return Go_To_Source(Order_Target(ORDER_DRAW_KI), WORK_KI);
    K2Object* site = target1.unit;
    if (!Alive(site)) {
        Give_Up_And_End();
        return 1;
    }
    if (kiJob->GetState() == 3) {
        K2Object* next = Worker_Hooks.findKiSite ? Worker_Hooks.findKiSite(site, 1) : nullptr;
        if (next) {
            if (Walk_To_Next(next, false)) kiJob->SetState(0);
        } else if (site->GetResource2() > 0) {
            kiJob->SetState(2);
        } else {
            kiJob->SetState(0);
            End_Gather();
        }
        return 1;
    }
    if (Mover_State() != 0) return 1;
    return Start_Ki_Job();
}

i32 Worker::CmdWork() {
    if (newOrder) {
        if (holdCount == 0) End_Gather();
        return 1;
    }
    K2Object* village = Order_Target(ORDER_WORK_VILLAGE);
    if (orderPhase == 1) {
        if (!Alive(village)) return Give_Up(), 1;
        target1.Release();
        target2.Release();
        target1.SetUnit(village, SITE_HOLD_REF);
        i16 point[3];
        if (!Has_Payment()) {
            K2Object* drop = Find_Drop_Off_Near(team, this);
            if (!Alive(drop)) {
                Give_Up_And_End();
                return 1;
            }
            target2.SetUnit(drop, DROP_OFF_HOLD_REF);
            if (!drop->Dock(point, this)) return 1;
            if (!Walk_To_Building(drop)) return Give_Up(), 1;
            workKind = WORK_FOOD;
            orderPhase = 2;
            return 1;
        } else if (!village->Dock(point, this)) {
            return 1;
        }
        if (!Walk_To_Building(village)) return Give_Up(), 1;
        workKind = WORK_FOOD;
        orderPhase = 2;
        return 1;
    }
    K2Object* held = target1.unit;
    if (!Alive(held)) {
        Give_Up_And_End();
        return 1;
    }
    K2Object* drop = target2.unit;
    if (!Has_Payment() && !Alive(drop)) {
        Give_Up_And_End();
        return 1;
    }
    if (Mover_State() != 0) return 1;
    if (Has_Payment()) {
        if (foodJob->GetState() != 0) return 1;
        if (!foodJob->Start(this)) {
            Give_Up_And_End();
            return 1;
        }
        const i32 tribe = GetTribeById(ID());
        if (tribe >= 1 && tribe <= 3 && Worker_Hooks.playSoundAt)
            Worker_Hooks.playSoundAt(this, WORK_SOUNDS[tribe - 1]);
        return 1;
    }
    const bool teamPays = Worker_Hooks.teamKi && Worker_Hooks.teamOre &&
                          Worker_Hooks.teamKi(team) >= Village_Ki_Payment() &&
                          Worker_Hooks.teamOre(team) >= Village_Ore_Payment();
    i16 point[3];
    if (!teamPays || !drop->CanDock(this) || !held->Dock(point, this) || !Walk_To_Building(held))
        Give_Up_And_End();
    return 1;
}

i32 Worker::CmdWorkDone() {
    if (newOrder) {
        if (holdCount == 0) End_Gather();
        return 1;
    }
    if (orderPhase == 1) {
        K2Object* drop = Order_Target(ORDER_DELIVER);
        if (!Alive(drop)) return Give_Up(), 1;
        target2.Release();
        target2.SetUnit(drop, DROP_OFF_HOLD_REF);
        i16 point[3];
        if (!drop->Dock(point, this)) return 1;
        if (workKind == WORK_ORE) {
            if (!Walk_To_Building(drop)) return Give_Up(), 1;
            SetAction(HasMotionCut(ACTION_CARRY, 1) ? ACTION_CARRY : ACTION_STAND);
            orderPhase = 2;
            return 1;
        }
        if (!GetMark()) drop->CanDock(this);
        Give_Up_And_End();
        return 1;
    }
    if (Mover_State() != 0 || GetMark()) return 1;
    K2Object* drop = target2.unit;
    if (Alive(drop) && drop->ID() != MCC) {
        drop->CanDock(this);
    } else if (K2Object* other = Find_Drop_Off_Near(team, this)) {
        Cmd again = Worker_Order(this, ORDER_DELIVER, other);
        AddCmd(&again);
    } else if (workKind == WORK_ORE || workKind == WORK_KI) {
        noDropOff = static_cast<u8>(workKind);
    }
    Give_Up_And_End();
    return 1;
}
