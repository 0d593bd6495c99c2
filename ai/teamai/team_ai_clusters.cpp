/*
 * Groups the neutral team's resource objects inside a rectangle into clusters in a single pass. An
 * object joins the first cluster whose centre is near enough, widening its box and moving its
 * centre, or else opens a new cluster. Since centres move as objects join, the result depends on
 * the order in which the objects are collected.
 */
#include "ai/teamai/team_ai_clusters.h"

#include <cmath>

#include "ai/team/team.h"
#include "ai/teamai/team_ai_game.h"
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "engine/base/game_services.h"
#include "engine/base/rect.h"
#include "world/map/map.h"

namespace {

constexpr i32 FLAG_RESOURCE = 0x40000;
constexpr i32 NO_NEUTRAL_TEAM = 382626;
// Objects are tested for their region a little above the ground.
constexpr i32 REGION_RAISE = 50;

double Cluster_Distance(const i16* a, i32 x, i32 y) {
    const double dx = static_cast<double>(a[0]) - x;
    const double dy = static_cast<double>(a[1]) - y;
    return std::sqrt(dx * dx + dy * dy);
}

// The box grows to hold the point and the centre moves to its middle.
void Grow(ResourceCluster* c, i32 x, i32 y) {
    const i32 x1 = std::min<i32>(Point_X(c->min), x);
    const i32 y1 = std::min<i32>(Point_Y(c->min), y);
    const i32 x2 = std::max<i32>(Point_X(c->max), x);
    const i32 y2 = std::max<i32>(Point_Y(c->max), y);
    c->min = Pack_Point(x1, y1);
    c->max = Pack_Point(x2, y2);
    // The centre is the middle of the box, not the mean of the objects: (100, 200) joined by (300,
    // 260) gives (200, 230), and a third object inside the box would not move it. The z stays that
    // of the first object.
    c->centre[0] = static_cast<i16>((x1 + x2) / 2);
    c->centre[1] = static_cast<i16>((y1 + y2) / 2);
}

}  // namespace

i32 TeamAI_ClusterResources(u32 c1, u32 c2, const ClusterFilter& filter, ResourceCluster* out) {
    GameInfoManager* gim = GetGameInfoManager();
    const auto* neutral = static_cast<const TeamRecord*>(gim ? gim->FindNeutralTeam() : nullptr);
    if (!neutral) Report_System_Error(NO_NEUTRAL_TEAM, "Can't find neutral Team\n");
    K2Object* objects[CLUSTER_OBJECTS_MAX];
    i32 found = 0;
    neutral->CollectInRect(0, FLAG_RESOURCE, c1, c2, objects, CLUSTER_OBJECTS_MAX, &found);
    const bool anyRegion = filter.region == 0 || TeamAI_IsCampaign();
    // The caller's limit may lower the number of clusters but not raise it past the room in out.
    const i32 limit = std::min(filter.limit, CLUSTERS_MAX);
    i32 n = 0;
    for (i32 i = 0; i < found; ++i) {
        i16 p[3];
        objects[i]->GetPosition(p);
        if (!anyRegion && Map_GetRegionAt(p[0], p[1], p[2] + REGION_RAISE) != filter.region)
            continue;
        ResourceCluster* home = nullptr;
        // The search stops at the first match even if a later cluster is nearer; a distance of
        // exactly 400 does not join.
        for (i32 k = 0; k < n && !home; ++k)
            if (Cluster_Distance(out[k].centre, p[0], p[1]) < CLUSTER_JOIN_DISTANCE) home = &out[k];
        if (home) {
            Grow(home, p[0], p[1]);
        } else if (n < limit) {
            out[n++] = {{p[0], p[1], p[2]}, Pack_Point(p[0], p[1]), Pack_Point(p[0], p[1])};
        }
    }
    return n;
}
