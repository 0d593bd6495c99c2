// The operations that give their order to a producer or to the unit that
// changes: training a unit, upgrading a structure, starting a research and
// changing a unit's kind.
#include "ai/buildai/build_ai_make.h"
#include "ai/buildai/build_ai_make_orders.h"
#include "ai/site/ai_site.h"
#include "ai/team/team.h"
#include "ai/team/unit_run.h"

namespace {

// A producer takes a new product only while it holds at most this many.
constexpr i32 MAKE_MOST_QUEUED = 2;
constexpr i32 MAKE_STATUS_RESEARCHING = 0x8000;
constexpr i32 MAKE_STRIKE_TOWER = 1117;
constexpr i32 MAKE_MOBILE_CENTRE_STRUCTURE = 1555;
constexpr i32 MAKE_MOBILE_CENTRE_REACH = 250;
constexpr i32 CHANGE_SIDE_GRID = 1;

// The first unit of the type in the container that passes the test.
template <class Test>
K2Object* Make_First_Of_Type(UnitContainer* container, i32 type, Test test) {
    // The type is compared before the test runs, so a test sees only units of the wanted type.
    // BuildAI_StartResearch relies on this to learn whether one exists at all.
    UnitNode* n = Walk_Run(container, NULL_IN_RUN, [&](UnitNode* node) {
        return node->unit->ID() == type && test(node->unit);
    });
    return n ? n->unit : nullptr;
}

// The site a unit changing into a standing kind walks to first.
bool Make_Standing_Site(TeamRecord* team, i32 teamIndex, i32 baseSlot, K2Object* unit, i32 id,
                        i16* site) {
    const i32 region = BuildAI_RegionOf(unit);
    // A named base is the only one tried: an empty or invalid slot fails here instead of falling
    // back to another base.
    if (baseSlot != -1) {
        Base* base = BuildAI_BaseAt(team, baseSlot);
        return base && AI_TryBuildAt(base, site, id, unit, region);
    }
    // With no base named, this structure is placed around the unit itself, within a square 500
    // wide (250 to each side), so it needs no existing base.
    if (id == MAKE_MOBILE_CENTRE_STRUCTURE) {
        u32 c1 = 0;
        u32 c2 = 0;
        BuildAI_SquareAround(unit, MAKE_MOBILE_CENTRE_REACH, &c1, &c2);
        return AI_PlaceBuilding(teamIndex, CHANGE_SIDE_GRID, c1, c2, site, id, unit, region) != 0;
    }
    // Other kinds take the first base, in slot order, that offers a site.
    for (i32 slot = 0; slot < TEAM_BASES; ++slot) {
        Base* base = team->bases[slot];
        if (base && AI_TryBuildAt(base, site, id, unit, region)) return true;
    }
    return false;
}

}  // namespace

// Picks the least loaded producer of the type and queues the unit there directly, without an order
// record. Returns 1 when queued; otherwise 0 with the reason, where a missing producer comes
// before the unit limit, the limit before resources, and resources before busy producers.
i32 BuildAI_TrainUnit(TeamRecord* team, UnitContainer* container, i32 producer, i32 id, i32* reason,
                      i32* detail, i32* extra) {
    K2Object* best = nullptr;
    i32 bestQueued = 0;
    bool anyOfType = false;
    Walk_Run(container, NULL_IN_RUN, [&](UnitNode* node) {
        K2Object* u = node->unit;
        if (u->ID() != producer) return false;
        anyOfType = true;
        const i32 queued = u->ProducerCountQueued(0);
        // With queues of 3, 2 and 1 the last producer wins; with 3 in each, best stays null and
        // the producers count as busy. The strict comparison keeps the first on a tie.
        if (queued <= MAKE_MOST_QUEUED && (!best || queued < bestQueued)) {
            best = u;
            bestQueued = queued;
        }
        return false;
    });
    if (best) {
        if (BuildAI_LimitRefuses(team, id, reason, detail)) return 0;
        if (BuildAI_ShortOfResources(team, id, reason, detail)) return 0;
        // A refusal by the producer itself falls through and is reported below as busy.
        if (best->ProducerMake(id)) return 1;
    }
    if (!anyOfType) {
        *reason = BUILD_AI_NO_PRODUCER;
        *detail = producer;
        return 0;
    }
    // Checked again for the case where no producer had room: a limit or a shortage is reported
    // ahead of busy producers, since waiting for a queue would not cure it.
    if (BuildAI_LimitRefuses(team, id, reason, detail)) return 0;
    if (BuildAI_ShortOfResources(team, id, reason, detail)) return 0;
    *reason = BUILD_AI_PRODUCERS_BUSY;
    *detail = producer;
    // Set only when a producer had room but refused; otherwise extra keeps the caller's value. The
    // planner reads it as the ticks it may count on for income.
    if (best) *extra = best->ProducerRemainingTime();
    return 0;
}

// The structure that changes is its own producer, so the order goes to it and carries no site.
// Resources are checked before the limit here, the reverse of BuildAI_TrainUnit, which decides the
// reason when both fail.
i32 BuildAI_UpgradeStructure(TeamRecord* team, UnitContainer* container, i32 producer, i32 id,
                             i32* reason, i32* detail) {
    if (BuildAI_ShortOfResources(team, id, reason, detail)) return 0;
    if (BuildAI_LimitRefuses(team, id, reason, detail)) return 0;
    // A structure already changing is passed over, so if all of them are changing the result is
    // the same as having none.
    K2Object* unit = Make_First_Of_Type(
        container, producer, [](K2Object* u) { return !u->TestEffect(STATUS_CHANGING_KIND, 0); });
    if (!unit) {
        *reason = BUILD_AI_NO_PRODUCER;
        *detail = producer;
        return 0;
    }
    BuildAI_GiveOrder(unit, unit->GetTeam(), BUILD_AI_ORDER_CHANGE, id, nullptr);
    return 1;
}

i32 BuildAI_StartResearch(TeamRecord* team, i32 teamIndex, UnitContainer* container, i32 producer,
                          i32 id, i32* reason, i32* detail) {
    if (BuildAI_ShortOfResources(team, id, reason, detail)) return 0;
    bool anyOfType = false;
    // The flag is set before the status is tested, so it also records structures that are already
    // researching. That separates busy producers from none at all.
    K2Object* unit = Make_First_Of_Type(container, producer, [&](K2Object* u) {
        anyOfType = true;
        return !u->TestEffect(MAKE_STATUS_RESEARCHING, 0);
    });
    if (!unit) {
        *reason = anyOfType ? BUILD_AI_PRODUCERS_BUSY : BUILD_AI_NO_PRODUCER;
        *detail = producer;
        return 0;
    }
    BuildAI_GiveOrder(unit, teamIndex, BUILD_AI_ORDER_RESEARCH, id, nullptr);
    return 1;
}

i32 BuildAI_ChangeUnitKind(TeamRecord* team, i32 teamIndex, UnitContainer* container, i32 baseSlot,
                           i32 producer, i32 id, i32* reason, i32* detail) {
    if (BuildAI_ShortOfResources(team, id, reason, detail)) return 0;
    if (BuildAI_LimitRefuses(team, id, reason, detail)) return 0;
    // A unit still walking to its site is already promised to a change, so its current order is
    // tested as well as the status. Without that, a second call could redirect it.
    K2Object* unit = Make_First_Of_Type(container, producer, [](K2Object* u) {
        return !u->TestEffect(STATUS_CHANGING_KIND, 0) &&
               Current_Order(u) != BUILD_AI_ORDER_WALK_AND_CHANGE;
    });
    if (!unit) {
        *reason = BUILD_AI_NO_PRODUCER;
        *detail = producer;
        return 0;
    }
    // Only these two kinds need a site to walk to; the rest change where they stand.
    if (id != MAKE_STRIKE_TOWER && id != MAKE_MOBILE_CENTRE_STRUCTURE) {
        BuildAI_GiveOrder(unit, teamIndex, BUILD_AI_ORDER_CHANGE, id, nullptr);
        return 1;
    }
    i16 site[3] = {};
    if (!Make_Standing_Site(team, teamIndex, baseSlot, unit, id, site)) return 0;
    BuildAI_GiveOrder(unit, teamIndex, BUILD_AI_ORDER_WALK_AND_CHANGE, id, site);
    return 1;
}
