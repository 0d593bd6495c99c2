// Orders 9000 (place a structure and build it) and 8001 (resume an
// unfinished one): the walk to the build spot beside the footprint, the
// start of the worker's WorkBuild work and the end when the structure
// reports itself built.
#include <cmath>

#include "core/instance/instance_table.h"
#include "units/build/build_bits.h"
#include "units/build/build_position.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_factory.h"
#include "units/unit/unit_hooks.h"

namespace {

constexpr i32 REACH = 50;
constexpr i32 RIDER_REACH = 70;
constexpr u32 SITE_REF = 99995106;
constexpr u32 BUILDER_RELEASE_SITE = 99995107;

void Panel(i32 event) {
    if (Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(event);
}

}  // namespace

K2Object* Unit::Build_Carrier() {
    return ridingFlag && carrierIndex >= 0 ? Index2Ptr(carrierIndex) : nullptr;
}

// A worker leaving an unfinished structure lets it wait for the next
// builder (8001); it is not sold.
void Unit::Leave_Site(K2Object* site) {
    if (!site || site->GetLifeState() == 1 || site->IsBuilt()) return;
    if (site->GetBuilderIndex() == InstanceIndex()) {
        site->SetBuilderIndex(-1);
        Release(0, BUILDER_RELEASE_SITE);
    }
    if (site->TestEffect(BIT_UNDER_CONSTRUCTION, 0)) site->SetEffect(0, BIT_WAITS_FOR_BUILDER);
}

// Whatever ends the work, the worker leaves its structure to the next
// builder (unless it stands finished), lets go of its work's mark and takes
// commands again, and so does its carrier.
void Unit::End_Build() {
    ClearEffect(BIT_BUILDING, 0);
    Leave_Site(target1.unit);
    target1.Release();
    target2.Release();
    constructionCounter = 0;
    Select();
    if (K2Object* carrier = Build_Carrier()) carrier->Select();
    if (!carrierFlag) ClearMark();
    End_Unless_Held();
}

// Within reach of the build spot and on its level; a rider measures from
// its carrier, and the level counts only for a carrier on the ground.
bool Unit::Within_Build_Reach(K2Object* carrier) {
    const i16* spot = target2.GetPosition();
    if (!spot) return false;
    i16 at[3];
    (carrier ? carrier : this)->GetPosition(at);
    const double dx = at[0] - spot[0];
    const double dy = at[1] - spot[1];
    const i32 reach = carrier ? RIDER_REACH : REACH;
    if (std::sqrt(dx * dx + dy * dy) > reach) return false;
    const bool level = !carrier || carrier->IsGroundUnit();
    return !level || at[2] == spot[2];
}

i32 Unit::CmdBuild() {
    return Build_Order(false);
}

i32 Unit::CmdBuildAt() {
    return Build_Order(true);
}

i32 Unit::Build_Order(bool resume) {
    const Cmd& order = currentOrder;
    if (IsStructure()) {
        // The structure is its own builder.
        if (!resume)
            CreateUnit(InstanceIndex(), order.param1, Pack_XY(order.x, order.y), order.z, team);
        End_Order_Now();
        if (markerShown) Panel(PANEL_SHOWN_CHANGED);
        return 1;
    }
    K2Object* carrier = Build_Carrier();
    if (newOrder) {
        ClearEffect(BIT_BUILDING, 0);
        constructionCounter = 0;
        if (holdCount == 0) End_Build();
        return 1;
    }
    if (TestEffect(BIT_STUNNED, 0)) return 1;
    if (orderPhase == 1) return Build_Walk(resume, carrier);
    return Build_Work(resume, carrier);
}

i32 Unit::Build_Walk(bool resume, K2Object* carrier) {
    const Cmd& order = currentOrder;
    target1.Release();
    target2.Release();
    constructionCounter = 0;
    i32 kind = order.param1, px = order.x, py = order.y, pz = order.z;
    if (resume) {
        K2Object* site = Index2Ptr(order.param1);
        if (!site || !site->IsUnit() || !site->IsStructure()) {
            End_Build();
            return 1;
        }
        i16 at[3];
        site->GetPosition(at);
        kind = site->ID(), px = at[0], py = at[1], pz = at[2];
    }
    K2Object* walker = carrier ? carrier : this;
    i16 from[3];
    walker->GetPosition(from);
    i16 spot[3];
    GetBuildPosition(spot, kind, px, py, pz, from[0], from[1], walker);
    target2.SetPosition(Pack_XY(spot[0], spot[1]), spot[2]);
    auto* m = static_cast<Movement*>(walker->GetMover());
    if (m && m->MoveTo(spot, 0, MOVE_MODE)) {
        SetEffect(BIT_BUILDING, 0);
        orderPhase = 2;
        return 1;
    }
    End_Build();
    return 1;
}

i32 Unit::Build_Work(bool resume, K2Object* carrier) {
    WorkOrder* work = workOrders[WORK_BUILD];
    K2Object* site = target1.unit;
    const bool walking = (carrier ? carrier->IsMoverActive() : Mover_State() != 0) != 0;
    if ((!work || carrierFlag) && !walking) {
        End_Build();
        return 1;
    }
    if (constructionCounter == 1 && (!site || site->GetLifeState() == 1)) {
        End_Build();
        return 1;
    }
    // Cleared by someone else; the structure's completion frees its builder
    // this way too.
    if (!TestEffect(BIT_BUILDING, 0)) {
        End_Build();
        return 1;
    }
    if (site && site->IsBuilt()) {
        if (markerShown) Panel(PANEL_CONSTRUCTION_FINISHED);
        End_Build();
        if (!IsStructure()) SetAction(1);
        return 1;
    }
    if (!walking && GetMark() == 0) return Build_Start(resume, carrier, work);
    if (GetMark() && work->GetState() == 0 && site) {
        i16 point[3];
        auto* m = static_cast<Movement*>((carrier ? carrier : this)->GetMover());
        if (site->GetApproachPoint(point) && m && m->MoveTo(point, 0, MOVE_MODE)) {
            // The next round of work starts where the worker now goes: the
            // reach check measures from there, not from the first spot, or a
            // worker stepping around its structure would abandon it.
            target2.Release();
            target2.SetPosition(Pack_XY(point[0], point[1]), point[2]);
            if (!carrierFlag) ClearMark();
        } else {
            End_Build();
        }
    }
    return 1;
}

i32 Unit::Build_Start(bool resume, K2Object* carrier, WorkOrder* work) {
    if (!Within_Build_Reach(carrier)) {
        End_Build();
        return 1;
    }
    const Cmd& order = currentOrder;
    if (resume) {
        K2Object* site = Index2Ptr(order.param1);
        // After the first round the structure is this worker's and waits for
        // nobody: the work goes on from the next approach point as it does
        // for the worker that placed it.
        const bool taken = site && site == target1.unit && constructionCounter == 1;
        if (!taken &&
            (!site || site->GetLifeState() == 1 || !site->TestEffect(0, BIT_WAITS_FOR_BUILDER))) {
            End_Build();
            return 1;
        }
        if (!taken) {
            site->ClearEffect(0, BIT_WAITS_FOR_BUILDER);
            target1.SetUnit(site, SITE_REF);
            site->SetBuilderIndex(InstanceIndex());
            Begin_Site_Work(carrier);
        }
    } else if (!target1.unit) {
        const i32 noBlock = GetNoBlock();
        SetNoBlock(1);
        const i32 carrierNoBlock = carrier ? carrier->GetNoBlock() : 0;
        if (carrier) carrier->SetNoBlock(1);
        // The worker is the builder: the structure holds it and waits for it.
        Unit* site =
            CreateUnit(InstanceIndex(), order.param1, Pack_XY(order.x, order.y), order.z, team);
        SetNoBlock(noBlock);
        if (carrier) carrier->SetNoBlock(carrierNoBlock);
        if (!site) {
            End_Build();
            return 1;
        }
        target1.SetUnit(site, SITE_REF);
        Begin_Site_Work(carrier);
    }
    if (!work->Start(0)) {
        End_Build();
        return 1;
    }
    if (!carrierFlag) SetMark();
    return 1;
}

void Unit::Begin_Site_Work(K2Object* carrier) {
    SetEffect(BIT_BUILDING, 0);
    if (markerShown) Panel(PANEL_CONSTRUCTION_STARTED);
    Deselect();
    if (carrier) carrier->Deselect();
    constructionCounter = 1;
}
