// The two searches over the resource clusters: an unoccupied field for an
// expansion, and the field nearest to a builder for its command centre.
#include <cmath>

#include "ai/site/ai_site.h"
#include "ai/site/site_common.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/teamai/team_ai_clusters.h"
#include "ai/teamai/team_ai_waves.h"
#include "engine/base/rect.h"
#include "units/unit/unit_ops_hooks.h"

namespace {

// The expansion search looks over this square of the map.
constexpr i32 EXPANSION_FIELD_EDGE = 10000;
// A cluster with a unit of any team this near its centre is taken.
constexpr i32 OCCUPIED_REACH = 500;
// The cluster search leaves room in its fixed table.
constexpr i32 CLUSTERS_IN_RECT_MAX = 298;

i32 Truncated_Distance(i32 ax, i32 ay, i32 bx, i32 by) {
    const double dx = static_cast<double>(ax) - bx;
    const double dy = static_cast<double>(ay) - by;
    return static_cast<i32>(std::sqrt(dx * dx + dy * dy));
}

// Any unit of a team other than the neutral one, the searching team's own
// included, near the cluster's centre.
bool Is_Occupied(const ResourceCluster& c) {
    const u32 c1 = Pack_Point(c.centre[0] - OCCUPIED_REACH, c.centre[1] - OCCUPIED_REACH);
    const u32 c2 = Pack_Point(c.centre[0] + OCCUPIED_REACH, c.centre[1] + OCCUPIED_REACH);
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        const TeamRecord* t = Team_At(i);
        if (!t || t->tribe == TEAM_KIND_NEUTRAL) continue;
        if (t->CountInRect(0, 0, c1, c2) > 0) return true;
    }
    return false;
}

i32 Find_Expansion_Site_On_Map(i32 team, u32* r1, u32* r2, u32 xy) {
    return AI_FindExpansionSiteOnMap(team, r1, r2, xy, 0, 0);
}

}  // namespace

i32 AI_FindExpansionSite(TeamRecord* team, i16* site) {
    ResourceCluster clusters[CLUSTERS_MAX];
    const i32 n = TeamAI_ClusterResources(
        Pack_Point(0, 0), Pack_Point(EXPANSION_FIELD_EDGE, EXPANSION_FIELD_EDGE), {}, clusters);
    u32 middles[TEAM_BASES];
    i32 bases = 0;
    for (const Base* b : team->bases)
        if (b && b->count > 0) middles[bases++] = Site_Rect_Centre(b->area[0], b->area[1]);
    const ResourceCluster* best = nullptr;
    i32 bestDistance = 0;
    for (i32 k = 0; k < n; ++k) {
        const ResourceCluster& c = clusters[k];
        if (Is_Occupied(c)) continue;
        for (i32 b = 0; b < bases; ++b) {
            const i32 d = Truncated_Distance(c.centre[0], c.centre[1], Point_X(middles[b]),
                                             Point_Y(middles[b]));
            if (!best || d < bestDistance) {
                best = &c;
                bestDistance = d;
            }
        }
    }
    if (!best) return 0;
    site[0] = best->centre[0];
    site[1] = best->centre[1];
    site[2] = best->centre[2];
    return 1;
}

i32 AI_FindResourceClusterIn(i32, u32 c1, u32 c2, u32* r1, u32* r2, u32 position, i32 region) {
    ResourceCluster clusters[CLUSTERS_MAX];
    ClusterFilter filter;
    filter.region = region;
    filter.limit = CLUSTERS_IN_RECT_MAX;
    const i32 n = TeamAI_ClusterResources(c1, c2, filter, clusters);
    const ResourceCluster* best = nullptr;
    i32 bestDistance = 0;
    for (i32 k = 0; k < n; ++k) {
        const i32 d = Truncated_Distance(clusters[k].centre[0], clusters[k].centre[1],
                                         Point_X(position), Point_Y(position));
        if (!best || d < bestDistance) {
            best = &clusters[k];
            bestDistance = d;
        }
    }
    if (!best) return 0;
    *r1 = best->min;
    *r2 = best->max;
    return 1;
}

i32 AI_FindExpansionSiteOnMap(i32 teamIndex, u32* r1, u32* r2, u32 position, i32, i32 region) {
    const u32 c2 = Pack_Point(Site_Map_Width() - 1, Site_Map_Height() - 1);
    return AI_FindResourceClusterIn(teamIndex, Pack_Point(0, 0), c2, r1, r2, position, region);
}

void Install_TeamAI_Waves() {
    Site_Hooks.findResourceClusterIn = AI_FindResourceClusterIn;
    // A builder founding its base searches the whole map in any region.
    Unit_Ops_Hooks.findExpansionSiteOnMap = Find_Expansion_Site_On_Map;
}
