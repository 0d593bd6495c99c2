// What the battle panel's command handlers call of the code above them and
// of the pieces still to come: the local team's side and alliance lock (the
// teams), the in-game menu, the unit palette's placement tool and the
// placement of structures. Empty: side 0, no lock, no menu, no placement
// tool and no placement under way.
#pragma once

#include "platform/types.h"

class K2Object;

struct PanelCmdHooks {
    // The side value 0..5 of the local team, and whether its alliances are
    // locked (the diplomacy screen is then refused).
    i32 (*localSide)() = nullptr;
    i32 (*localAllianceLocked)() = nullptr;
    // The in-game menu screen.
    void (*openGameMenu)() = nullptr;
    // The unit type the unit-list mode's placement tool creates.
    void (*setPlacementUnitType)(i32 id) = nullptr;
    // Placing a structure of the id for the builder unit; whether the unit is
    // the builder of the placement under way, and dropping that placement
    // with its build-range display.
    void (*startStructurePlacement)(K2Object* unit, i32 id) = nullptr;
    i32 (*isPlacementBuilder)(K2Object* unit) = nullptr;
    void (*clearPlacement)() = nullptr;
    void (*endBuildRangeDisplay)() = nullptr;
};
extern PanelCmdHooks Panel_Cmd_Hooks;
