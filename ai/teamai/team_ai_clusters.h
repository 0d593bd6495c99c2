// Resource clusters: the neutral team's resource objects grouped by
// distance, which both the expansion search and the command-centre site
// search look at.
#pragma once

#include "platform/types.h"

// A search collects this many objects and makes this many clusters at most.
constexpr i32 CLUSTER_OBJECTS_MAX = 300;
constexpr i32 CLUSTERS_MAX = 300;
// An object joins the first cluster whose centre lies closer than this.
constexpr i32 CLUSTER_JOIN_DISTANCE = 400;

struct ResourceCluster {
    i16 centre[3];  // x, y and the z of its first object
    u32 min;        // the box, packed corners
    u32 max;
};

// Which objects of the rectangle take part.
struct ClusterFilter {
    i32 region = 0;  // 0: any; else the object's region raised 50 px
    i32 limit = CLUSTERS_MAX;
};

// Clusters the neutral team's resource objects (property flag 0x40000)
// inside (c1, c2), up to CLUSTER_OBJECTS_MAX of them, into out (room for
// CLUSTERS_MAX): their number. Objects that fit no cluster once the limit
// is reached are dropped. No neutral team is fatal.
i32 TeamAI_ClusterResources(u32 c1, u32 c2, const ClusterFilter& filter, ResourceCluster* out);
