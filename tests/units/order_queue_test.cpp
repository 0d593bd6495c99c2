// The unit's order queue: the three deliveries and their raw forms, the
// actor rule of attacks, orders passed between a rider and its carrier,
// dormant units, the build-cost reservation of computer teams' workers and
// the references queued orders hold.
#include <functional>
#include <vector>

#include "tests/units/order_fixture.h"
#include "units/orders/order_codes.h"

namespace order_test {
namespace {

using Delivery = i32 (K2Object::*)(const Cmd*);

// The tests never delete the units they create: TearDown deletes every object still in the
// instance table, then shuts down the scheduler and the heap.
class OrderQueue : public OrderEnv {};

// Each case fills a new unit's queue through AddCmd, delivers order 5555 in one way and compares
// the whole queue, so a wrong position shows as well as a wrong count.
TEST_F(OrderQueue, DeliveriesKeepTheQueueRules) {
    // Nine orders are the most the queue takes. None of these codes is one that a replace keeps
    // (5019, 5020 and 6024), so SetCmd over this list leaves just the new order.
    const std::vector<i32> full = {3000, 3001, 3003, 3004, 4013, 5001, 5002, 5003, 5008};
    struct Case {
        const char* what;
        std::vector<i32> queued;
        // A member pointer lets one loop run the checked deliveries (AddCmd, SetCmd, PushCmd) and
        // the raw ones (AppendOrder, ReplaceOrders, PushOrder) alike.
        Delivery deliver;
        i32 result;
        std::vector<i32> after;
    };
    const Case cases[] = {
        {"append", {3000}, &K2Object::AddCmd, 1, {3000, 5555}},
        {"a tenth append is refused", full, &K2Object::AddCmd, 0, full},
        {"a tenth raw append is refused", full, &K2Object::AppendOrder, 0, full},
        {"replace keeps buying, selling and landing",
         {5019, 3000, 5020, 6024},
         &K2Object::SetCmd,
         1,
         {5019, 5020, 6024, 5555}},
        {"replace over a full queue", full, &K2Object::SetCmd, 1, {5555}},
        {"replace over a queue full of kept orders drops the newest",
         {5019, 5020, 6024, 5019, 5020, 6024, 5019, 5020, 6024},
         &K2Object::SetCmd,
         1,
         {5019, 5020, 6024, 5019, 5020, 6024, 5019, 5020, 5555}},
        {"raw replace drops everything", {5019, 6024}, &K2Object::ReplaceOrders, 1, {5555}},
        {"push goes first", {3000, 3001}, &K2Object::PushCmd, 1, {5555, 3000, 3001}},
        {"push on a full queue drops the ninth",
         full,
         &K2Object::PushCmd,
         1,
         {5555, 3000, 3001, 3003, 3004, 4013, 5001, 5002, 5003}},
        {"raw push on a full queue drops the ninth",
         full,
         &K2Object::PushOrder,
         1,
         {5555, 3000, 3001, 3003, 3004, 4013, 5001, 5002, 5003}},
    };
    for (const Case& k : cases) {
        auto* u = new TestUnit(SOLDIER);
        for (i32 code : k.queued) {
            Cmd q = Order(code, u);
            ASSERT_EQ(u->AddCmd(&q), 1);
        }
        // Taken after the setup orders are queued, so the difference below comes from the tested
        // delivery alone.
        const i32 refs = u->refCount;
        Cmd c = Order(5555, u);
        EXPECT_EQ((u->*k.deliver)(&c), k.result) << k.what;
        EXPECT_EQ(u->Codes(), k.after) << k.what;
        // Category 5 names the actor: one reference per order queued.
        const i32 queuedBefore = static_cast<i32>(k.queued.size());
        // The change in references must match the change in queue length. Replacing the full queue
        // gives 1 - 9 = -8, a refused append gives 0, and a push on a full queue also gives 0,
        // because the dropped ninth order returns its reference while the new one takes its own.
        EXPECT_EQ(u->refCount - refs, static_cast<i32>(k.after.size()) - queuedBefore) << k.what;
    }
}

// A plain append raises the flag only behind the waiting orders listed here (3002, 4005, 6000).
// Replace and both pushes raise it even while order 3000 runs, and the raw append leaves it down
// even behind 3002.
TEST_F(OrderQueue, NewOrderFlagFollowsTheDelivery) {
    struct Case {
        const char* what;
        i32 current;
        Delivery deliver;
        u8 flag;
    };
    const Case cases[] = {
        {"append behind a running order", 3000, &K2Object::AddCmd, 0},
        {"append behind a stand order", 3002, &K2Object::AddCmd, 1},
        {"append behind a hold order", 4005, &K2Object::AddCmd, 1},
        {"append behind a guard order", 6000, &K2Object::AddCmd, 1},
        {"raw append behind a stand order", 3002, &K2Object::AppendOrder, 0},
        {"replace", 3000, &K2Object::SetCmd, 1},
        {"push", 3000, &K2Object::PushCmd, 1},
        {"raw push", 3000, &K2Object::PushOrder, 1},
    };
    for (const Case& k : cases) {
        auto* u = new TestUnit(SOLDIER);
        // The running order is written straight into the record, so the unit appears to be in the
        // middle of it without a handler or a scheduler tick.
        u->currentOrder.code = k.current;
        u->orderPhase = 2;
        Cmd c = Order(3004, u);
        (u->*k.deliver)(&c);
        EXPECT_EQ(u->newOrder, k.flag) << k.what;
    }
}

// For ORDER_ATTACK and ORDER_ATTACK_B, AddCmd and PushCmd keep the weapon slot in param2 only if
// the order's actor is the unit that queues it; otherwise the queued slot becomes 0.
// ORDER_WHERE_ATTACK keeps its slot whoever the actor is.
TEST_F(OrderQueue, AnAttackQueuedOnAnotherUnitLosesItsWeaponSlot) {
    auto* u = new TestUnit(SOLDIER);
    auto* other = new TestUnit(SOLDIER);
    auto* target = new TestUnit(SOLDIER);
    Cmd own = Order(ORDER_ATTACK, u, target->InstanceIndex(), 3);
    Cmd foreign = Order(ORDER_ATTACK, other, target->InstanceIndex(), 3);
    Cmd where = Order(ORDER_WHERE_ATTACK, other, 0, 3);
    Cmd moveAttack = Order(ORDER_ATTACK_B, other, target->InstanceIndex(), 3);
    for (const Cmd* c : {&own, &foreign, &where, &moveAttack}) u->AddCmd(c);
    Cmd pushed = foreign;
    // The slot is cleared in the queued copy, not in the caller's command: the raw push that
    // follows still finds 3 in the same variable.
    u->PushCmd(&pushed);
    u->PushOrder(&pushed);  // the raw form keeps the slot
    std::vector<i32> slots;
    for (i32 i = 0; i < u->queuedCount; ++i) slots.push_back(u->queue[i].param2);
    // Read from the front: the raw push (3), the checked push (0), then the four appends in order:
    // own attack 3, foreign attack 0, place attack 3, foreign ORDER_ATTACK_B 0.
    EXPECT_EQ(slots, (std::vector<i32>{3, 0, 3, 0, 0, 3}));
}

// Forwarding keeps the kind of delivery: an append is appended to the carrier's queue, a replace
// replaces it and a push goes to its front.
TEST_F(OrderQueue, ARiderPassesMovesToItsCarrier) {
    auto* carrier = new TestUnit(CARRIER);
    auto* rider = new TestUnit(SOLDIER);
    auto* target = new TestUnit(SOLDIER);
    rider->SetRiding(1);
    // The rider finds its carrier through this instance table index, so it has to be set along
    // with the riding flag.
    rider->carrierIndex = static_cast<i16>(carrier->InstanceIndex());
    Cmd move = Order(ORDER_MOVE, rider);
    EXPECT_EQ(rider->AddCmd(&move), 1);
    EXPECT_EQ(rider->Codes(), std::vector<i32>{});
    EXPECT_EQ(carrier->Codes(), std::vector<i32>{ORDER_MOVE});

    // An attack with the rider's own weapon goes to both; the carrier's copy
    // is marked while it is handed over.
    Cmd attack = Order(ORDER_ATTACK, rider, target->InstanceIndex(), 1);
    EXPECT_EQ(rider->SetCmd(&attack), 1);
    // The forwarded replace has also removed the move that the carrier was given earlier.
    ASSERT_EQ(carrier->Codes(), std::vector<i32>{ORDER_ATTACK});
    EXPECT_EQ(carrier->queue[0].param3, 1);
    ASSERT_EQ(rider->Codes(), std::vector<i32>{ORDER_ATTACK});
    EXPECT_EQ(rider->queue[0].param3, 0);

    // An order that is never forwarded stays with the rider.
    Cmd own = Order(ORDER_MOVE, rider);
    // The delivery field of the command decides this, not the method called: SetCmd still replaces
    // the rider's attack, but the carrier's queue stays as it was.
    own.delivery = CMD_NO_FORWARD;
    rider->SetCmd(&own);
    EXPECT_EQ(rider->Codes(), std::vector<i32>{ORDER_MOVE});

    Cmd pushed = Order(ORDER_FOLLOW, rider, target->InstanceIndex());
    rider->PushCmd(&pushed);
    // The attack is still behind the follow, which also shows that the unforwarded move never
    // reached the carrier.
    EXPECT_EQ(carrier->Codes(), (std::vector<i32>{ORDER_FOLLOW, ORDER_ATTACK}));
}

// Of the four orders given first, only the appended follow reaches the passenger. The pushed
// follow, the attack with a weapon slot of the carrier's own (param2 is 2) and the stand order
// stay with the carrier.
TEST_F(OrderQueue, ACarrierSharesMovesWithItsRidingPassenger) {
    auto* carrier = new TestUnit(CARRIER);
    auto* passenger = new TestUnit(SOLDIER);
    auto* target = new TestUnit(SOLDIER);
    auto* hold = new StandInCargo;
    hold->passenger = passenger;
    carrier->cargo = hold;
    // The link is set up from both ends: the carrier reaches its passenger through the cargo hold,
    // and the passenger names the carrier by index.
    carrier->SetCarrier(1);
    passenger->SetRiding(1);
    passenger->carrierIndex = static_cast<i16>(carrier->InstanceIndex());

    Cmd follow = Order(ORDER_FOLLOW, carrier, target->InstanceIndex());
    carrier->AddCmd(&follow);
    Cmd pushedFollow = follow;
    carrier->PushCmd(&pushedFollow);  // a push does not share a follow
    Cmd ownWeapon = Order(ORDER_ATTACK, carrier, target->InstanceIndex(), 2);
    carrier->AddCmd(&ownWeapon);
    Cmd stand = Order(ORDER_STAND, carrier);
    carrier->AddCmd(&stand);
    EXPECT_EQ(passenger->Codes(), std::vector<i32>{ORDER_FOLLOW});

    // A passenger changing its kind is not moved off.
    passenger->currentOrder.code = ORDER_CHANGE;
    // ORDER_CHANGE protects the passenger only while it is under way. At phase 0, with the same
    // code still in the record, the next move gets through.
    passenger->orderPhase = 1;
    Cmd move = Order(ORDER_MOVE, carrier);
    carrier->SetCmd(&move);
    EXPECT_EQ(passenger->Codes(), std::vector<i32>{ORDER_FOLLOW});
    passenger->orderPhase = 0;
    carrier->SetCmd(&move);
    // The shared replace drops the passenger's follow. Although the passenger is riding, the order
    // lands in its own queue instead of going back to the carrier.
    EXPECT_EQ(passenger->Codes(), std::vector<i32>{ORDER_MOVE});
}

// The deliveries report success (1) even though nothing is queued, so a caller cannot tell from
// the result that the order was dropped.
TEST_F(OrderQueue, UnitsThatTakeNoOrdersIgnoreEveryDelivery) {
    auto* dormant = new TestUnit(SOLDIER);
    dormant->SetDormant(1);
    auto* loaded = new TestUnit(SOLDIER);
    loaded->SetLoaded(1);
    for (TestUnit* u : {dormant, loaded}) {
        const i32 refs = u->refCount;
        for (Delivery d : {&K2Object::AddCmd, &K2Object::SetCmd, &K2Object::PushCmd}) {
            Cmd c = Order(ORDER_MOVE, u);
            EXPECT_EQ((u->*d)(&c), 1);
        }
        EXPECT_EQ(u->queuedCount, 0);
        EXPECT_EQ(u->fetchTask, nullptr);
        EXPECT_EQ(u->refCount, refs);
        // An order is put in place by hand, since no delivery would do it. With no handler
        // registered, a unit that takes orders would end it at once, so an unchanged phase shows
        // that Process left it alone.
        u->currentOrder = Order(ORDER_MOVE, u);
        u->orderPhase = 1;
        EXPECT_EQ(u->Process(), 1);
        EXPECT_EQ(u->orderPhase, 1);  // no handler ran, the order did not end
    }
}

// Records the reservation hooks' calls. A row starts with 1 for a reservation, followed by team,
// unit index, ki, ore and food, or with 0 for a release, followed by team and unit index.
struct Reservations {
    static inline std::vector<std::vector<i32>> log;
    static inline i32 answer = 1;
    static void Install() {
        // The members are static so that the hooks can reach them without a capture. They
        // therefore outlive a test and must be reset here, while the fixture resets the hooks
        // themselves.
        log.clear();
        answer = 1;
        Unit_Hooks.isComputerTeam = [](i32 team) { return team == 2 ? 1 : 0; };
        Unit_Hooks.reserveResource = [](i32 team, i32 id, i32 ki, i32 ore, i32 food) {
            log.push_back({1, team, id, ki, ore, food});
            return answer;
        };
        Unit_Hooks.releaseReservation = [](i32 team, K2Object* unit) {
            log.push_back({0, team, unit->InstanceIndex()});
        };
    }
};

TEST_F(OrderQueue, AComputerWorkerReservesTheBuildCostOnce) {
    Reservations::Install();
    auto* worker = new TestUnit(SOLDIER, 2);
    const i32 me = worker->InstanceIndex();
    Cmd build = Order(ORDER_BUILD, worker, BARRACKS);
    worker->SetCmd(&build);
    EXPECT_EQ(Reservations::log, (std::vector<std::vector<i32>>{{1, 2, me, 10, 20, 3}}));
    EXPECT_TRUE(worker->pendingEffects & 0x800);
    worker->SetCmd(&build);
    // Repeating the build order releases the old reservation before making the new one, so the
    // cost is never held twice.
    EXPECT_EQ(Reservations::log, (std::vector<std::vector<i32>>{
                                     {1, 2, me, 10, 20, 3}, {0, 2, me}, {1, 2, me, 10, 20, 3}}));
    // Any other replacing order gives the cost back.
    Cmd move = Order(ORDER_MOVE, worker);
    worker->SetCmd(&move);
    EXPECT_EQ(Reservations::log.back(), (std::vector<i32>{0, 2, me}));
    EXPECT_FALSE(worker->pendingEffects & 0x800);
}

// A reservation needs all three conditions: a computer team, an actor that is not itself a
// structure, and a structure id in param1. Each case breaks just one of them.
TEST_F(OrderQueue, NoReservationForOthers) {
    Reservations::Install();
    struct Case {
        const char* what;
        u16 kind;
        u8 team;
        i32 structure;
    };
    const Case cases[] = {
        {"a human team", SOLDIER, 1, BARRACKS},
        {"a structure", TOWER, 2, BARRACKS},
        {"not a structure id", SOLDIER, 2, SOLDIER},
    };
    for (const Case& k : cases) {
        auto* u = new TestUnit(k.kind, k.team);
        Cmd build = Order(ORDER_BUILD, u, k.structure);
        u->SetCmd(&build);
        // The log is not cleared between cases, so a stray entry also fails the cases after it.
        EXPECT_TRUE(Reservations::log.empty()) << k.what;
        EXPECT_FALSE(u->pendingEffects & 0x800) << k.what;
    }
}

TEST_F(OrderQueue, AFullReservationTableLeavesTheOrderUnreserved) {
    Reservations::Install();
    Reservations::answer = 0;  // all 30 slots in use
    auto* worker = new TestUnit(SOLDIER, 2);
    Cmd build = Order(ORDER_BUILD, worker, BARRACKS);
    // A result of 0 means that no fatal error was raised: a refused reservation must not stop the
    // game, and the build order is queued all the same.
    EXPECT_EQ(Fatal_Of([&] { worker->SetCmd(&build); }), 0);
    EXPECT_EQ(worker->Codes(), std::vector<i32>{ORDER_BUILD});
    EXPECT_FALSE(worker->pendingEffects & 0x800);
    // Nothing reserved, so nothing is given back.
    Cmd move = Order(ORDER_MOVE, worker);
    worker->SetCmd(&move);
    // The single entry is the refused attempt, which the hook logs before it answers. A release
    // would have added a second one.
    EXPECT_EQ(Reservations::log.size(), 1u);
}

TEST_F(OrderQueue, IdleTaskWakesForNewOrders) {
    auto* u = new TestUnit(SOLDIER);
    auto* idle = new StandInIdle;
    u->idleTask = idle;
    u->currentOrder.code = ORDER_MOVE;
    u->orderPhase = 2;
    Cmd c = Order(ORDER_MOVE, u);
    u->AddCmd(&c);  // not standing: the idle task sleeps on
    EXPECT_EQ(idle->wakes, 0u);
    u->currentOrder.code = ORDER_STAND;
    u->AddCmd(&c);
    u->PushCmd(&c);
    u->SetCmd(&c);
    EXPECT_EQ(idle->wakes, 3u);
    idle->state = 1;
    u->SetCmd(&c);
    EXPECT_EQ(idle->wakes, 3u);
}

// Counts are compared with those taken before any order, so references that a unit already holds
// from its creation do not matter.
TEST_F(OrderQueue, ReferencesReturnOnceTheOrdersEnd) {
    auto* u = new TestUnit(SOLDIER);
    auto* target = new TestUnit(SOLDIER);
    auto* other = new TestUnit(SOLDIER);
    const i32 mine = u->refCount, theirs = target->refCount, others = other->refCount;
    Cmd attack = Order(ORDER_ATTACK, u, target->InstanceIndex());
    Cmd follow = Order(ORDER_FOLLOW, u, target->InstanceIndex());
    Cmd repair = Order(7000, u, other->InstanceIndex());
    // This order names two units besides its actor: other in param1 and target in param3. With the
    // attack and the follow, target gains 3 references and other gains 1.
    repair.param3 = target->InstanceIndex();
    Cmd move = Order(ORDER_MOVE, u);
    u->AddCmd(&attack);
    u->AddCmd(&follow);
    u->PushCmd(&repair);
    u->AddCmd(&move);
    EXPECT_EQ(target->refCount - theirs, 3);
    EXPECT_EQ(other->refCount - others, 1);
    // No handler is registered: each order ends as it starts.
    Run_Ticks(20);
    EXPECT_EQ(u->queuedCount, 0);
    EXPECT_EQ(target->refCount, theirs);
    EXPECT_EQ(other->refCount, others);
    // The queue is already empty, but the actor's own count and its fetch task are checked only
    // after this call.
    u->ClearOrders();
    EXPECT_EQ(u->refCount, mine);
    EXPECT_EQ(u->fetchTask, nullptr);
}

TEST_F(OrderQueue, ClearingDropsTheRunningOrderAndTheFetch) {
    auto* u = new TestUnit(SOLDIER);
    auto* target = new TestUnit(SOLDIER);
    const i32 mine = u->refCount, theirs = target->refCount;
    Set_Order_Handler(ORDER_ATTACK, [](Unit*) { return 1; });  // keeps running
    Cmd attack = Order(ORDER_ATTACK, u, target->InstanceIndex());
    u->AddCmd(&attack);
    // One tick is enough to move the attack from the queue into currentOrder, and its handler then
    // keeps it there. The move added next is therefore at index 0.
    Run_Ticks(1);
    ASSERT_EQ(u->currentOrder.code, ORDER_ATTACK);
    Cmd move = Order(ORDER_MOVE, u);
    u->AddCmd(&move);
    u->RemoveOrderAt(0);  // the caller gives the queued ones back first
    u->HoldOrder();
    // This has to end the running attack, returning its references to both actor and target, and
    // also reset the phase and the hold count that HoldOrder raised.
    EXPECT_EQ(u->ClearOrders(), 1);
    EXPECT_EQ(u->refCount, mine);
    EXPECT_EQ(target->refCount, theirs);
    EXPECT_EQ(u->orderPhase, 0);
    EXPECT_EQ(u->holdCount, 0);
    EXPECT_EQ(u->currentOrder.code, 0);
    // With the queue empty, the index is refused with 0.
    EXPECT_EQ(u->RemoveOrderAt(0), 0);
}

}  // namespace
}  // namespace order_test
