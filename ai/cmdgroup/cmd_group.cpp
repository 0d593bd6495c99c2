/*
 * Drives a group through its program. Advance asks IsReady, then Run executes records until one
 * leaves something to wait for; idle units, lost units and Poll bring control back to Advance.
 * current is the record last started, so the next is current + 1 and -1 means not begun. Advance
 * can end in Release, which may destroy the group, so a caller must not touch the group afterwards
 * without knowing that it lives. The wait slot counts are shared by all groups.
 */
#include "ai/cmdgroup/cmd_group.h"

#include <algorithm>
#include <new>

#include "ai/cmdgroup/cmd_group_tables.h"
#include "ai/search/ai_targets.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/unit_run.h"
#include "ai/teamai/team_ai_expansion.h"
#include "core/object/k2object.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_target.h"

namespace {

constexpr i32 CMD_GROUP_RELEASE_ERROR = 3729662;
constexpr i32 FLAG_EXPANSION_BUILDER = 0x20000;
// Reach on each axis, so the area searched around a hit unit is a square, not a circle.
constexpr i32 GROUP_HIT_REACH = 200;

bool Is_Wait_Slot(i32 slot) {
    return slot >= 0 && slot < CMD_GROUP_WAIT_SLOTS;
}

}  // namespace

CmdGroupHooks CmdGroup_Hooks;

CmdGroup::~CmdGroup() {
    delete[] program;
}

i32 CmdGroup::AddCommand(const CmdRecord* records, i32 n) {
    auto* copy = new (std::nothrow) CmdRecord[static_cast<size_t>(std::max(n, 0))];
    if (!copy) return 0;
    // Copied before the old program is freed: a failed allocation leaves the old one in place, and
    // records may even point into it.
    std::copy(records, records + std::max(n, 0), copy);
    delete[] program;
    program = copy;
    recordCount = std::max(n, 0);
    current = -1;
    return 1;
}

i32 CmdGroup::Reserve(i32 ki, i32 ore, i32 food) {
    TeamRecord* team = GetTeam();
    // A team that cannot pay would be given back more than it spent.
    if (!team || !team->HasResources(ki, ore, food) || !team->SpendResources(ki, ore, food))
        return 0;
    // Added, not set, so several reservations pile up and Release refunds their sum.
    reserve[0] += ki;
    reserve[1] += ore;
    reserve[2] += food;
    return 1;
}

void CmdGroup::SetWaitSlot(i32 slot) {
    waitSlot = slot;
    // A slot out of range is stored but not counted; Release makes the same test, which keeps the
    // counts balanced.
    if (Is_Wait_Slot(slot)) ++CmdGroup_WaitMembers[slot];
}

// Finds a slot without taking it: until SetWaitSlot counts a member, a second search returns the
// same one.
i32 CmdGroup_FindFreeWaitSlot() {
    for (i32 s = 0; s < CMD_GROUP_WAIT_SLOTS; ++s) {
        if (CmdGroup_WaitMembers[s] != 0) continue;
        CmdGroup_WaitArrivals[s] = 0;
        return s;
    }
    return -1;
}

i32 CmdGroup::Team_Index() const {
    const TeamRecord* team = GetTeam();
    return team ? team->teamNumber : 0;
}

Base* CmdGroup::Own_Base() const {
    return static_cast<Base*>(parent);
}

void CmdGroup::Set_Ready(u8 ready) {
    Walk_Run(this, NULL_IN_RUN, [&](UnitNode* n) {
        n->ready = ready;
        return false;
    });
}

i32 CmdGroup::Advance() {
    // Cleared first, or Poll would see the same expired wait again and again.
    waitUntil = 0;
    if (count == 0) {
        Release();
        return 0;
    }
    if (IsReady()) {
        const i32 r = Run();
        // A record released the group: it is gone, or locked and left alone.
        if (r < 0) return 0;
        // Empties the group so that the test below releases it; without a main group the units
        // stay and the group lives on.
        if (r == 0) ReleaseUnits();
    }
    if (count == 0) {
        Release();
        return 0;
    }
    return 1;
}

bool CmdGroup::IsReady() {
    i32 ready = 0;
    Walk_Run(this, NULL_IN_RUN, [&](UnitNode* n) {
        ready += n->ready ? 1 : 0;
        return false;
    });
    if (ready == count) {
        regroupDeadline = -1;
        return true;
    }
    const i32 next = current + 1;
    if (next < 0 || next >= recordCount || program[next].type != CMD_RENDEZVOUS)
        return Stragglers_Left_Behind(ready);
    // Of 10 units, 8 ready are enough and 7 are not.
    if (static_cast<double>(ready) >= 0.8 * static_cast<double>(count)) {
        regroupDeadline = -1;
        return true;
    }
    const u32 now = GameTick;
    // Restarted at every check that finds just one unit ready, so the delay does not run down
    // while that lasts.
    if (ready == 1) {
        regroupDeadline = static_cast<i32>(now + CMD_GROUP_REGROUP_TICKS);
        return false;
    }
    if (static_cast<u32>(regroupDeadline) < now) {
        regroupDeadline = -1;
        return true;
    }
    return false;
}

// A unit that can never be done with a record (stuck where it stands) would
// hold the group for ever: once one unit is done the others have a while
// more, then the group goes on without them.
bool CmdGroup::Stragglers_Left_Behind(i32 ready) {
    if (ready == 0) return false;
    const u32 now = GameTick;
    if (regroupDeadline == -1) {
        // A first unit seen ready at tick 5000 sets 6800; the group goes on at the first check
        // from tick 6801.
        regroupDeadline = static_cast<i32>(now + CMD_GROUP_STRAGGLER_TICKS);
        return false;
    }
    if (static_cast<u32>(regroupDeadline) >= now) return false;
    regroupDeadline = -1;
    return true;
}

i32 CmdGroup::Run() {
    if (current + 1 >= recordCount) return 0;
    for (;;) {
        // A hold repeats the current record instead of stepping to the next.
        if (!hold) ++current;
        // No unit has done the record yet. Cleared before it runs, so that
        // the units a record gives nothing to do (those it marks ready) do
        // not hold the group until they go idle for some other reason.
        Set_Ready(0);
        const i32 r = Execute(program[current]);
        // Leaves without reading a member, as the group may already be deleted.
        if (r < 0) return -1;
        // A record can also lose the last unit; returning 1 lets Advance find the group empty and
        // release it.
        if (r == 1 || count == 0) return 1;
        // The record is done: a hold left from a loaded game would run it
        // again for ever.
        hold = 0;
        if (current + 1 >= recordCount) return 0;
    }
}

void CmdGroup::ReleaseUnits() {
    Group* main = Own_Base() ? Own_Base()->mainGroup : nullptr;
    if (!main) return;
    while (count > 0) {
        K2Object* unit = firstNode->unit;
        // The base version on purpose: this class's RemoveUnit would call Advance for each unit
        // taken out.
        Group::RemoveUnit(unit);
        main->AddUnit(unit);
    }
}

i32 CmdGroup::AddUnit(K2Object* unit) {
    const i32 r = Group::AddUnit(unit);
    // Takes the first node to be the one just added. Being ready, new units do not delay the first
    // record.
    firstNode->ready = 1;
    return r;
}

i32 CmdGroup::RemoveUnit(K2Object* unit) {
    Group::RemoveUnit(unit);
    // While locked a loss neither advances nor releases the group; Unlock deals with one left
    // empty.
    if (lockCount) return 1;
    TeamRecord* team = GetTeam();
    if (mode == GROUP_EXPANSION && team && (team->expansionFlags & EXPANSION_ORDERED) &&
        (unit->GetFlags() & FLAG_EXPANSION_BUILDER))
        TeamAI_ClearExpansion(team);
    Advance();
    return 1;
}

i32 CmdGroup::OnUnitIdle(K2Object* unit) {
    // During the last record nobody waits for the others: each unit goes to the main group as it
    // falls idle, and the last one out releases the group.
    if (current == recordCount - 1) {
        Group* main = Own_Base() ? Own_Base()->mainGroup : nullptr;
        if (main && main != this) {
            Group::RemoveUnit(unit);
            main->AddUnit(unit);
        }
        if (count == 0) Release();
        return 1;
    }
    if (UnitNode* n =
            Walk_Run(this, NULL_IN_RUN, [&](UnitNode* node) { return node->unit == unit; }))
        n->ready = 1;
    Advance();
    return 1;
}

i32 CmdGroup::OnUnitAttacked(K2Object* victim, K2Object* attacker) {
    if (current < 0 || current >= recordCount) return 0;
    const i32 type = program[current].type;
    if (type != CMD_ADVANCE_ON && type != CMD_FORMATION_MOVE) return 0;
    if (!victim || !attacker || victim->GetLifeState() == LIFE_DEAD ||
        attacker->GetLifeState() == LIFE_DEAD || attacker->IsCloaked())
        return 0;
    TeamRecord* team = GetTeam();
    const i32 enemyTeam = attacker->GetTeam();
    // The range test guards the allies index; an attacker whose team lies outside it is treated as
    // an enemy.
    if (team && enemyTeam >= 0 && enemyTeam < MAX_TEAMS && team->allies[enemyTeam]) return 0;
    const u32 at = Unit_Point(victim);
    // A victim at (1000, 600) gives the corners (800, 400) and (1200, 800).
    const u32 c1 = Pack_Point(Point_X(at) - GROUP_HIT_REACH, Point_Y(at) - GROUP_HIT_REACH);
    const u32 c2 = Pack_Point(Point_X(at) + GROUP_HIT_REACH, Point_Y(at) + GROUP_HIT_REACH);
    Walk_Run(this, NULL_IN_RUN, [&](UnitNode* n) {
        K2Object* u = n->unit;
        if (u == victim || !Rect_HasPoint(c1, c2, Unit_Point(u))) return false;
        if (!AI_IsUnderOwnControl(u) || !u->CanAttack(GROUP_ORDER_ATTACK, attacker, 0))
            return false;
        Cmd now{};
        u->GetOrder(&now);
        // A unit already attacking keeps its target and gets no new order.
        if (now.code == GROUP_ORDER_ATTACK) {
            if (u->IsAttacking()) {
                const auto* holder = static_cast<const UnitTarget*>(u->GetTarget1());
                if (holder && holder->unit) holder->unit->CanAttack(GROUP_ORDER_ATTACK, u, 0);
            }
            return false;
        }
        u->PushCmd(&now);
        Cmd attack = Order_For(u, GROUP_ORDER_ATTACK);
        attack.param1 = attacker->InstanceIndex();
        if (u->ChooseWeaponOrder(&attack)) u->PushCmd(&attack);
        return false;
    });
    return 1;
}

i32 CmdGroup::Poll() {
    const i32 now = static_cast<i32>(GameTick);
    const i32 next = current + 1;
    const bool meeting = next >= 0 && next < recordCount && program[next].type == CMD_RENDEZVOUS;
    // Nothing else wakes a group whose last units never come.
    const bool late = regroupDeadline != -1 && static_cast<u32>(regroupDeadline) < GameTick;
    // A waitUntil of 0 means no wait. The test is strict: a wait until 900 ends at 901. Before a
    // rendezvous every poll advances, which is what lets IsReady notice its deadline.
    if ((waitUntil > 0 && waitUntil < now) || meeting || late) return Advance();
    return 0;
}

void CmdGroup::Lock() {
    ++lockCount;
}

void CmdGroup::Unlock() {
    if (lockCount > 0) --lockCount;
    // Catches up on a release that was ignored under the lock, once the last lock is gone.
    if (lockCount == 0 && count == 0) Release();
}

void CmdGroup::Release() {
    if (lockCount) return;
    if (Is_Wait_Slot(waitSlot)) {
        if (CmdGroup_WaitMembers[waitSlot] > 0) --CmdGroup_WaitMembers[waitSlot];
        // A group that had been counted as arrived takes its arrival back along with its
        // membership.
        if (arrivalCounted && CmdGroup_WaitArrivals[waitSlot] > 0)
            --CmdGroup_WaitArrivals[waitSlot];
    }
    waitSlot = -1;
    TeamRecord* team = GetTeam();
    if (!team || !parent) Report_System_Error(CMD_GROUP_RELEASE_ERROR, "CmdGroup::Release Error\n");
    if (reserve[0] || reserve[1] || reserve[2])
        team->AddResources(reserve[0], reserve[1], reserve[2]);
    reserve[0] = reserve[1] = reserve[2] = 0;
    Group::Release();
}
