// What a unit's death, removal, change of team and enemy watch call of the
// code above the units and of the kinds that come later. Empty: no group
// holds the unit, nothing is selected or followed, no shadow, queue, part or
// cargo needs handling, no target is found and no team hears of it.
#pragma once

#include "platform/types.h"

class K2Object;
class Unit;
struct Cmd;

struct UnitDeathHooks {
    // The player control's stored groups and selection.
    void (*removeUnitFromGroups)(K2Object* unit) = nullptr;
    i32 (*selectedCount)() = nullptr;
    // The instance index of the first selected unit.
    i32 (*firstSelectedIndex)() = nullptr;
    // The player control stops following the unit of that instance index
    // when it is the one followed.
    void (*forgetFollowed)(i32 index) = nullptr;
    // A structure placement the unit of that index builds ends, and so does
    // the build range it shows.
    void (*leavePlacement)(i32 index) = nullptr;

    // The selection marker's refresh and the shadow's end.
    void (*refreshMarker)(Unit* unit) = nullptr;
    void (*destroyShadow)(Unit* unit) = nullptr;
    // A producer's queue let go of when the structure dies.
    void (*releaseProducerQueue)(Unit* unit) = nullptr;
    // The part clean-up of the kinds that launch parts (1104, 1140, 1141).
    void (*cleanUpParts)(Unit* unit) = nullptr;
    // A cargo hold of a unit that neither rides nor carries lets its
    // passengers go.
    void (*releaseCargo)(Unit* unit) = nullptr;
    // A passenger that dies aboard a transport leaves the hold that names it.
    void (*leaveHold)(Unit* passenger) = nullptr;
    // The weapons of the set that are map objects, dropped at death.
    void (*dropVisualWeapons)(Unit* unit) = nullptr;

    // Teams: a re-educated unit reported to its new team.
    void (*reportReEducated)(i32 team, i32 kind) = nullptr;

    // The enemy watch: the computer's target searches (null when none) and
    // its choice of a special order for a unit without a target (0 when
    // none); the weapon order is the unit's own ChooseWeaponOrder.
    K2Object* (*findTargetFor)(Unit* unit, i32 radius) = nullptr;
    K2Object* (*findTargetInRange)(Unit* unit, i32 radius, i32 weaponRange) = nullptr;
    i32 (*chooseSpecialOrder)(Unit* unit, Cmd* order) = nullptr;
};
extern UnitDeathHooks Unit_Death_Hooks;

// Points the capture's change of team and the impact's motion query at the
// unit's own operations.
void Install_Unit_Death_Hooks();
