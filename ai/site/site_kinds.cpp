// The structure sets the searches choose by, and the searches' looks at the
// neutral deposits and the enemy.
#include "ai/site/ai_site.h"
#include "ai/site/site_common.h"
#include "ai/team/team.h"
#include "ai/team/team_search.h"
#include "core/shell/game_info.h"

namespace {

constexpr i32 COMMAND_CENTRES[] = {1515, 1550, 1555};
// The extractor is searched for like a command centre.
constexpr i32 CENTRE_TYPES[] = {1515, 1550, 1555, 1548};
// Leaves out 1545, which the region test's own list in site_common.cpp does have.
constexpr i32 FREE_PLACED_TYPES[] = {1117, 1517, 1531, 1546};
constexpr i32 COMPACT_TYPES[] = {1503, 1509, 1512, 1516, 1518, 1522, 1529,
                                 1535, 1542, 1544, 1547, 1552, 1553};
constexpr i32 DEPOSIT_KEEP_OFF = 161;
constexpr i32 VILLAGE_KEEP_OFF = 160;

// The set's length is deduced from the array, so an id can be added to a table without changing a
// count.
template <std::size_t N>
bool Is_One_Of(i32 id, const i32 (&set)[N]) {
    for (i32 t : set)
        if (t == id) return true;
    return false;
}

// A missing object is never near, so a search that finds no deposit or village rules nothing out.
bool Nearer_Than(K2Object* o, const i16* at, i32 distance) {
    if (!o) return false;
    i16 p[3];
    o->GetPosition(p);
    return Distance_2D(at, p) < distance;
}

}  // namespace

bool Site_Is_Command_Centre(i32 id) {
    return Is_One_Of(id, COMMAND_CENTRES);
}
bool Site_Is_Centre_Type(i32 id) {
    return Is_One_Of(id, CENTRE_TYPES);
}
bool Site_Is_Free_Placed(i32 id) {
    return Is_One_Of(id, FREE_PLACED_TYPES);
}
bool Site_Is_Compact(i32 id) {
    return Is_One_Of(id, COMPACT_TYPES);
}

// The test is strictly less than 161 in all three cases, the village distance being 160 + 1. An
// object at 160 rejects the point, one at 161 does not.
i32 AI_FarFromDeposits(u32 point) {
    const i16 at[3] = {Packed_X(point), Packed_Y(point), static_cast<i16>(Site_Ground_Z(point))};
    if (Nearer_Than(TeamRecord::FindKiSiteNear(at), at, DEPOSIT_KEEP_OFF)) return 0;
    if (Nearer_Than(TeamRecord::FindOreSiteNear(at), at, DEPOSIT_KEEP_OFF)) return 0;
    if (Nearer_Than(TeamRecord::FindVillageNear(at), at, VILLAGE_KEEP_OFF + 1)) return 0;
    return 1;
}

// Goes by team order and takes the head of that team's unit list, so the unit need not be the
// nearest enemy. Null means that no enemy team has units.
K2Object* AI_FirstEnemyUnit(i32 teamIndex) {
    const TeamRecord* own = Team_At(teamIndex);
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        const TeamRecord* t = Team_At(i);
        if (!t || t == own || (own && own->IsAllyOf(t->teamNumber))) continue;
        if (t->count > 0 && t->firstNode) return t->firstNode->unit;
    }
    return nullptr;
}
