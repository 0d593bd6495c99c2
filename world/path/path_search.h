// The tracer's steps shared by its files: the search over the node queue and
// the smoothing of the route it found.
#pragma once

#include "world/path/path_tracer.h"

// Runs the search of the current request (start, goal and goal object set in
// the tracer); 1 when a walk reached the goal or came within stopDistance.
// startX/startY and goal are in search coordinates.
i32 PathSearch_Run(PathTracer& t, i32 stopDistance);

// Clears the side mark of every cell the search marked, also those whose
// node the full pool refused.
void PathSearch_ClearMarks(PathTracer& t);

// The hand of a node: its kind, a straight node's its parent's (4 at the root).
i32 PathNode_Hand(const PathNode* n);

// Pulls the chain ending at end tight; returns the number of nodes left on it.
i32 PathSmooth_Chain(PathNode* end, u32 mode);
