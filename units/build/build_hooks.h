// What construction, production, research and the change of kind call of
// the code above the units: the teams' limits, purse and technology, the
// heroes in production, the groups and bases, the hero item store and the
// images they show. Empty, every limit has room, nothing is refunded, no
// technology is known, no hero is made, no unit is in a group or base, no
// item is stored and no image is shown.
#pragma once

#include "platform/types.h"

class K2Object;

struct BuildHooks {
    // Teams, by team index. The limit check answers 1 when the kind fits,
    // 0 without population room, -1 with the tower limit full and -2 with
    // the large-monster limit full.
    i32 (*checkUnitLimit)(i32 team, i32 id) = nullptr;
    void (*addResources)(i32 team, i32 ki, i32 ore, i32 food) = nullptr;
    void (*addLimitCount)(i32 team, i32 id, i32 delta) = nullptr;
    // The team's state and completion count of a research or upgrade.
    i32 (*techState)(i32 team, i32 id) = nullptr;
    i32 (*techCount)(i32 team, i32 id) = nullptr;
    // Whether the team already owns a unit of the kind.
    i32 (*teamHasUnitType)(i32 team, i32 id) = nullptr;
    // The heroes a team has in production: whether one is, and recording
    // it or clearing it (0 when it was not recorded).
    i32 (*heroInProductionHas)(i32 team, i32 id) = nullptr;
    void (*heroInProductionAdd)(i32 team, i32 id) = nullptr;
    i32 (*heroInProductionRemove)(i32 team, i32 id) = nullptr;
    void (*addBuiltStats)(i32 team, K2Object* unit) = nullptr;
    // What one unit of the kind uses of the population, large-monster and
    // tower limits: 1, or 0 when it has no definition.
    i32 (*unitLimitUse)(i32 id, i32* population, i32* large, i32* towers) = nullptr;

    // The computer players' groups: the unit leaves its group (which is
    // returned, null when it is in none) and joins it again, counted by its
    // kind each time.
    void* (*leaveGroup)(K2Object* unit) = nullptr;
    void (*joinGroup)(void* group, K2Object* unit) = nullptr;
    // A new command centre joins its team's base, the team's idle workers go
    // to work and the placement cursor is drawn again.
    void (*addBuildingToBase)(i32 team, K2Object* structure) = nullptr;
    void (*letDoWork)(i32 team) = nullptr;
    void (*refreshPlacementCursor)() = nullptr;
    // The mothership that trains its escorts takes a finished one aboard as
    // its part of that number.
    void (*attachPart)(K2Object* mothership, K2Object* part, i32 which) = nullptr;
    // A special item goes back to the team's store under the hero's kind.
    void (*addHeroItem)(i32 team, i32 heroKind, i32 item) = nullptr;

    // An image effect started at a map point (packed x, y) and height: 0
    // when the image cannot be made.
    i32 (*startImageAt)(i32 image, u32 xy, i32 z) = nullptr;
    // An image effect attached to the unit for as long as the status bit
    // of its first mask stays set: 0 when the image cannot be made.
    i32 (*startImageAttached)(K2Object* unit, i32 image, i32 bit) = nullptr;
};
extern BuildHooks Build_Hooks;

// The local player's team number; 0 without one.
i32 Build_Local_Team();
