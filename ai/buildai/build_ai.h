// The production planner of a computer team: it works the team's build
// order step by step, turning each step into a manufacturing list and the
// list, entry by entry, into orders; it keeps the bases' garrisons,
// schedules attack waves, expands and spends what the team will not need.
#pragma once

#include "platform/vantrel.h"

class Base;
class K2Object;
class TeamRecord;
struct MfgEntry;

// Results of BuildAI_WantExpansion.
constexpr u8 BUILD_AI_EXPAND_NEAR = 4;
constexpr u8 BUILD_AI_EXPAND_FAR = 8;

// Bits of a team's expansion flags the planner keeps: the expansion's list
// is being worked, the expansion was ordered, it goes far.
constexpr u8 EXPANSION_LIST_BIT = 0x01;
constexpr u8 EXPANSION_ORDERED_BIT = 0x02;
constexpr u8 EXPANSION_FAR_BIT = 0x08;
// Bits of a team's shortage flags: ki, ore short even with the deposits of
// its bases; its bases are crowded.
constexpr u8 SHORT_OF_KI = 0x01;
constexpr u8 SHORT_OF_ORE = 0x02;
constexpr u8 SHORT_BASES_CROWDED = 0x04;

// One planning step: 0 only when a build-order step could not be executed
// (it is retried at the next call), else 1.
i32 BuildAI_PlanTeam(TeamRecord* team);
// Executes the step at index (one item or a parallel block) into a
// manufacturing list: the steps consumed, 0 when no list could be built.
i32 BuildAI_ExecuteStep(TeamRecord* team, const u8* steps, i32 index, MfgEntry* list,
                        i32* listCount);
// The items a step hands to the list builder (its own, then the detectors,
// transports and hero the team needs, at most 19 in all) into items of
// MAX_CON_PRODUCE places: the steps it consumes, 0 for an index outside the
// build order.
i32 BuildAI_StepItems(TeamRecord* team, const u8* steps, i32 index, BuildOrderStep* items, i32* n);
// The flags a pending wave goes out with at the tick: alone in game minutes
// 11 to 19.
i32 BuildAI_WaveFlags(i32 flags, u32 tick);
// What the team may spend while a busy producer works busyTicks more on an
// entry of the kind: its gatherers' income meanwhile plus what it holds,
// less the entry's cost, each truncated (and saturated) to an integer.
void BuildAI_SpareWhileBusy(TeamRecord* team, i32 id, i32 busyTicks, i32* ki, i32* ore);
// 8 to expand to a distant field now, 4 next to the bases, else 0.
u8 BuildAI_WantExpansion(TeamRecord* team);
// The manufacturing list of one command centre of the team's tribe, the
// centre left out: 1, or 0 on failure or a null team.
i32 BuildAI_PlanExpansion(TeamRecord* team, MfgEntry* list, i32* listCount);
// 0 when it ordered something for the base (the caller stops), else 1.
i32 BuildAI_KeepBase(TeamRecord* team, Base* base, i32 slot);
// The kit a base of the tribe keeps and its length; 0 for other tribes.
i32 BuildAI_BaseKit(i32 tribe, const BuildOrderStep** kit, i32* count);
// The longest remaining time, in ticks, of anything the team produces,
// changes or researches.
i32 BuildAI_BusyTime(TeamRecord* team, i32 skipHeroes);
// Spends what the team will not need before its next entry can start.
i32 BuildAI_SpendSpare(TeamRecord* team, i32 spareKi, i32 spareOre);
// Moves workers to ore when ore is what is missing.
i32 BuildAI_CheckOreWorkers(TeamRecord* team, i32 missing);
// A structure of the team waits for a builder when it is alive, marked as
// waiting and no unit of the team is bound for it with an 8001.
bool BuildAI_BuilderBoundFor(const TeamRecord* team, K2Object* site);
bool BuildAI_WaitsForBuilder(const TeamRecord* team, K2Object* site);
// The team's structures of id under construction that do not wait for a
// builder: what is coming of them.
i32 BuildAI_CountComing(const TeamRecord* team, i32 id);
// Sends the free builder nearest to the first structure that waits for one
// to resume it: 1 when an order was given.
i32 BuildAI_ResumeWaiting(TeamRecord* team);
// What is left in the deposits inside the team's base areas, or one base's.
i32 BuildAI_DepositsNearBases(TeamRecord* team, i32* ki, i32* ore);
i32 BuildAI_DepositsInBase(Base* base, i32* ki, i32* ore);

// The planner's hook, registered on the first call: 1.
i32 BuildAI_Init();

// Units a base of a garrison kind keeps.
struct GarrisonList {
    i32 count;
    const BuildOrderStep* entries;
};
// The list of a garrison kind 0..8; null for kinds without one and any
// other index.
const GarrisonList* GarrisonTable_Get(i32 index);
