// The handlers of the orders that move a unit, tie it to another object or
// keep it in place: moves, follow, attack with a chosen weapon, fire at a
// place, mount, pick up, capture, dismount, settle, move-then-change, stand,
// patrol and wait. Their calls into code that comes later (weapons, the
// follow watcher, the cargo hold, the link to a carrier, team changes, the
// idle task's stand flag, building placement) go through the hooks below; a
// hook left empty answers "none": nothing starts, nothing is found.
#pragma once

#include "platform/types.h"

class K2Object;
class Unit;

constexpr i32 JOB_WAIT_ORDER = 9024;

struct MoveOrderHooks {
    // The weapon set: makes the slot current and starts it against the
    // primary target (0 when it cannot), and sets the current weapon's mode.
    i32 (*selectWeapon)(Unit* unit, i32 slot) = nullptr;
    void (*setWeaponMode)(Unit* unit, i32 mode) = nullptr;
    // The follow watcher: its start (0 when it is running already) and its
    // state (2 watching, 3 the target has moved, 0 done).
    i32 (*startFollowWatch)(Unit* unit) = nullptr;
    i32 (*followWatchState)(Unit* unit) = nullptr;
    // The cargo hold: its passenger count, its collecting task's start (0
    // when it cannot) and whether that task runs, and letting its riders off.
    i32 (*cargoCount)(Unit* unit) = nullptr;
    i32 (*startPickup)(Unit* unit) = nullptr;
    i32 (*isPickingUp)(Unit* unit) = nullptr;
    void (*unloadAll)(Unit* unit) = nullptr;
    // The rider's link to its carrier.
    void (*startLink)(Unit* rider, K2Object* carrier) = nullptr;
    // The object goes over to the team: 0 when it is the object's already.
    i32 (*changeTeam)(K2Object* object, i32 team) = nullptr;
    // The idle task's stand flag (its order watch).
    void (*setStandFlag)(Unit* unit, i32 value) = nullptr;
    // Cancels a building placement that belongs to the unit of that index.
    void (*cancelPlacementFor)(i32 unitIndex) = nullptr;
};
extern MoveOrderHooks Move_Order_Hooks;

// Attacker::SelectWeapon through the hook: the slot's weapon becomes current
// and starts against the primary target; 0 without a weapon set.
i32 Select_Weapon(Unit* unit, i32 slot);

// Puts the handlers under their order codes and the wait job under its id:
// 0 when one of them cannot be put.
i32 Register_Move_Orders();
