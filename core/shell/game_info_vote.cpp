// The cheater vote of a network game's consistency check.
#include "core/shell/game_info.h"

namespace {
// The machines that hold the same suspect mask, with their summed restore counts for breaking
// ties.
struct VoteGroup {
    u8 mask;
    i32 votes;
    i32 restores;
};
}  // namespace

// Takes the mask held by the largest group as the verdict and returns the bits of the machines
// that disagree. Masks 2, 2 and 4 from machines 0, 1 and 2 yield 4, the bit of machine 2. On equal
// votes the group with fewer restores wins, then the one found first.
u8 GameInfoManager::TallySuspectVotes() const {
    const i32 localNumber = localMachine ? localMachine->Number() : -1;
    auto counted = [&](i32 i) {
        return machines[i] && (!machines[i]->IsInactive() || i == localNumber);
    };
    VoteGroup groups[MAX_MACHINES];
    i32 groupCount = 0;
    for (i32 i = 0; i < MAX_MACHINES; ++i) {
        if (!counted(i)) continue;
        const Machine* m = machines[i];
        VoteGroup* g = groups;
        while (g < groups + groupCount && g->mask != m->SuspectMask()) ++g;
        if (g == groups + groupCount) groups[groupCount++] = {m->SuspectMask(), 0, 0};
        ++g->votes;
        g->restores += m->DisplayRestoredCount();
    }
    const VoteGroup* best = nullptr;
    for (const VoteGroup* g = groups; g < groups + groupCount; ++g)
        if (!best || g->votes > best->votes ||
            (g->votes == best->votes && g->restores < best->restores))
            best = g;
    u8 result = 0;
    // best is null only when no machine counted, and then counted(i) keeps it from being read.
    for (i32 i = 0; i < MAX_MACHINES; ++i)
        if (counted(i) && machines[i]->SuspectMask() != best->mask) result |= Machine_Bit(i);
    return result;
}
