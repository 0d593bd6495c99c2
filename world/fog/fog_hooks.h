// What the fog calls of the libraries above the world: the teams' unit lists
// and colours, their vision settings, the structures under construction and
// the map markers. Empty, no team has units, no team withholds its vision,
// none is human, nothing is under construction and there are no markers.
#pragma once

#include "platform/types.h"

class K2Object;

using FogVisitFn = void (*)(K2Object* object);

struct FogHooks {
    // Each unit of team index `team`'s unit list, in list order.
    void (*forEachTeamUnit)(i32 team, FogVisitFn visit) = nullptr;
    // The team's colour field; 0 when there is no such team.
    i32 (*teamColour)(i32 team) = nullptr;
    // Whether team index `team` withholds its vision from team `from`.
    i32 (*withholdsVision)(i32 team, i32 from) = nullptr;
    i32 (*isHumanOrHumanAlly)(i32 team) = nullptr;
    // The 100-slot list of structures under construction and its removal.
    K2Object** constructionList = nullptr;
    i32 (*removeFromConstructionList)(K2Object* structure) = nullptr;
    // Each map marker effect of the 50-slot marker list.
    void (*forEachMarker)(FogVisitFn visit) = nullptr;
};
extern FogHooks Fog_Hooks;

constexpr i32 FOG_CONSTRUCTION_SLOTS = 100;
