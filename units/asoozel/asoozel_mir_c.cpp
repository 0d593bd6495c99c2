/*
 * Keeps an escort's link to its mothership and flies it back aboard. The link is a counted
 * reference, taken in SetMothership and given back by MothershipGone or LeaveMothership, whichever
 * comes first, as both clear the pointer. The return order starts the flight in phase 1 and waits
 * for the mover in phase 2.
 */
#include "core/instance/instance_table.h"
#include "units/asoozel/asoozel_mir_b.h"
#include "units/asoozel/escort_orders.h"
#include "units/move/movement.h"

namespace {

constexpr i32 MOTHERSHIP_REF = 0;
constexpr u32 MOTHERSHIP_SET_SITE = 42653743;
constexpr u32 MOTHERSHIP_GONE_SITE = 22346666;
constexpr u32 MOTHERSHIP_LEFT_SITE = 43573457;
// The mothership's movement notes which escort flies back to it.
constexpr i32 RETURNING_BIT_A = 1;
constexpr i32 RETURNING_BIT_B = 2;
constexpr i32 DOCK_MOVE_MODE = 3;

}  // namespace

i32 AsoozelMirC::SetMothership(i32 index) {
    auto* m = dynamic_cast<AsoozelMirB*>(Saved_Instance(index));
    // A second mothership is refused because overwriting the pointer would lose the reference held
    // on the first.
    if (mothership || !m) return 0;
    mothership = m;
    m->AddRef(MOTHERSHIP_REF, MOTHERSHIP_SET_SITE);
    return 1;
}

i32 AsoozelMirC::MothershipGone() {
    if (!mothership) return 0;
    // Only the escort's side of the link is dropped; unlike LeaveMothership, this leaves the
    // mothership's place alone.
    mothership->Release(MOTHERSHIP_REF, MOTHERSHIP_GONE_SITE);
    mothership = nullptr;
    return 1;
}

i32 AsoozelMirC::LeaveMothership() {
    if (!mothership) return 0;
    Unit* m = mothership;
    // DetachPart releases the mothership's reference on this escort, so the pointer is cleared
    // first and only the local m is used afterwards. The mothership is released last, as
    // DetachPart still needs it.
    mothership = nullptr;
    m->DetachPart(InstanceIndex());
    m->Release(MOTHERSHIP_REF, MOTHERSHIP_LEFT_SITE);
    return 1;
}

i32 AsoozelMirC::ChangeTeam(i32 t) {
    const i32 r = Unit::ChangeTeam(t);
    LeaveMothership();
    return r;
}

void AsoozelMirC::Set_Returning(bool on) {
    if (!mothership) return;
    auto* m = static_cast<Movement*>(mothership->GetMover());
    if (!m) return;
    const i32 bit = ID() == ESCORT_A ? RETURNING_BIT_A : RETURNING_BIT_B;
    const i32 bits = m->GetReturningParts();
    // Only this escort's bit changes: if both are returning, the bits are 3, and clearing 1140's
    // leaves 2.
    m->SetReturningParts(on ? bits | bit : bits & ~bit);
}

void AsoozelMirC::End_Return() {
    Set_Returning(false);
    if (auto* m = static_cast<Movement*>(GetMover())) m->SetDockMode(0);
    orderPhase = 0;
    EndOrder();
}

// An escort whose mothership is gone, or that is no longer one of its
// places, ends the order where it is.
i32 AsoozelMirC::CmdReturnToMothership() {
    auto* m = static_cast<Movement*>(GetMover());
    if (newOrder) {
        if (holdCount == 0) End_Return();
        return 1;
    }
    if (orderPhase == 1) {
        const i32 place = mothership ? mothership->PartIndexOf(InstanceIndex()) : -1;
        if (!Escort_Live(mothership) || place < 0 || !m ||
            !m->MoveToObject(mothership, 0, DOCK_MOVE_MODE)) {
            End_Return();
            return 1;
        }
        Set_Returning(true);
        m->SetTargetNoBlock(1);
        // Mode 0 means not docking, so places 0 and 1 become modes 1 and 2.
        m->SetDockMode(place + 1);
        orderPhase = 2;
        return 1;
    }
    if (Mover_State() != 0) return 1;
    Set_Returning(false);
    if (m) m->SetDockMode(0);
    // Taken aboard, the escort's orders were cleared with it.
    if (Escort_Live(mothership) && mothership->PartReturned(InstanceIndex())) return 1;
    End_Return();
    return 1;
}
