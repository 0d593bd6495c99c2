// What each record of a program does with the group's units.
#include "ai/buildai/build_ai_make.h"
#include "ai/cmdgroup/cmd_group.h"
#include "ai/cmdgroup/cmd_group_tables.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/unit_run.h"
#include "ai/teamai/team_ai_expansion.h"
#include "control/tech/tech_tree.h"
#include "core/shell/game_random.h"
#include "core/shell/shell_globals.h"
#include "engine/base/saturate.h"
#include "units/unit/unit_hooks.h"
#include "world/map/map.h"

namespace {

// Half a side, not a full one: the square searched is 1200 wide with the first unit at its middle.
constexpr i32 GROUP_SEARCH_REACH = 600;
constexpr i32 ADVANCE_REACH = 400;
constexpr i32 BASE_POINT_TRIES = 10;
constexpr i32 RENDEZVOUS_CHECK_SECONDS = 2;
constexpr i32 MAKE_WAIT_SECONDS = 20;
constexpr i32 GROUP_TEMPLE_KNIGHT = 1002;

// Returns the low corner and writes the high one through c2. Around (1000, 800) with reach 600
// they are (400, 200) and (1600, 1400).
u32 Group_Square_Around(u32 at, i32 reach, u32* c2) {
    *c2 = Pack_Point(Point_X(at) + reach, Point_Y(at) + reach);
    return Pack_Point(Point_X(at) - reach, Point_Y(at) - reach);
}

// Record values are full 32-bit numbers, but a packed point takes 16-bit halves, so an outsized
// one wraps: 70000 becomes 4464.
u32 Record_Point(i32 a, i32 b) {
    return Pack_Point(static_cast<i16>(a), static_cast<i16>(b));
}

}  // namespace

// The order starts zeroed, so a field that the caller doesn't set, such as param1 or the point,
// goes out as 0.
Cmd CmdGroup::Order_For(K2Object* unit, i32 code) const {
    Cmd c{};
    c.delivery = 0;
    c.executeTick = Net_Get_Execute_Frame();
    c.code = code;
    c.team = static_cast<u8>(Team_Index());
    c.unit = unit->InstanceIndex();
    return c;
}

// out needs room for CMD_GROUP_COLLECT_MAX units. Each team appends after the previous one's units
// and gets only the room left, so low team numbers come first when it runs short. The group's own
// team is left out only through its own entry in allies; without a team record nobody is left out.
i32 CmdGroup::Collect_Enemies(u32 c1, u32 c2, K2Object** out) {
    const TeamRecord* team = GetTeam();
    const u32 rect[2] = {c1, c2};
    i32 n = 0;
    for (i32 t = 0; t < MAX_TEAMS && n < CMD_GROUP_COLLECT_MAX; ++t) {
        const TeamRecord* other = Team_At(t);
        if (!other || (team && team->allies[t])) continue;
        n += CollectUnitsFiltered(other, 0, 0, 0, 0, rect, out + n, CMD_GROUP_COLLECT_MAX - n,
                                  nullptr);
    }
    return n;
}

// The handlers answer 1 once orders or a wait are set up, and 0 when the record has nothing more
// to do. Only Change_Kind answers -1, after it has released the group. hold stays 1 while a record
// is to be tried again, so a handler that sets it must also clear it on its way out.
i32 CmdGroup::Execute(const CmdRecord& r) {
    switch (r.type) {
        case CMD_ATTACK_OBJECT:
            return Attack_Object(r.a);
        case CMD_ATTACK_NEAR_GROUP:
            return Attack_Near_Group();
        case CMD_MOVE:
            return Move_To(r.a, r.b);
        case CMD_MOVE_IN_BASE:
            return Move_In_Base();
        case CMD_MAKE:
            return Make(r.a);
        case CMD_BACK_TO_BASE:
            return Back_To_Base();
        case CMD_WAIT:
            return Wait(r.a);
        case CMD_ADVANCE_ON:
            return Advance_On(r.a, r.b);
        case CMD_FORMATION_MOVE:
            return FormationMove(Record_Point(r.a, r.b));
        case CMD_GIVE_BACK_RESERVE:
            return Give_Back_Reserve();
        case CMD_RENDEZVOUS:
            return Rendezvous();
        case CMD_WAIT_UNLOADED:
            return Wait_Unloaded();
        case CMD_KNIGHTS_SPECIAL:
            return Knights_Special();
        case CMD_CHANGE_KIND:
            return Change_Kind(r.a);
        default:
            // Types 4 to 7 and unknown ones are skipped.
            return count == 0 ? 1 : 0;
    }
}

// Only a unit that took the attack reports idle again: one that refused it
// is done with the record at once, and when none took it, waiting would hold
// the group where it stands for ever, so the program goes on.
i32 CmdGroup::Attack_Object(i32 target) {
    i32 taken = 0;
    Walk_Run(this, NULL_IN_RUN, [&](UnitNode* n) {
        Cmd c = Order_For(n->unit, GROUP_ORDER_ATTACK_WITH_WEAPON);
        c.param1 = target;
        if (n->unit->ChooseWeaponOrder(&c)) {
            n->unit->SetCmd(&c);
            ++taken;
        } else {
            n->ready = 1;
        }
        return false;
    });
    if (taken > 0) return 1;
    // Attack_Near_Group has set hold before calling; a target that every unit refuses must not
    // keep its record going.
    hold = 0;
    return 0;
}

// Needs at least one unit in the group, since the search is centred on the first.
i32 CmdGroup::Attack_Near_Group() {
    K2Object* found[CMD_GROUP_COLLECT_MAX];
    const u32 at = Unit_Point(firstNode->unit);
    u32 c2 = 0;
    const u32 c1 = Group_Square_Around(at, GROUP_SEARCH_REACH, &c2);
    const i32 n = Collect_Enemies(c1, c2, found);
    if (n == 0) {
        hold = 0;
        return 0;
    }
    hold = 1;
    // With n above 0 the pick is never null: when no unit matches a listed class, it falls back to
    // found[0].
    return Attack_Object(PickNearestByClass(found, n, at)->InstanceIndex());
}

// All units get the same ground point here, whereas FormationMove spreads them around it.
i32 CmdGroup::Move_To(i32 a, i32 b) {
    i32 z = 0;
    const u32 ground = CurrentMap->GroundPoint(Record_Point(a, b), &z);
    Walk_Run(this, NULL_IN_RUN, [&](UnitNode* n) {
        Cmd c = Order_For(n->unit, GROUP_ORDER_MOVE);
        c.x = Point_X(ground);
        c.y = Point_Y(ground);
        c.z = static_cast<i16>(z);
        n->unit->SetCmd(&c);
        return false;
    });
    return 1;
}

// A point of the base area that the base's centre can reach; the centre
// after ten misses, and at once for an area without width or height, where
// a draw would divide by zero.
i32 CmdGroup::Move_In_Base() {
    const Base* base = Own_Base();
    const u32 c1 = base->area[0];
    const u32 c2 = base->area[1];
    const i32 width = Point_X(c2) - Point_X(c1);
    const i32 height = Point_Y(c2) - Point_Y(c1);
    u32 to = Pack_Point(base->centre[0], base->centre[1]);
    for (i32 k = 0; width > 0 && height > 0 && k < BASE_POINT_TRIES; ++k) {
        // The remainder stays below the width, so the far edge is never drawn: an area from 100 to
        // 400 gives at most 399.
        const i32 x = Point_X(c1) + GameRandom() % width;
        const i32 y = Point_Y(c1) + GameRandom() % height;
        i32 z = 0;
        const u32 ground = CurrentMap->GroundPoint(Pack_Point(x, y), &z);
        if (Map_GetRegionAt(Point_X(ground), Point_Y(ground), z) == base->centreRegion) {
            to = ground;
            break;
        }
    }
    return FormationMove(to);
}

i32 CmdGroup::Make(i32 id) {
    TeamRecord* team = GetTeam();
    const i32 kept = priority;
    // The maker is handed this group, so it sees priority 0 during the call; the kept value must
    // be put back before any of the returns below.
    priority = 0;
    i32 reason = 0;
    i32 missing = 0;
    i32 seconds = MAKE_WAIT_SECONDS;
    auto make = CmdGroup_Hooks.makeItem ? CmdGroup_Hooks.makeItem : BuildAI_MakeItem;
    const i32 made = make(id, Team_Index(), team, -1, this, &reason, &missing, &seconds);
    priority = kept;
    if (made) {
        hold = 0;
        if (mode == GROUP_EXPANSION && team) TeamAI_EndExpansion(team);
        return 1;
    }
    // Only a shortage of resources is waited out, for the seconds the maker leaves in the
    // variable, 20 if it doesn't touch them. Any other refusal drops the record.
    if (reason == BUILD_AI_SHORT_OF_RESOURCES) {
        hold = 1;
        return Wait(seconds);
    }
    hold = 0;
    return 0;
}

i32 CmdGroup::Back_To_Base() {
    TeamRecord* team = GetTeam();
    Base* nearest = team ? team->FindNearestBase(Unit_Point(firstNode->unit)) : nullptr;
    // The test against this matters for the loop below: a group that handed its units to itself
    // would add back each one it removed, and count would never reach 0.
    if (!nearest || !nearest->mainGroup || nearest->mainGroup == this) return 1;
    while (count > 0) {
        // Taken anew on each pass and before the removal, which changes the head of the list.
        K2Object* unit = firstNode->unit;
        Group::RemoveUnit(unit);
        nearest->mainGroup->AddUnit(unit);
    }
    return 1;
}

// The seconds come from a map's or a saved game's record and may be any
// number: a wait past the clock's end lasts as long as the clock does.
i32 CmdGroup::Wait(i32 seconds) {
    // Both the product and the sum are formed in 64 bits, because 32 bits could overflow before
    // the result is clamped.
    waitUntil = Saturate_I32(static_cast<i64>(static_cast<i32>(GameTick)) +
                             static_cast<i64>(CMD_GROUP_TICKS_PER_SECOND) * seconds);
    // A wait gives the units no order that they could finish and report idle from, so readiness is
    // set here.
    Set_Ready(1);
    return 1;
}

// Enemies are sought around the record's point, but the choice among them is the one nearest the
// group's first unit. The group walks to that spot without an attack order, and hold repeats the
// record until the square is empty of enemies.
i32 CmdGroup::Advance_On(i32 a, i32 b) {
    K2Object* found[CMD_GROUP_COLLECT_MAX];
    u32 c2 = 0;
    const u32 c1 = Group_Square_Around(Record_Point(a, b), ADVANCE_REACH, &c2);
    const i32 n = Collect_Enemies(c1, c2, found);
    if (n == 0) {
        hold = 0;
        return 0;
    }
    hold = 1;
    K2Object* target = PickNearestByClass(found, n, Unit_Point(firstNode->unit));
    return FormationMove(Unit_Point(target));
}

i32 CmdGroup::Give_Back_Reserve() {
    if (TeamRecord* team = GetTeam()) team->AddResources(reserve[0], reserve[1], reserve[2]);
    // Zeroed so that running the record twice can't pay the team twice; this happens even when
    // there is no team to pay.
    reserve[0] = reserve[1] = reserve[2] = 0;
    return 0;
}

// With two members in the slot, the first group raises arrivals to 1 and waits, and the second
// raises it to 2 and waits. Whichever checks next finds 2 of 2, resets the count to 0 and goes on;
// the other then finds 0 and follows. arrivalCounted keeps a group from being counted again at
// each check.
i32 CmdGroup::Rendezvous() {
    if (waitSlot < 0 || waitSlot >= CMD_GROUP_WAIT_SLOTS) return 0;
    u8& arrivals = CmdGroup_WaitArrivals[waitSlot];
    if (!arrivalCounted) {
        ++arrivals;
        hold = 1;
        arrivalCounted = 1;
        return Wait(RENDEZVOUS_CHECK_SECONDS);
    }
    // A zero count: another group of the slot has gone on and reset it.
    if (arrivals == CmdGroup_WaitMembers[waitSlot] || arrivals == 0) {
        hold = 0;
        arrivalCounted = 0;
        arrivals = 0;
        return 0;
    }
    return Wait(RENDEZVOUS_CHECK_SECONDS);
}

// A unit whose free space differs from its capacity still carries something. One such unit is
// enough to keep the group on this record.
i32 CmdGroup::Wait_Unloaded() {
    hold = 1;
    const bool loaded = Walk_Run(this, NULL_IN_RUN, [](UnitNode* n) {
                            return n->unit->GetCargoFree() != n->unit->GetCargoCapacity();
                        }) != nullptr;
    if (loaded) return 1;
    hold = 0;
    return 0;
}

// Only the knights have something to do: the others are done with the
// record, and the group goes on when the knights are.
i32 CmdGroup::Knights_Special() {
    if (!FindType(GROUP_TEMPLE_KNIGHT)) return 0;
    Walk_Run(this, NULL_IN_RUN, [&](UnitNode* n) {
        if (n->unit->ID() == GROUP_TEMPLE_KNIGHT) {
            const Cmd c = Order_For(n->unit, GROUP_ORDER_KNIGHT_SPECIAL);
            n->unit->SetCmd(&c);
        } else {
            n->ready = 1;
        }
        return false;
    });
    return 1;
}

// When the team can't make the new kind, the group is released, so a caller that gets -1 must not
// go on running its program.
i32 CmdGroup::Change_Kind(i32 id) {
    if (!CanTeamMake(Team_Index(), id)) {
        Release();
        return -1;
    }
    Walk_Run(this, NULL_IN_RUN, [&](UnitNode* n) {
        Cmd c = Order_For(n->unit, GROUP_ORDER_CHANGE_KIND);
        c.param1 = id;
        n->unit->SetCmd(&c);
        return false;
    });
    return 1;
}
