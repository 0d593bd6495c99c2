// The seams of the site searches: the units' search for their command
// centre's site, and the resource clusters the team AI will give.
#include "ai/site/ai_site.h"
#include "units/unit/unit_ops_hooks.h"

SiteHooks Site_Hooks;

void Install_Site_Hooks() {
    Unit_Ops_Hooks.placeBuilding = AI_PlaceBuilding;
}
