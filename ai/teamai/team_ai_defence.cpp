// A computer team's answer to a hit: a detector against a cloaked attacker,
// and in a base outnumbered by enemies a goblin's fire and masons turned
// fighters.
#include <iterator>

#include "ai/cmdgroup/cmd_group.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/team_search.h"
#include "ai/team/unit_run.h"
#include "ai/teamai/team_ai.h"
#include "ai/teamai/team_ai_orders.h"
#include "control/tech/tech_tree.h"
#include "units/weapon/weapon.h"
#include "world/map/map.h"
#include "world/path/path_tracer.h"

namespace {

constexpr i32 PATH_STOP_DISTANCE = 500;
constexpr i32 PATH_POINTS_MAX = 200;
constexpr i32 PATH_MODE = 1;
constexpr i32 GOBLIN = 1080;
constexpr i32 GOBLIN_FIRE_WEAPON = 2080;
constexpr i32 SHAOLIN = 1024;
constexpr i32 MASON = 1026;
constexpr i32 MONK = 1124;
constexpr i32 MASONS_PER_ATTACK = 2;
constexpr i32 STATUS_BUSY_CHANGING = STATUS_CONSTRUCTING | STATUS_CHANGING_KIND;

// axis indexes the position: 0 for x, 1 for y, 2 for z; nothing checks the range.
i16 Position_Of(K2Object* unit, i32 axis) {
    i16 p[3];
    unit->GetPosition(p);
    return p[axis];
}

// Calls visit(team) for the team itself, then each computer team allied
// with it in slot order.
template <class Visit>
void For_Team_And_Allied_Computers(TeamRecord* team, Visit visit) {
    // The team itself is visited without the computer-team test, and the loop skips it so that its
    // units are not offered twice.
    visit(team);
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        TeamRecord* other = Team_At(i);
        if (other && other != team && team->IsAllyOf(i) && TeamAI_IsComputerTeam(other))
            visit(other);
    }
}

// Code 0 counts as free too; any order not listed here keeps a detector out of the search.
bool Detector_Is_Free(K2Object* unit) {
    const i32 code = Current_Order(unit);
    return code == 0 || code == TEAM_AI_ORDER_STAND || code == TEAM_AI_ORDER_STOP ||
           code == TEAM_AI_ORDER_PATROL;
}

// allied picks which side is counted, and the neutral team belongs to neither. A null accept lets
// everything in the area count, structures included.
i32 Count_In_Area(TeamRecord* team, Base* base, bool allied, i32 (*accept)(K2Object*)) {
    i32 n = 0;
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        const TeamRecord* other = Team_At(i);
        if (!other || other->tribe == TEAM_KIND_NEUTRAL || (team->IsAllyOf(i) != 0) != allied)
            continue;
        n += CollectUnitsFiltered(other, 0, 0, 0, 0, base->area, nullptr, 0, accept);
    }
    return n;
}

// The turret test comes first, so a turret counts even if it is also a structure. Other
// structures, masons, goblins and monks do not count.
i32 Is_Defender(K2Object* unit) {
    if (unit->IsTurretKind()) return 1;
    const i32 id = unit->ID();
    return !unit->IsStructure() && id != MASON && id != GOBLIN && id != MONK ? 1 : 0;
}

i32 Not_Changing(K2Object* unit) {
    return unit->TestEffect(STATUS_BUSY_CHANGING, 0) ? 0 : 1;
}

// The cast gives null both for a missing weapon and for an object that is no Weapon. A goblin
// already firing or moving is passed over, so a further hit does not redirect it.
bool Goblin_Can_Fire(K2Object* unit) {
    auto* weapon = dynamic_cast<Weapon*>(unit->FindWeaponById(GOBLIN_FIRE_WEAPON));
    if (!weapon || !weapon->HasUses()) return false;
    const i32 code = Current_Order(unit);
    return code != TEAM_AI_ORDER_FIRE_AT && code != TEAM_AI_ORDER_MOVE;
}

// One Nearest is shared by all the teams visited, so a single goblin answers, possibly an ally's.
// Reach is measured from the victim, while the fire goes to the attacker's position.
void Goblin_Fire(TeamRecord* team, K2Object* victim, K2Object* attacker) {
    i16 at[3];
    victim->GetPosition(at);
    Nearest nearest;
    For_Team_And_Allied_Computers(team, [&](TeamRecord* t) {
        Walk_Run(t, NULL_IN_RUN, [&](UnitNode* n) {
            K2Object* u = n->unit;
            if (u->ID() != GOBLIN) return false;
            i16 p[3];
            u->GetPosition(p);
            const i32 d = Distance_2D(at, p);
            if (d <= TEAM_AI_SITE_REACH && Goblin_Can_Fire(u)) nearest.Offer(u, d);
            return false;
        });
    });
    if (!nearest.best) return;
    K2Object* goblin = nearest.best;
    i16 target[3];
    attacker->GetPosition(target);
    // The order carries the goblin's own team, which may differ from the team that was hit.
    Cmd fire = TeamAI_Order(TEAM_AI_ORDER_FIRE_AT, goblin->GetTeam(), goblin);
    fire.x = target[0];
    fire.y = target[1];
    fire.z = target[2];
    goblin->PushCmd(&fire);
}

// Up to two masons of the base become fighters, go for the attacker and
// what is near it, and change back.
void Masons_To_Arms(TeamRecord* team, Base* base, K2Object* attacker) {
    if (!CanTeamMake(team->teamNumber, SHAOLIN)) return;
    K2Object* masons[MASONS_PER_ATTACK];
    const i32 n = CollectUnitsFiltered(team, MASON, 0, 0, 0, base->area, masons, MASONS_PER_ATTACK,
                                       Not_Changing);
    // Leaving before NewCmdGroup avoids creating a group with no members.
    if (n == 0) return;
    CmdGroup* group = base->NewCmdGroup();
    if (!group) return;
    group->AddUnits(masons, n);
    // The attacker's position is read once, while the program is built, so the move goes to where
    // it stood then even if it walks on. The last step matters: without it the masons would stay
    // fighters.
    const CmdRecord program[] = {
        {CMD_CHANGE_KIND, SHAOLIN, 0, 0},
        {CMD_FORMATION_MOVE, Position_Of(attacker, 0), Position_Of(attacker, 1), 0},
        {CMD_ATTACK_NEAR_GROUP, 0, 0, 0},
        {CMD_CHANGE_KIND, MASON, 0, 0}};
    // If the program is refused, the group already holds the masons but has nothing to run, so it
    // is released instead of started.
    if (!group->AddCommand(program, static_cast<i32>(std::size(program)))) {
        group->Release();
        return;
    }
    group->Start();
}

}  // namespace

// Unlike the goblin search there is no limit on distance: a free detector anywhere on the map can
// be chosen.
K2Object* TeamAI_FindNearestDetector(TeamRecord* team, K2Object* victim) {
    i16 at[3];
    victim->GetPosition(at);
    Nearest nearest;
    For_Team_And_Allied_Computers(team, [&](TeamRecord* t) {
        Walk_Run(t, NULL_IN_RUN, [&](UnitNode* n) {
            K2Object* u = n->unit;
            if (!u->IsDetectorKind() || !Detector_Is_Free(u)) return false;
            i16 p[3];
            u->GetPosition(p);
            nearest.Offer(u, Distance_2D(at, p));
            return false;
        });
    });
    return nearest.best;
}

// The detector goes to the point mirrored from the attacker through the
// victim, kept on the map: off the map there is no ground to stand on.
void TeamAI_SendDetector(TeamRecord* team, K2Object* victim, K2Object* attacker) {
    K2Object* detector = TeamAI_FindNearestDetector(team, victim);
    if (!detector) return;
    i32 x = 0;
    i32 y = 0;
    AI_MirroredOnMap(victim, attacker, &x, &y);
    // The present order is copied before anything is pushed, then pushed back ahead of the move.
    // Swapping the two pushes would make the old order the later one.
    const Cmd current = TeamAI_Current_Order(detector);
    detector->PushCmd(&current);
    Cmd move = TeamAI_Order(TEAM_AI_ORDER_MOVE, detector->GetTeam(), detector);
    move.x = static_cast<i16>(x);
    move.y = static_cast<i16>(y);
    move.z = static_cast<i16>(CurrentMap ? CurrentMap->GetGroundHeight(x, y) : 0);
    detector->PushCmd(&move);
}

// Adds up the straight stretches between waypoints: (0, 0), (300, 0), (300, 400) gives 300 + 400 =
// 700. The loop is bounded by the array size as well as by count, so it cannot read past points.
i32 TeamAI_PathLength(Base* base, u32 xy) {
    const u32 start = Pack_Point((Point_X(base->area[0]) + Point_X(base->area[1])) / 2,
                                 (Point_Y(base->area[0]) + Point_Y(base->area[1])) / 2);
    u32 points[PATH_POINTS_MAX];
    i32 count = 0;
    PathTracer_FindPath(&start, 0, 0, &xy, PATH_STOP_DISTANCE, points, &count, PATH_POINTS_MAX,
                        PATH_MODE, 1, nullptr);
    if (count < 2) return 0;
    i32 length = 0;
    for (i32 i = 1; i < count && i < PATH_POINTS_MAX; ++i) {
        const i16 a[2] = {Point_X(points[i - 1]), Point_Y(points[i - 1])};
        const i16 b[2] = {Point_X(points[i]), Point_Y(points[i])};
        length += Distance_2D(a, b);
    }
    return length;
}

// Only the base nearest to the attacker is tried. Its width plus height limits the path: for an
// area 1000 by 600 the path must be shorter than 1600, so an attacker inside the rectangle with a
// long way round to the middle does not count.
Base* TeamAI_BaseUnderAttack(TeamRecord* team, K2Object* attacker) {
    const u32 at = Unit_Point(attacker);
    Base* base = team->FindNearestBase(at);
    if (!base || !Rect_HasPoint(base->area[0], base->area[1], at)) return nullptr;
    const i32 width = Point_X(base->area[1]) - Point_X(base->area[0]);
    const i32 height = Point_Y(base->area[1]) - Point_Y(base->area[0]);
    return TeamAI_PathLength(base, at) < width + height ? base : nullptr;
}

i32 TeamAI_CountEnemiesInBase(TeamRecord* team, Base* base) {
    return Count_In_Area(team, base, false, nullptr);
}

i32 TeamAI_CountDefendersInBase(TeamRecord* team, Base* base) {
    return Count_In_Area(team, base, true, Is_Defender);
}

void TeamAI_DefendBase(TeamRecord* team, K2Object* victim, K2Object* attacker) {
    if (!attacker->IsUnit()) return;
    Base* base = TeamAI_BaseUnderAttack(team, attacker);
    if (!base) return;
    // A tie still calls for help: 3 enemies against 3 defenders goes on, 3 against 4 returns.
    // Allied teams' defenders count too, so their presence can hold back the response.
    if (TeamAI_CountEnemiesInBase(team, base) < TeamAI_CountDefendersInBase(team, base)) return;
    Goblin_Fire(team, victim, attacker);
    Masons_To_Arms(team, base, attacker);
}

// Hits by an ally are ignored. A cloaked attacker sets needsDetectors even when no free detector
// is found to send, and the base defence below is still tried, since the cloak does not end the
// reaction here.
void TeamAI_OnAttacked(TeamRecord* team, K2Object* victim, K2Object* attacker) {
    if (!team || !victim || !attacker) return;
    if (team->IsAllyOf(attacker->GetTeam())) return;
    if (attacker->IsCloaked()) {
        team->needsDetectors = 1;
        TeamAI_SendDetector(team, victim, attacker);
    }
    TeamAI_DefendBase(team, victim, attacker);
    TeamAI_RallyDefenders(team, victim, attacker);
}
