// A team's part of a saved game. Masked values are written plain and masked
// again when read. The construction list and the bases are in
// team_containers_sl.cpp; the unit list comes back with the bases' groups.
#include <cstddef>
#include <cstring>
#include <iterator>

#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "core/save/save_load_manager.h"
#include "core/shell/game_info.h"

namespace {

// A masked value through the stream as its plain value.
template <typename T, typename Get, typename Set>
i32 SL_Plain(SaveLoadManager* s, Get get, Set set) {
    // The value is fetched when loading too, and SLBytes then overwrites the copy. Only a load
    // calls set, so saving leaves the masked field untouched.
    T v = get();
    if (!s->SLBytes(&v, sizeof v)) return 0;
    if (s->IsLoading()) set(v);
    return 1;
}

// The digest takes a table a record at a time: the fields each record
// saves lie at its start, in their order and unpadded, so the record's
// first BYTES bytes are the bytes its fields give one by one. A file goes
// field by field.
template <u32 BYTES, typename T, typename Fields>
i32 SL_Records(SaveLoadManager* s, T* records, i32 count, Fields fields) {
    if (s->IsDigest()) {
        if constexpr (sizeof(T) == BYTES) {
            // Unpadded records: the table is one run of their bytes.
            s->SLBytes(records, BYTES * static_cast<u32>(count));
        } else {
            // Padded ones are gathered into runs without their padding.
            constexpr i32 PER_RUN = 256;
            // The buffer lies on the stack, 256 * 9 = 2304 bytes for MfgEntry. Its 4-byte fields
            // make its size a multiple of 4, which cannot equal 9, so it takes this branch.
            u8 run[PER_RUN * BYTES];
            for (i32 first = 0; first < count; first += PER_RUN) {
                // The last run takes the rest: 600 records go as 256, 256 and 88.
                const i32 n = count - first < PER_RUN ? count - first : PER_RUN;
                for (i32 i = 0; i < n; ++i)
                    std::memcpy(run + i * BYTES, &records[first + i], BYTES);
                s->SLBytes(run, BYTES * static_cast<u32>(n));
            }
        }
        return 1;
    }
    for (i32 i = 0; i < count; ++i)
        if (!fields(records[i])) return 0;
    return 1;
}

// The digest copies raw bytes, so these offsets have to match the order and widths that the field
// lambdas save. A field moved out of place stops the build here instead of changing the digest
// unnoticed.
static_assert(offsetof(MfgEntry, dueTick) == 4 && offsetof(MfgEntry, state) == 8);
static_assert(offsetof(HeroRecord, bestLevel) == 4 && offsetof(HeroRecord, kills) == 8);
static_assert(offsetof(RevealCount, count) == 4);
static_assert(offsetof(ReEducatedEntry, count) == 4);
static_assert(offsetof(Reservation, ki) == 4 && offsetof(Reservation, ore) == 8 &&
              offsetof(Reservation, food) == 12);
static_assert(offsetof(TechEntry, count) == 4 && offsetof(TechEntry, state) == 8 &&
              offsetof(TechEntry, spare) == 9);

i32 SL_Entries(SaveLoadManager* s, MfgEntry* entries) {
    // An entry saves 4 + 4 + 1 = 9 bytes; the template argument must change together with the
    // lambda.
    return SL_Records<9>(s, entries, TEAM_MFG_ENTRIES, [s](MfgEntry& e) {
        return s->SL4(&e.id) && s->SL4(&e.dueTick) && s->SL1(&e.state);
    });
}

template <std::size_t N>
i32 SL_Words(SaveLoadManager* s, i32* const (&words)[N]) {
    for (i32* w : words)
        if (!s->SL4(w)) return 0;
    return 1;
}

// The top itself passes, since a count may equal the table's size: with top 10, 0 and 10 pass, -1
// and 11 fail.
bool In_Range(i32 v, i32 top) {
    return v >= 0 && v <= top;
}

// A team without a machine is saved as machine -1, which only a game
// without machines can take back.
Machine* Loaded_Machine(i32 number) {
    GameInfoManager* gim = GetGameInfoManager();
    if (!gim) return nullptr;
    // Checked before indexing, because the number may come from a file. One within range still
    // gives null when its entry holds null.
    if (number >= 0 && number < MAX_MACHINES) return gim->machines[number];
    return nullptr;
}

// Tells a machine that is rightly absent from one that cannot be found, as Loaded_Machine gives
// null for both. So -1 passes in a game with no machines but fails once machineCount is 1.
bool Machine_Known(i32 number) {
    GameInfoManager* gim = GetGameInfoManager();
    if (number == -1) return !gim || gim->machineCount == 0;
    return Loaded_Machine(number) != nullptr;
}

}  // namespace

// The same calls save, load and feed the digest, so their order is the file's layout; moving or
// adding one makes existing saves unreadable. The machine goes as its number, because a pointer
// has no meaning in another run.
i32 TeamRecord::SL_Header(SaveLoadManager* s) {
    i32 machineNumber = machine ? machine->Number() : -1;
    if (!s->SL4(&teamNumber) || !s->SL4(&machineNumber)) return 0;
    if (s->IsLoading()) {
        // Tested before any further field is read; the machine pointer is replaced only when both
        // numbers pass.
        if (teamNumber < 0 || teamNumber >= MAX_TEAMS || !Machine_Known(machineNumber)) return 0;
        machine = Loaded_Machine(machineNumber);
    }
    if (!s->SL4(&colour) || !s->SL4(&isComputer)) return 0;
    if (!SL_Plain<i32>(
            s, [&] { return GetOre(); }, [&](i32 v) { SetOre(v); }) ||
        !SL_Plain<i32>(
            s, [&] { return GetKi(); }, [&](i32 v) { SetKi(v); }) ||
        !SL_Plain<i32>(
            s, [&] { return GetFood(); }, [&](i32 v) { SetFood(v); }))
        return 0;
    if (!s->SL1(&hasHadStructure) || !s->SL4(&tribe) || !s->SL4(&nation)) return 0;
    for (i32 i = 0; i < TEAM_LIMIT_COUNTERS; ++i) {
        const auto which = static_cast<TeamLimit>(i);
        if (!SL_Plain<u16>(
                s, [&] { return GetLimit(which); }, [&](u16 v) { SetLimit(which, v); }))
            return 0;
    }
    return s->SL4(&outOfPlay) && s->SL4(&finished);
}

i32 TeamRecord::SL_Tables(SaveLoadManager* s) {
    if (!SL_Records<4>(s, statistics, TEAM_STATISTICS, [s](i32& v) { return s->SL4(&v); }) ||
        !SL_Records<12>(s, heroTable, TEAM_HERO_RECORDS, [s](HeroRecord& h) {
            return s->SL4(&h.id) && s->SL4(&h.bestLevel) && s->SL4(&h.kills);
        }))
        return 0;
    // Each row is a table of its own, with its length taken from the array type.
    for (auto& kind : heroItems.items)
        if (!SL_Records<2>(s, kind, static_cast<i32>(std::size(kind)),
                           [s](i16& v) { return s->SL2(&v); }))
            return 0;
    if (!SL_Records<10>(s, techTable, TEAM_TECH_COUNT, [s](TechEntry& t) {
            return s->SL4(&t.id) && s->SL4(&t.count) && s->SL1(&t.state) && s->SL1(&t.spare);
        }))
        return 0;
    if (!SL_Records<5>(s, revealCounts, MAX_TEAMS,
                       [s](RevealCount& r) { return s->SL4(&r.team) && s->SL1(&r.count); }))
        return 0;
    if (!s->SLBytes(allies, sizeof allies) || !s->SLBytes(boundAllies, sizeof boundAllies))
        return 0;
    if (!s->SL4(&baseCount) || !s->SLBytes(playerName, sizeof playerName) || !s->SL1(&spareByte) ||
        !s->SL1(&isLocal))
        return 0;
    // A name without a terminator inside its buffer would let string functions read past the end.
    // The test runs on saving too, so such a name also makes a save fail.
    if (!std::memchr(playerName, '\0', sizeof playerName)) return 0;
    if (!SL_Records<6>(s, reEducated, TEAM_RE_EDUCATED,
                       [s](ReEducatedEntry& e) { return s->SL4(&e.id) && s->SL2(&e.count); }))
        return 0;
    return SL_Records<16>(s, reservations, TEAM_RESERVATIONS, [s](Reservation& r) {
        return s->SL4(&r.id) && s->SL4(&r.ki) && s->SL4(&r.ore) && s->SL4(&r.food);
    });
}

i32 TeamRecord::SL_Planner(SaveLoadManager* s) {
    // Two lists rather than one, because the single byte shortageFlags lies between them in the
    // stream.
    i32* const first[] = {&mapAllianceGroup, &kiShortfall,    &oreShortfall,       &pendingWaveTick,
                          &pendingWaveFlags, &aiLibraryState, &buildOrderRequests, &waveCounter};
    i32* const second[] = {&lastWorkerCheck, &expansionStartTick, &spareValues[0],
                           &spareValues[1],  &spareValues[2],     &spareValues[3],
                           &duelOutcome1,    &duelOutcome0,       &spareValue};
    if (!SL_Words(s, first) || !s->SL1(&shortageFlags) || !SL_Words(s, second)) return 0;
    if (!s->SL4(&stepCount) || !s->SLBytes(steps, sizeof steps) || !s->SL4(&stepIndex) ||
        !s->SL4(&stepTotal))
        return 0;
    // Each of the two entry tables is followed by its own index and count.
    if (!SL_Entries(s, mfgList) || !s->SL4(&mfgIndex) || !s->SL4(&mfgCount)) return 0;
    if (!SL_Entries(s, expansionList) || !s->SL4(&expansionIndex) || !s->SL4(&expansionCount))
        return 0;
    if (!s->SL1(&expansionFlags) || !s->SL4(&waitUntil) || !s->SL4(&plannerEnabled)) return 0;
    // The planners index their tables with these.
    return !s->IsLoading() ||
           (In_Range(stepCount, TEAM_STEPS) && In_Range(stepIndex, TEAM_STEPS) &&
            In_Range(stepTotal, TEAM_STEPS) && In_Range(mfgIndex, TEAM_MFG_ENTRIES) &&
            In_Range(mfgCount, TEAM_MFG_ENTRIES) && In_Range(expansionIndex, TEAM_MFG_ENTRIES) &&
            In_Range(expansionCount, TEAM_MFG_ENTRIES));
}

// Each part goes on where the one before it stopped, so the calls cannot be reordered. The first
// failure returns 0 at once and undoes nothing: a team being loaded is then a mixture of read and
// old fields.
i32 TeamRecord::DoSL(SaveLoadManager* s) {
    if (!SL_Header(s) || !SL_Tables(s) || !SL_Planner(s) || !SL_Construction(s)) return 0;
    if (!s->SL4(&needsTransports) || !s->SL4(&needsDetectors) || !SL_Bases(s)) return 0;
    if (s->IsLoading()) {
        // Neither value is in the stream, so a loaded team starts with both cleared.
        won = 0;
        resourceDisplayDirty = 0;
    }
    return 1;
}
