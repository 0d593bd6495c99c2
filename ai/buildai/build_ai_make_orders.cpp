/*
 * Helpers the make operations use to refuse an id the team cannot have, to find out where a unit
 * stands or which builder is nearest, and to hand the chosen unit its order. The two checks write
 * reason and detail only when they refuse, so a caller can pass the same pointers through one
 * check after the other. No state is kept between calls.
 */
#include "ai/buildai/build_ai_make_orders.h"

#include "ai/buildai/build_ai_make.h"
#include "ai/listen/ai_issue_command.h"
#include "ai/team/base.h"
#include "ai/team/group.h"
#include "ai/team/team.h"
#include "ai/team/unit_run.h"
#include "core/defs/definitions.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "engine/base/rect.h"
#include "units/unit/unit_hooks.h"
#include "world/map/map.h"

bool BuildAI_ShortOfResources(const TeamRecord* team, i32 id, i32* reason, i32* detail) {
    // An id without a definition costs nothing here; its maker refuses it.
    const ObjectDef* d = Find_Definition(id);
    if (!d) return false;
    // Holding exactly the cost is enough. With 50 ki and 0 ore against a cost of 100 each, only
    // the ki shortage is reported.
    if (team->GetKi() < d->GetKiCost()) {
        *detail = BUILD_AI_SHORT_OF_KI;
    } else if (team->GetOre() < d->GetOreCost()) {
        *detail = BUILD_AI_SHORT_OF_ORE;
    } else {
        return false;
    }
    *reason = BUILD_AI_SHORT_OF_RESOURCES;
    return true;
}

bool BuildAI_LimitRefuses(const TeamRecord* team, i32 id, i32* reason, i32* detail) {
    // An answer of 1 alone permits the unit; every other value counts as a refusal.
    if (team->CheckUnitLimit(id) == 1) return false;
    *reason = BUILD_AI_UNIT_LIMIT;
    *detail = id;
    return true;
}

void BuildAI_GiveOrder(K2Object* unit, i32 teamIndex, i32 code, i32 id, const i16* site) {
    Cmd c = AI_UnitOrder(code, teamIndex, unit);
    c.param1 = id;
    // Without a site the position fields stay as AI_UnitOrder set them.
    if (site) {
        c.x = site[0];
        c.y = site[1];
        c.z = site[2];
    }
    unit->SetCmd(&c);
}

i32 BuildAI_RegionOf(K2Object* unit) {
    i16 p[3];
    unit->GetPosition(p);
    return Map_GetRegionAt(p[0], p[1], p[2]);
}

void BuildAI_SquareAround(K2Object* unit, i32 reach, u32* c1, u32* c2) {
    i16 p[3];
    unit->GetPosition(p);
    *c1 = Pack_Point(p[0] - reach, p[1] - reach);
    *c2 = Pack_Point(p[0] + reach, p[1] + reach);
}

Base* BuildAI_BaseAt(const TeamRecord* team, i32 slot) {
    return slot >= 0 && slot < TEAM_BASES ? team->bases[slot] : nullptr;
}

i32 BuildAI_GroupPriority(K2Object* unit) {
    const auto* g = static_cast<const Group*>(unit->GetGroupInfo());
    return g ? g->priority : 0;
}

K2Object* BuildAI_NearestBuilder(UnitContainer* container, i32 builderType, const i16* site,
                                 bool (*takes)(K2Object* unit, i32 builderType)) {
    K2Object* best = nullptr;
    i64 bestDistance = 0;
    // The callback returns false even for a match, because the walk stops at the first true and
    // the nearest unit may come later.
    Walk_Run(container, NULL_IN_RUN, [&](UnitNode* node) {
        K2Object* u = node->unit;
        if (!takes(u, builderType)) return false;
        i16 p[3];
        u->GetPosition(p);
        // Two i16 coordinates can lie 65535 apart, and that squared no longer fits an i32, hence
        // the i64 terms.
        const i64 dx = p[0] - site[0];
        const i64 dy = p[1] - site[1];
        const i64 dz = p[2] - site[2];
        const i64 d = dx * dx + dy * dy + dz * dz;
        if (!best || d < bestDistance) {
            best = u;
            bestDistance = d;
        }
        return false;
    });
    return best;
}
