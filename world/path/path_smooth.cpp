// Pulling the tracer's route tight: each run of nodes of one hand loses the
// nodes whose corners turn away from the wall it followed.
#include <cmath>
#include <numbers>

#include "core/math/game_trig.h"
#include "core/object/k2object.h"
#include "world/path/path_search.h"

namespace {

// Shortens a found route in place, following the chain links from the end back to the root.
// PathSmooth_Chain splits the chain into runs of one hand, and Pull_Tight drops nodes between the
// two ends of a run, which themselves stay. A dropped node remains in the pool but is unlinked,
// and the count falls with it. The next links are reused as forward links, so the search must be
// over by then.
double Angle(const PathNode* from, const PathNode* to) {
    return Game_Atan2(static_cast<double>(Packed_Y(to->position) - Packed_Y(from->position)),
                      static_cast<double>(Packed_X(to->position) - Packed_X(from->position)));
}

// Brings an angle difference into (-pi, pi].
double Normalised(double t) {
    if (t <= -std::numbers::pi) return t + 2 * std::numbers::pi;
    if (t > std::numbers::pi) return t - 2 * std::numbers::pi;
    return t;
}

void Drop(PathNode* n, i32* count) {
    n->significant = 0;
    --*count;
}

// The run from p back along the chain to s, followed with hand `hand`.
void Pull_Tight(PathNode* p, PathNode* s, i32 hand, i32* count) {
    const double sense = hand == PATH_NODE_LEFT ? 1.0 : -1.0;
    p->next = nullptr;
    for (PathNode* x = p; x != s; x = x->chain) x->chain->next = x;
    if (p->chain == s) return;
    double h = Angle(p, p->chain);
    for (PathNode* c = p->chain; c != s;) {
        PathNode* q = c->chain;
        while (q != s && q->position == c->position) {
            Drop(q, count);
            c->chain = q->chain;
            q = c->chain;
            q->next = c;
        }
        const double a = Angle(c, q);
        // With y growing downward, a turn from east to north is -pi/2: a left-hand run (sense 1)
        // keeps that corner and drops one from east to south. Each drop changes the angle at the
        // following node, so the inner loop tests forward again until a corner holds.
        if (Normalised(h - a) * sense >= 0) {
            PathNode* r = c;
            for (PathNode* n = r->next; n; n = r->next) {
                const double turn = Normalised(Angle(r, n) - Angle(q, r));
                if (turn * sense < 0) break;
                Drop(r, count);
                q->next = n;
                n->chain = q;
                r = n;
            }
            h = Angle(r, q);
        } else {
            h = a;
        }
        c = q;
    }
}

}  // namespace

i32 PathSmooth_Chain(PathNode* end, u32 mode) {
    i32 count = 1;
    PathNode* p = end;
    i32 runHand = 0;
    PathNode* r = end;
    for (PathNode* q = end->chain; q; r = q, q = q->chain) {
        ++count;
        if (mode == 2 && q->turns <= 4) continue;
        const i32 hand = PathNode_Hand(q);
        if (runHand == 0) {
            runHand = hand;
            continue;
        }
        if (q->chain && hand == runHand) continue;
        // At a change of hand the run stops at r, the last node that shared it; at the root it
        // takes in the root as well.
        PathNode* s = q->chain ? r : q;
        if (p != s) Pull_Tight(p, s, runHand, &count);
        if (r->kind == PATH_NODE_STRAIGHT) {
            p = r;
            runHand = 0;
        } else {
            p = q;
            runHand = r->kind;
        }
    }
    return count;
}
