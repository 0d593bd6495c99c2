// The production queue: queuing and cancelling with their payments, the
// queries the panel and the computer players ask, and the task's runs.
#include "units/build/producer.h"

#include <cstdio>
#include <cstring>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/sched/scheduler.h"
#include "core/shell/fatal_error.h"
#include "core/tables/game_tables.h"
#include "engine/base/game_services.h"
#include "units/build/build_bits.h"
#include "units/build/build_hooks.h"
#include "units/unit/hero_kinds.h"
#include "units/unit/kind_sets.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/events/map_events.h"
#include "world/world_hooks.h"

namespace {

// Reference tags for the owner. Make takes one reference with the first when it starts a task;
// each of the other three marks a way to give it back: a dead owner, an emptied queue or StopTask.
// A new way to end the task must release it too, and exactly once.
constexpr u32 REF_TASK_START = 99990100;
constexpr u32 REF_OWNER_DEAD = 99990101;
constexpr u32 REF_QUEUE_DONE = 99990102;
constexpr u32 REF_TASK_STOPPED = 99990103;

constexpr i32 PRODUCING_KINDS[] = {1104, 1127, 1503, 1509, 1512, 1515, 1516, 1518, 1522,
                                   1529, 1535, 1542, 1544, 1547, 1550, 1552, 1553, 1555};

// Finish_Item tests the same three ids, so a change to this set has to be made there as well.
bool Is_Hero_Building(i32 id) {
    return Is_Kind_Of(id, {1509, 1522, 1547});
}

// The text must hold exactly one %d, which takes the id. Ids are cut to 16 bits for the lookup,
// the width the queue stores them in.
ObjectDef* Definition_Or_Stop(i32 id, const char* text, i32 code) {
    ObjectDef* d = Load_Definition(static_cast<u16>(id));
    if (!d) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText, text, id);
        System_Error_Msg(code);
    }
    return d;
}

// With no hook set, everything counts as affordable.
i32 Has_Resources(i32 team, const ObjectDef* d) {
    const UnitPlaceHooks& h = Unit_Place_Hooks;
    return !h.hasResources ||
           h.hasResources(team, d->GetKiCost(), d->GetOreCost(), d->GetFoodCost());
}

void Refund(i32 team, const ObjectDef* d) {
    if (Build_Hooks.addResources)
        Build_Hooks.addResources(team, d->GetKiCost(), d->GetOreCost(), d->GetFoodCost());
}

}  // namespace

ProductionRecord* ProductionRecord::Create(i32 id) {
    for (i32 kind : PRODUCING_KINDS)
        if (kind == id) return new ProductionRecord;
    return nullptr;
}

bool ProductionRecord::Owner_Is_Local() const {
    return owner->GetTeam() == Build_Local_Team();
}

// Unselected owners send nothing, since the panel does not show their queue.
void ProductionRecord::Panel_Progress() {
    if (Unit_Hooks.isLocallySelected && Unit_Hooks.isLocallySelected(owner) &&
        Unit_Hooks.panelEvent)
        Unit_Hooks.panelEvent(PANEL_PRODUCTION);
}

// Every refusal comes before the payment, and nothing after the payment can fail, so a return of 0
// means that nothing was paid or queued.
i32 ProductionRecord::Make(i32 id) {
    const i32 team = owner->GetTeam();
    const bool hero = IsHeroKind(id) != 0;
    if (hero) {
        // One hero at a time per queue, whichever hero it is.
        for (i32 i = 0; i < count; ++i)
            if (IsHeroKind(queue[i])) return 0;
        if (Is_Hero_Building(owner->ID()) &&
            owner->TestEffect(BIT_PRODUCING | BIT_RESEARCHING | BIT_UNDER_CONSTRUCTION, 0))
            return 0;
        // The team may have each hero once, whether in training at some producer or already made.
        // Only the local player is told; a computer player just gets the 0.
        const BuildHooks& h = Build_Hooks;
        if ((h.heroInProductionHas && h.heroInProductionHas(team, id)) ||
            (h.teamHasUnitType && h.teamHasUnitType(team, id))) {
            if (Owner_Is_Local() && Unit_Hooks.showMessageToPlayer)
                Unit_Hooks.showMessageToPlayer(team, MSG_HERO_TAKEN);
            return 0;
        }
    }
    // With five of an id queued a sixth is refused, even if the queue has places left among its
    // 30.
    if (count >= PRODUCER_QUEUE_SIZE || CountQueued(id) >= PRODUCER_SAME_ID_LIMIT) return 0;
    const ObjectDef* d =
        Definition_Or_Stop(id, "Load_Defifnition( %d ) ERROR in Producer::Make\n", 200000);
    if (!Has_Resources(team, d)) return 0;
    // The task comes first: an item that could not be worked is never paid.
    if (!task) {
        // The task is handed the Producer pointer because Job, StopTask's counterpart, casts back
        // from void through that same type; passing the record's own pointer could give another
        // address.
        task = AddTask(Job, static_cast<Producer*>(this), nullptr, 0);
        if (!task) return 0;
        // Keeps the owner, and the record the task points to, alive for as long as the task
        // exists.
        owner->AddRef(0, REF_TASK_START);
        state = PRODUCER_FETCH;
    }
    if (Unit_Place_Hooks.spendResources)
        Unit_Place_Hooks.spendResources(team, d->GetKiCost(), d->GetOreCost(), d->GetFoodCost());
    // Set with the first item only; Process clears it when it finds the queue empty.
    if (count == 0) owner->SetEffect(BIT_PRODUCING, 0);
    queue[count] = static_cast<u16>(id);
    if (hero && Build_Hooks.heroInProductionAdd &&
        !(Build_Hooks.heroInProductionHas && Build_Hooks.heroInProductionHas(team, id)))
        Build_Hooks.heroInProductionAdd(team, id);
    ++count;
    Panel_Progress();
    return 1;
}

// Takes the last copy of the id, so the one being built is spared while another waits: cancelling
// A in A, B, A removes index 2. The full price comes back however far the work had got. For a hero
// the result is that of the hook which removes its mark.
i32 ProductionRecord::CancelProduce(i32 id) {
    i32 at = -1;
    for (i32 i = 0; i < count; ++i)
        if (queue[i] == id) at = i;
    if (at < 0 || !CancelAt(at)) return 0;
    const ObjectDef* d =
        Definition_Or_Stop(id, "Load_Defifnition( %d ) ERROR in Producer::CancelProduce\n", 200000);
    const i32 team = owner->GetTeam();
    Refund(team, d);
    if (IsHeroKind(id))
        return Build_Hooks.heroInProductionRemove ? Build_Hooks.heroInProductionRemove(team, id)
                                                  : 0;
    return 1;
}

// Closes the gap and zeroes the freed last place. With 3 items and index 0, two entries move down
// and queue[2] becomes 0; for the last item nothing moves. Neither the price nor the hero mark is
// touched here.
i32 ProductionRecord::RemoveAt(i32 index) {
    if (index < 0 || index >= count) return 0;
    std::memmove(&queue[index], &queue[index + 1],
                 static_cast<std::size_t>(count - index - 1) * sizeof queue[0]);
    --count;
    queue[count] = 0;
    return 1;
}

i32 ProductionRecord::CancelAt(i32 index) {
    if (!RemoveAt(index)) return 0;
    // Losing the front item drops its progress too: the next run fetches the new front from the
    // beginning, or ends production if there is none.
    if (index == 0) state = PRODUCER_FETCH;
    Panel_Progress();
    return 1;
}

// An id of 0 asks for the length of the whole queue.
i32 ProductionRecord::CountQueued(i32 id) {
    if (id == 0) return count;
    i32 n = 0;
    for (i32 i = 0; i < count; ++i) n += queue[i] == id;
    return n;
}

// The front item counts what is left of it once building, the others their full time. With 100
// left on the front and a second item of build time 20, the answer is 100 + 20 * 30 = 700. An item
// without a definition adds nothing.
i32 ProductionRecord::RemainingTime() {
    i32 left = 0;
    for (i32 i = 0; i < count; ++i) {
        if (i == 0 && state == PRODUCER_BUILDING) {
            left += remaining;
            continue;
        }
        if (const ObjectDef* d = Load_Definition(queue[i])) left += d->GetBuildTime() * 30;
    }
    return left;
}

// An empty queue returns 0 and leaves the three outputs as they were, so the caller must test the
// result before reading them.
i32 ProductionRecord::QueuedCost(i32* population, i32* large, i32* towers) {
    if (count == 0) return 0;
    *population = *large = *towers = 0;
    for (i32 i = 0; i < count; ++i) {
        i32 p = 0, l = 0, t = 0;
        if (Build_Hooks.unitLimitUse && !Build_Hooks.unitLimitUse(queue[i], &p, &l, &t)) continue;
        *population += p;
        *large += l;
        *towers += t;
    }
    return 1;
}

// The count is written even when the buffer is too short, which tells the caller the length it
// needs.
i32 ProductionRecord::GetQueue(i32* outCount, u16* buffer, i32 length) {
    *outCount = count;
    if (length < count) return 0;
    std::memcpy(buffer, queue, static_cast<std::size_t>(count) * sizeof queue[0]);
    return 1;
}

i32 ProductionRecord::NextItem() {
    return count >= 2 ? queue[1] : 0;
}

i32 ProductionRecord::CurrentItem() {
    return count != 0 ? queue[0] : 0;
}

// Gives back the hero marks only, so that the team can train those heroes elsewhere. Nothing is
// refunded and the queue itself stays as it is.
i32 ProductionRecord::ReleaseQueue() {
    const i32 team = owner->GetTeam();
    for (i32 i = 0; i < count; ++i)
        if (IsHeroKind(queue[i]) && Build_Hooks.heroInProductionRemove)
            Build_Hooks.heroInProductionRemove(team, queue[i]);
    return 0;
}

void ProductionRecord::StopTask() {
    if (!task) return;
    // The queue keeps its items; with no task left, the next Make starts a new one in the fetch
    // state.
    state = PRODUCER_IDLE;
    RemoveTask(task);
    task = nullptr;
    // The last reference may take the owner, and this record with it.
    owner->Release(0, REF_TASK_STOPPED);
}

// Returns 1 while the queue goes on and 0 on both paths that give up the task and its reference.
i32 ProductionRecord::Job(Task* t) {
    auto* p = static_cast<ProductionRecord*>(static_cast<Producer*>(t->firstArg));
    Unit* owner = p->owner;
    // The task is forgotten before the reference goes: the last one may
    // take the owner, and this record with it.
    if (owner->GetLifeState() == 1) {
        p->task = nullptr;
        owner->Release(0, REF_OWNER_DEAD);
        return 0;
    }
    // The state is tested below, not this result, because Process also returns 0 while an item
    // merely waits.
    p->Process();
    // The next run is set a period later even if this one only waited, so a blocked item is tried
    // again by itself.
    t->due += static_cast<u32>(p->rate);
    if (p->state != PRODUCER_IDLE) return 1;
    p->task = nullptr;
    owner->Release(0, REF_QUEUE_DONE);
    return 0;
}
