// Reinforcements and the scripted landing attack: units sent as command
// groups of their own.
#include "ai/cmdgroup/cmd_group.h"
#include "ai/site/site_common.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/trigger/mission_script.h"
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "engine/base/game_services.h"
#include "units/unit/unit.h"
#include "units/unit/unit_factory.h"
#include "world/map/map.h"
#include "world/place/placement.h"

namespace {

constexpr i32 REINFORCE_FIRST_ID = 1000;
constexpr i32 REINFORCE_LAST_ID = 1500;
constexpr i32 LANDING_SUB_TYPE = 1;
constexpr i32 REINFORCE_FAILED = 816301;
constexpr i32 LANDING_NO_TEAM = 816302;
constexpr i32 LANDING_GROUP_PRIORITY = 2;
constexpr i32 LANDING_UNITS_MAX = 50;
constexpr i32 LANDING_ANY_FLAGS = 8;
constexpr i32 LANDING_NONE_FLAGS = 0x1020;

// The height is set before the map is asked, so without a map the caller gets the point unchanged
// and a height of 0.
u32 Ground_Under(u32 xy, i32* z) {
    *z = 0;
    return CurrentMap ? CurrentMap->GroundPoint(xy, z) : xy;
}

[[noreturn]] void Reinforce_Failed() {
    Report_System_Error(REINFORCE_FAILED, "Error.... Reinforce failed\n");
}

}  // namespace

// The refusals come first and leave nothing behind: a bad id, no free place or no team returns 0,
// and a team out of play counts as handled. From the creation of the unit on, each failure ends in
// the fatal report, so the pointers used further down are not null.
i32 Reinforce(i32 team, i32 definitionId, u32 arrival1, u32 arrival2, u32 destination1,
              u32 destination2) {
    i32 z = 0;
    const u32 arrival = Ground_Under(Site_Rect_Centre(arrival1, arrival2), &z);
    const u32 destination = Site_Rect_Centre(destination1, destination2);
    if (definitionId < REINFORCE_FIRST_ID || definitionId > REINFORCE_LAST_ID) return 0;
    MapPos place{};
    // The search starts at the middle of the arrival area, at ground height, and the unit is
    // created at the place found, which may differ from that middle.
    if (!Map_FindPlaceNear(arrival, static_cast<i16>(z), definitionId, &place, 0)) return 0;
    TeamRecord* t = Team_At(team);
    if (!t) return 0;
    if (t->outOfPlay) return 1;
    K2Object* unit = CreateUnitAt(definitionId, place.xy, place.z, team, 0, 0);
    if (!unit) Reinforce_Failed();
    auto* group = static_cast<Group*>(unit->GetGroupInfo());
    // The dynamic cast also yields null when the parent is something other than a base, so the one
    // test below covers a missing group, a missing parent and a wrong kind of parent.
    auto* base = group ? dynamic_cast<Base*>(group->parent) : nullptr;
    if (!base) Reinforce_Failed();
    CmdGroup* reinforcement = base->NewCmdGroup();
    if (!reinforcement) Reinforce_Failed();
    reinforcement->AddUnits(&unit, 1);
    const CmdRecord move(CMD_MOVE, Point_X(destination), Point_Y(destination), 0);
    if (!reinforcement->AddCommand(&move, 1)) Reinforce_Failed();
    reinforcement->Start();
    return 1;
}

i32 LandingAttack(i32 team, i32, u32 assembly1, u32 assembly2, u32 target1, u32 target2) {
    const GameInfoManager* gim = GetGameInfoManager();
    if (!gim || gim->subType != LANDING_SUB_TYPE) return 0;
    i32 z = 0;
    const u32 assembly = Ground_Under(Site_Rect_Centre(assembly1, assembly2), &z);
    const u32 middle = Site_Rect_Centre(target1, target2);
    // The area's middle is kept apart from the target because the program visits it later, even
    // when an enemy's position replaces the target here.
    u32 target = middle;
    K2Object* enemy = nullptr;
    if (CurrentMap && CurrentMap->FindEnemyUnitInRect(team, target1, target2, &enemy) && enemy) {
        i16 p[3];
        enemy->GetPosition(p);
        target = Pack_XY(p[0], p[1]);
    }
    TeamRecord* t = Team_At(team);
    // Unlike in Reinforce, a missing team is fatal here; the later ways out without a landing
    // return 1.
    if (!t) Report_System_Error(LANDING_NO_TEAM, "LandingAttack: no team %d\n", team);
    if (t->outOfPlay) return 1;
    // A team without bases of its own lands from its default base.
    Base* base = t->FindNearestBase(assembly);
    if (!base) base = t->defaultBase;
    if (!base) return 1;
    CmdGroup* group = base->NewCmdGroup();
    if (!group) return 1;
    group->priority = LANDING_GROUP_PRIORITY;
    group->TakeArmedUnitsInRect(t, LANDING_ANY_FLAGS, LANDING_NONE_FLAGS, LANDING_UNITS_MAX,
                                assembly1, assembly2);
    // The group goes to the enemy found, attacks, goes on to the middle of the area, attacks again
    // and then returns to base. With no enemy found both moves name the same point. The count
    // given to AddCommand must match the number of rows.
    const CmdRecord program[] = {{CMD_FORMATION_MOVE, Point_X(target), Point_Y(target), 0},
                                 {CMD_ATTACK_NEAR_GROUP, 0, 0, 0},
                                 {CMD_FORMATION_MOVE, Point_X(middle), Point_Y(middle), 0},
                                 {CMD_ATTACK_NEAR_GROUP, 0, 0, 0},
                                 {CMD_MOVE_IN_BASE, 0, 0, 0}};
    // Without units (or memory for its program) the group leaves its base.
    if (group->count == 0 || !group->AddCommand(program, 5)) {
        group->Release();
        return 1;
    }
    group->Start();
    return 1;
}
