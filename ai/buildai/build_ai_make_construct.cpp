// Constructing a structure: a site in a base (or, for a command centre
// asked for anywhere, around its builder) and the builder sent there.
#include <algorithm>
#include <array>

#include "ai/buildai/build_ai_make.h"
#include "ai/buildai/build_ai_make_orders.h"
#include "ai/site/ai_site.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/unit_run.h"

namespace {

// Places a structure and sends a builder to it. BuildAI_ConstructBuilding checks resources first,
// then settles the site and the builder, and gives the order last, so a refusal leaves no order
// behind. Normally the site comes first and the builder nearest to it is chosen; for a command
// centre with base slot -1 the order is reversed, and a builder with room around it determines the
// site.
constexpr i32 MAKE_MOBILE_CENTRE = 1127;
constexpr i32 MAKE_CENTRE_REACH = 500;
constexpr i32 CENTRE_SIDE_GRID = 1;
// Builders that construct one structure at a time.
constexpr i32 MAKE_SINGLE_TASK_BUILDERS[] = {1515, 1026, 1080, 1051};

bool Make_Is_Command_Centre(i32 id) {
    return id == 1515 || id == 1550 || id == 1555;
}

bool Make_Builds_One_At_A_Time(i32 type) {
    return std::find(std::begin(MAKE_SINGLE_TASK_BUILDERS), std::end(MAKE_SINGLE_TASK_BUILDERS),
                     type) != std::end(MAKE_SINGLE_TASK_BUILDERS);
}

// Units in a command group belong to its program.
bool Make_Eligible(K2Object* u, i32 builderType) {
    if (u->ID() != builderType) return false;
    if (BuildAI_GroupPriority(u) != 0) return false;
    // Builders of types outside the single-task list stay eligible while they construct.
    return !Make_Builds_One_At_A_Time(builderType) || !u->TestEffect(STATUS_CONSTRUCTING, 0);
}

// The first eligible builder with room for the centre around it; the site
// is written.
K2Object* Make_Builder_With_Room(UnitContainer* container, i32 builderType, i32 id, i16* site) {
    // The walk stops at the first unit for which this returns true, and that unit's placement is
    // the one left in site.
    UnitNode* n = Walk_Run(container, NULL_IN_RUN, [&](UnitNode* node) {
        K2Object* u = node->unit;
        if (!Make_Eligible(u, builderType)) return false;
        u32 c1 = 0;
        u32 c2 = 0;
        BuildAI_SquareAround(u, MAKE_CENTRE_REACH, &c1, &c2);
        return AI_PlaceBuilding(u->GetTeam(), CENTRE_SIDE_GRID, c1, c2, site, id, u,
                                BuildAI_RegionOf(u)) != 0;
    });
    return n ? n->unit : nullptr;
}

}  // namespace

i32 BuildAI_PickBaseForBuilding(i32 id, TeamRecord* team, i16* site) {
    std::array<i32, TEAM_BASES> slots{};
    i32 n = 0;
    for (i32 slot = 0; slot < TEAM_BASES; ++slot)
        if (team->bases[slot]) slots[static_cast<std::size_t>(n++)] = slot;
    // Equal counts keep slot order.
    std::stable_sort(slots.begin(), slots.begin() + n, [team](i32 a, i32 b) {
        return team->bases[a]->count < team->bases[b]->count;
    });
    for (i32 k = 0; k < n; ++k) {
        const i32 slot = slots[static_cast<std::size_t>(k)];
        if (AI_FindSiteNearBase(team->bases[slot], site, id)) return slot;
    }
    return -1;
}

i32 BuildAI_ConstructBuilding(TeamRecord* team, UnitContainer* container, i32 baseSlot,
                              i32 builderType, i32 id, i32* reason, i32* detail) {
    if (BuildAI_ShortOfResources(team, id, reason, detail)) return 0;
    i16 site[3] = {};
    const bool aroundBuilder = baseSlot == -1 && Make_Is_Command_Centre(id);
    if (baseSlot == -1 && !aroundBuilder) {
        // The chosen slot replaces -1, so the later placement with the actual builder uses the
        // same base.
        baseSlot = BuildAI_PickBaseForBuilding(id, team, site);
        if (baseSlot == -1) {
            *reason = BUILD_AI_NO_SITE;
            return 0;
        }
    } else if (!aroundBuilder) {
        Base* base = BuildAI_BaseAt(team, baseSlot);
        if (!base) return 0;
        if (!AI_FindSiteNearBase(base, site, id)) {
            *reason = BUILD_AI_NO_SITE;
            return 0;
        }
    }
    K2Object* builder = aroundBuilder
                            ? Make_Builder_With_Room(container, builderType, id, site)
                            : BuildAI_NearestBuilder(container, builderType, site, Make_Eligible);
    // If the container has such builders but none is eligible, the answer is busy and BuildAI_Make
    // stops there. If it has none, BuildAI_Make takes the builder type in detail as the next id to
    // make.
    if (!builder) {
        *reason =
            container->CountType(builderType) > 0 ? BUILD_AI_PRODUCERS_BUSY : BUILD_AI_NO_PRODUCER;
        *detail = builderType;
        return 0;
    }
    if (Base* base = BuildAI_BaseAt(team, baseSlot)) {
        // The second try writes to its own array, so the site found earlier stands when it fails.
        i16 moved[3] = {};
        if (AI_TryBuildAt(base, moved, id, builder, BuildAI_RegionOf(builder)))
            std::copy(moved, moved + 3, site);
    }
    const i32 code =
        builderType == MAKE_MOBILE_CENTRE ? BUILD_AI_ORDER_WALK_AND_CHANGE : BUILD_AI_ORDER_BUILD;
    BuildAI_GiveOrder(builder, builder->GetTeam(), code, id, site);
    return 1;
}
