// The unit's queue of at most nine orders, front first. A queued order holds
// counted references on the objects it names until it is dropped or ends.
#include "core/object/cmd_refs.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit.h"

i32 Unit::PopOrder(Cmd* out) {
    if (queuedCount == 0) return 0;
    *out = queue[0];
    for (i32 i = 1; i < queuedCount; ++i) queue[i - 1] = queue[i];
    --queuedCount;
    queue[queuedCount] = Cmd{};
    return 1;
}

i32 Unit::RemoveOrderAt(i32 i) {
    if (i < 0 || i >= queuedCount) return 0;
    Cmd_ReleaseTargetRefs(&queue[i]);
    for (i32 k = i + 1; k < queuedCount; ++k) queue[k - 1] = queue[k];
    --queuedCount;
    queue[queuedCount] = Cmd{};
    return 1;
}

void Unit::Insert_Order(i32 pos, const Cmd* c, bool actorRule) {
    for (i32 k = queuedCount; k > pos; --k) queue[k] = queue[k - 1];
    Cmd& q = queue[pos];
    q = *c;
    if (actorRule && q.unit != InstanceIndex() &&
        (q.code == ORDER_ATTACK || q.code == ORDER_WHERE_ATTACK))
        q.param2 = 0;
    ++queuedCount;
    Cmd_AddTargetRefs(&q);
}

void Unit::Drop_Queue() {
    while (RemoveOrderAt(queuedCount - 1)) {
    }
}

// With nothing running and nothing queued no fetch task is pending: ending
// the (empty) current order schedules one for the order about to be queued.
void Unit::Start_Fetch_If_Idle() {
    if (orderPhase == 0 && queuedCount == 0) EndOrder();
}

bool Unit::Is_Standing() const {
    i32 code = currentOrder.code;
    return code == ORDER_STAND || code == ORDER_HOLD || code == ORDER_GUARD;
}
