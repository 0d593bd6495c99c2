// Whether a team needs transports: some base it should reach lies in a
// region that none of its own bases' regions joins by land.
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/teamai/team_ai.h"
#include "ai/teamai/team_ai_waves.h"

namespace {

constexpr i32 TRANSPORT_TARGETS_MAX = 100;

bool Regions_Differ(const i32* own, i32 ownCount, Base* const* targets, i32 targetCount) {
    for (i32 t = 0; t < targetCount; ++t)
        for (i32 o = 0; o < ownCount; ++o)
            if (targets[t]->centreRegion != own[o]) return true;
    return false;
}

}  // namespace

// Writes one entry per base in slot order, repeats kept, so out must have room for every base the
// team has.
i32 TeamAI_BaseRegions(TeamRecord* team, i32* out) {
    i32 n = 0;
    for (const Base* b : team->bases)
        if (b) out[n++] = b->centreRegion;
    return n;
}

// The base decides what is compared: null sets all the team's regions against the enemy bases, an
// own base sets only its region against them, and another team's base is the sole target unless
// its owner is an ally.
i32 TeamAI_NeedsTransport(TeamRecord* team, Base* base) {
    if (!team) return 0;
    i32 own[TEAM_AI_BASE_REGIONS];
    i32 ownCount = 0;
    Base* targets[TRANSPORT_TARGETS_MAX];
    i32 targetCount = 0;
    const auto* owner = base ? static_cast<const TeamRecord*>(base->parent) : nullptr;
    if (base && owner == team) {
        own[ownCount++] = base->centreRegion;
    } else {
        if (owner && team->IsAllyOf(owner->teamNumber)) return 0;
        ownCount = TeamAI_BaseRegions(team, own);
    }
    if (base && owner != team)
        targets[targetCount++] = base;
    else
        TeamAI_CollectEnemyBases(team, targets, TRANSPORT_TARGETS_MAX, &targetCount);
    // With no own region or no target there is no pair to compare, and the answer is 0.
    return Regions_Differ(own, ownCount, targets, targetCount) ? 1 : 0;
}

// Only raises the flag; a team whose answer is 0 keeps the value it had.
void TeamAI_OnBaseCreated(Base* base) {
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        TeamRecord* team = Team_At(i);
        if (team && TeamAI_NeedsTransport(team, base)) team->needsTransports = 1;
    }
}
