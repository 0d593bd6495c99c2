// A team of the battle: one player, human or computer, or the neutral team
// that owns the map's neutral units. It is the root unit container of its
// units and keeps its resources, limits, technology, alliances, bases and the
// computer player's build-order state. The shell sees it through its Team
// interface; the team code reaches the record through Team_At.
#pragma once

#include "ai/team/unit_container.h"
#include "core/shell/game_players.h"
#include "platform/types.h"
#include "units/unit/hero_item_inventory.h"
#include "world/map/team_setup.h"

class K2Object;

constexpr i32 TEAM_TECH_COUNT = 554;
constexpr i32 TEAM_TECH_FIRST_BLOCK = 469;  // ids 20000.., then 21001..
constexpr i32 TEAM_LIMIT_COUNTERS = 7;
constexpr i32 TEAM_STATISTICS = 12;
constexpr i32 TEAM_HERO_RECORDS = 20;
constexpr i32 TEAM_HERO_ITEM_KINDS = 13;
constexpr i32 TEAM_HERO_ITEM_SLOTS = 5;
constexpr i32 TEAM_RE_EDUCATED = 15;
constexpr i32 TEAM_RESERVATIONS = 30;
constexpr i32 TEAM_SPARE_VALUES = 4;
constexpr i32 TEAM_STEPS = 50;
constexpr i32 TEAM_STEP_SIZE = 10;
constexpr i32 TEAM_MFG_ENTRIES = 200;
constexpr i32 TEAM_BASES = 8;
constexpr i32 TEAM_NAME_SIZE = 41;
// Population used, large monsters used, large-monster capacity, population
// capacity, structures added, defence towers used, defence-tower capacity.
enum TeamLimit : i32 {
    LIMIT_POPULATION_USED = 0,
    LIMIT_LARGE_USED,
    LIMIT_LARGE_CAPACITY,
    LIMIT_POPULATION_CAPACITY,
    LIMIT_STRUCTURES_ADDED,
    LIMIT_TOWERS_USED,
    LIMIT_TOWER_CAPACITY
};

struct TechEntry {
    i32 id;
    i32 count;
    u8 state;
    u8 spare;
};
struct RevealCount {
    i32 team;
    u8 count;
};
struct HeroRecord {
    i32 id;
    i32 bestLevel;
    i32 kills;
};
struct ReEducatedEntry {
    i32 id;
    i16 count;
};
struct Reservation {
    i32 id;  // -1: free
    i32 ki;
    i32 ore;
    i32 food;
};
struct MfgEntry {
    i32 id;
    i32 dueTick;
    u8 state;
};

// A structure under construction in the team's own list.
struct ConstructionNode {
    K2Object* structure;
    ConstructionNode* next;
};

class Base;
struct GmEvent;
struct TeamResultInfo;
class Group;
class Machine;

class TeamRecord final : public UnitContainer, public Team {
  public:
    // A team built from a used slot.
    explicit TeamRecord(MakeTeamInfo* slot);
    // The team a saved game is loaded into.
    static TeamRecord* Team_Default();
    ~TeamRecord() override;

    // The shell's view.
    i32 Number() const override { return teamNumber; }
    i32 Kind() const override { return tribe; }
    i32 IsComputer() const override { return isComputer; }
    i32 IsAllied(i32 teamNumber) const override { return IsAllyOf(teamNumber); }
    i32 IsDefeated() const override { return finished; }
    const char* PlayerName() const override { return playerName; }
    void DrawStatusLine(i32 x, i32 y, i32 offset, i32 flags) override;
    // DoSL; a failure is fatal.
    i32 SL(SaveLoadManager* s) override;
    i32 DoSL(SaveLoadManager* s) override;

    // The alliance byte towards team n (n below 9), else 0.
    i32 IsAllyOf(i32 n) const;
    // Sets the flag towards team n; with refresh, shared sight follows and a
    // team allied with every team still playing ends the game (state 8).
    void SetAlly(i32 n, i32 refresh);
    // Clears it, never the own one; sight follows.
    void ClearAlly(i32 n);
    // Bound alliances: this team binds itself into team x's alliance,
    // leaving the teams it had bound; team a's binding of this team ends.
    void BindAlliance(i32 x);
    void BreakBinding(i32 a);
    // 1 when some team has this team bound; the teams bound into this one's.
    i32 IsBoundByAlliance() const;
    i32 CountBoundAllies() const;
    // 1 for a human, non-neutral team or an ally of one.
    i32 IsHumanOrHumanAlly() const;
    // Reveal counters: units that make this team visible to team n while
    // they exist; the local team's view follows the first and the last.
    void AddRevealCount(i32 n);
    void RemoveRevealCounts(const RevealCount* counts);
    // An observer takes no part: it is out of play from the start.
    i32 IsObserver() const override { return outOfPlay; }
    const MakeTeamInfo* Setup() const { return setup; }

    // Resources and limits, unmasked.
    i32 GetOre() const;
    i32 GetKi() const;
    i32 GetFood() const;
    void AddOre(i32 n);
    void AddKi(i32 n);
    void AddFood(i32 n);
    void SetOre(i32 v);
    void SetKi(i32 v);
    void SetFood(i32 v);
    u16 GetLimit(TeamLimit which) const;
    void SetLimit(TeamLimit which, u16 value);
    // 1 when the team holds at least these amounts.
    i32 HasResources(i32 ki, i32 ore, i32 food) const;
    // Subtracts, never below 0, and counts ki and ore as spent. 1.
    i32 SpendResources(i32 ki, i32 ore, i32 food);
    i32 SubKi(i32 n);
    i32 SubOre(i32 n);
    i32 SubFood(i32 n);

    // Giving, reserving and limiting: resources added back, reservations
    // held in the 30 slots under a caller's id, and the seven limit counters
    // that follow every unit joining or leaving the team.
    i32 AddResources(i32 ki, i32 ore, i32 food);
    void MarkResourceDisplayDirty() { resourceDisplayDirty = 1; }
    // 0, spending nothing, when the team cannot pay or every slot is held.
    i32 ReserveResource(i32 id, i32 ki, i32 ore, i32 food);
    // Gives back the first slot of the id; 0 when none holds it.
    i32 ReleaseReservation(i32 id);
    void AddLimitCount(i32 id, i32 delta);
    // 1 when one more of the kind fits; 0 no population, -1 towers full,
    // -2 large monsters full.
    i32 CheckUnitLimit(i32 id) const;
    // The limit uses the container's units report for their queued production.
    static void SumQueuedLimitUse(const UnitContainer* container, i32* a, i32* b, i32* c);
    void OnAddNode(UnitContainer* child, UnitNode* node, i32 counted) override;
    void OnRemoveNode(UnitContainer* child, UnitNode* node) override;

    // The team's containers: the default base and its main group (the pool
    // of units in no other base), and the bases 0..7.
    void CreateDefaultBase();
    i32 CountInProduction(i32 type) override;
    // The four sums added over the base slots.
    void GetCombatValueByClass(i32* a1, i32* a2, i32* b1, i32* b2) override;
    // The base whose area's centre is nearest (2D); null when none.
    Base* FindNearestBase(u32 xy) const;
    // Into the main group of the nearest base, or of the default base.
    i32 AddUnitToNearestBase(K2Object* unit);
    // What the team's containers do with a game event: a joining unit goes
    // to its nearest base, a destroyed or leaving one leaves its group.
    // A unit that leaves (kinds 3 and 18) may be the team's last producer
    // (hero, flag 4 or M.C.C. once it has had a structure) or its last
    // unit: the team is then defeated.
    i32 ProcessGmEvent(const GmEvent* event);

    // The technology table: completion counts (an upgrade's level) and the
    // running marks of researches 20000..20468 and upgrades 21001..21085.
    i32 GetTechCount(i32 id) const;
    void AddTechCount(i32 id, i32 delta);
    i32 GetTechState(i32 id) const;
    void SetTechState(i32 id, i32 value);
    // Hit points and mana of the team's units of the upgraded kind follow
    // delta levels of a hit-point or mana upgrade.
    void ApplyUpgradeToUnits(i32 id, i32 delta);
    // The bonus the team's upgrade levels give a unit kind; 0 without one.
    i32 GetDamageUpgrade(i32 unitId) const;
    i32 GetHitPointUpgrade(i32 unitId) const;
    i32 GetManaUpgrade(i32 unitId) const;

    // The team's structures under construction, newest first; a structure
    // added twice is fatal.
    i32 AddConstruction(K2Object* structure);
    i32 RemoveConstruction(K2Object* structure);
    // The team's finished building centre nearest to the point, less its
    // reach; null when it has none.
    K2Object* FindNearestBuildCenter(u32 xy, i32 z) const;

    // Defeat and the army outcomes of duels. A defeated team is finished,
    // lets the teams it had bound go and lets the game decide its winners;
    // delay is the victory's delay in ticks, silent keeps the notice back.
    void SetDefeated(i32 delay, i32 silent);
    // 1 when the team's machine is a remote human player's.
    i32 HasRemoteMachine() const;
    // The team's heroes in list order, at most capacity; the count.
    i32 CollectHeroes(K2Object** out, i32* count, i32 capacity) const;
    // The penalty of a refused duel: this team's heroes at 70% of their
    // hit points or more lose 30% of them (10% when this team's heroes weigh
    // less than team other's), never below 70%. 0 when either team has no
    // hero or other names no team.
    i32 DamageUnitsByArmyRatio(i32 other);
    // The duel loser's army changes sides: its first units that are neither
    // structures nor heroes, until 50 or until their running cost sum passes
    // 1000, are destroyed and made again near the position for team index
    // newTeam.
    void SurrenderUnits(u32 position, i32 z, i32 newTeam);

    // Bases as the team spreads: a founding structure extends the first
    // base within reach or opens one, which takes in the pool's units.
    i32 NewBase(u32 xy, i32 value);
    void AddBuildingToBase(K2Object* structure);
    // Units of the type in the bases, under construction, or both.
    i32 CountType(i32 id) const;
    i32 CountOwnUnitsOfType(i32 id) const;
    i32 CountAllUnits(i32 id) const;
    i32 CountConstructionsInRect(i32 id, u32 c1, u32 c2) const;
    // Build orders for the type pending among the team's units.
    i32 SumUnitValue(i32 id) const;
    // Idle-worker orders and the worker count.
    void LetDoWork();
    i32 CountWorkers() const;

    // Drop-off buildings and resource sites near a unit or a point; sites
    // and villages within 640 pixels, the first of equally near kept.
    K2Object* FindNearestDropOff(K2Object* unit) const;
    K2Object* FindNearestDropOffAt(u32 xy, i32 z) const;
    static K2Object* FindNearestKiSite(K2Object* unit, i32 onlyWithKi);
    static K2Object* FindNearestOreSite(K2Object* unit, i32 onlyWithOre);
    static K2Object* FindKiSiteNear(const i16* position);
    static K2Object* FindOreSiteNear(const i16* position);
    static K2Object* FindVillageNear(const i16* position);
    static K2Object* FindVillageNearUnit(K2Object* unit);
    static K2Object* FindNeutralOreSite(K2Object* unit, i32 onlyWithOre);
    static i32 CountKiSitesNear(K2Object* unit, i32 onlyWithKi);
    static i32 CountOreSitesNear(K2Object* unit, i32 onlyWithOre);
    i32 CountKiSitesNearBases(i32 onlyWithKi) const;
    i32 CountOreSitesNearBases(i32 onlyWithOre) const;

    // Statistics and the result row of the score screen.
    void AddBuiltStats(K2Object* unit);
    void AddGatheredStats(i32 gatheredKi, i32 gatheredOre);
    void AddSpentStats(i32 spentKi, i32 spentOre);
    void RecordKill(K2Object* killer, K2Object* victim);
    void RecordLoss(K2Object* victim);
    i32 GetResultInfo(TeamResultInfo* info) const;
    // Hero items kept for the team's heroes, and its re-educated kinds.
    void SetHeroItems(const HeroItemInventory* inventory);
    i32 AddHeroItem(i32 item, i32 heroId);
    i32 EquipHeroItems(K2Object* unit);
    void CollectItems(HeroItemInventory* inventory) override;
    i32 ReapplyItemWeapons() override;
    void AnnounceHeroItems();
    void ReportReEducated(i32 id);

    // The computer player's build order: the next one from the AI library,
    // copied into the steps (1), and the one pending attack wave, where the
    // earliest request wins (1 stored, 0 kept the pending one).
    i32 RequestBuildOrder(i32 requestedId);
    i32 SetPendingWaitData(i32 tick, i32 flags);
    // 0 when no wave is pending, else 1 with its tick and flags.
    i32 GetPendingWaitData(i32* tick, i32* flags) const;
    i32 ClearPendingWaitData();

    i32 teamNumber = 0;
    Machine* machine = nullptr;
    i32 colour = 0;
    i32 isComputer = 1;
    i32 ore = 0;  // masked
    i32 ki = 0;
    i32 food = 0;
    u8 hasHadStructure = 0;
    i32 tribe = 0;
    i32 nation = 0;
    u16 limitCounters[TEAM_LIMIT_COUNTERS] = {};  // masked
    TechEntry techTable[TEAM_TECH_COUNT] = {};
    RevealCount revealCounts[MAX_TEAMS] = {};
    u8 allies[MAX_TEAMS] = {};
    u8 boundAllies[MAX_TEAMS] = {};
    Base* defaultBase = nullptr;
    Group* poolGroup = nullptr;
    i32 baseCount = 0;
    Base* bases[TEAM_BASES] = {};
    char playerName[TEAM_NAME_SIZE] = {};
    u8 spareByte = 0;
    u8 isLocal = 0;
    i32 outOfPlay = 0;
    i32 won = 0;
    i32 finished = 0;
    ReEducatedEntry reEducated[TEAM_RE_EDUCATED] = {};
    Reservation reservations[TEAM_RESERVATIONS] = {};
    i32 mapAllianceGroup = 0;
    i32 kiShortfall = 0;
    i32 oreShortfall = 0;
    i32 pendingWaveTick = -1;
    i32 pendingWaveFlags = 0;
    i32 aiLibraryState = 0;
    i32 buildOrderRequests = 0;
    i32 waveCounter = 0;
    u8 shortageFlags = 0;
    i32 lastWorkerCheck = 0;
    i32 expansionStartTick = 0;
    i32 spareValues[TEAM_SPARE_VALUES] = {};
    i32 duelOutcome1 = 0;
    i32 duelOutcome0 = 0;
    i32 spareValue = 0;
    i32 resourceDisplayDirty = 1;
    i32 statistics[TEAM_STATISTICS] = {};
    HeroRecord heroTable[TEAM_HERO_RECORDS] = {};
    HeroItemInventory heroItems = {};
    i32 stepCount = 0;
    u8 steps[TEAM_STEPS][TEAM_STEP_SIZE] = {};
    i32 stepIndex = 0;
    i32 stepTotal = 0;
    MfgEntry mfgList[TEAM_MFG_ENTRIES] = {};
    i32 mfgIndex = 0;
    i32 mfgCount = 0;
    MfgEntry expansionList[TEAM_MFG_ENTRIES] = {};
    i32 expansionIndex = 0;
    i32 expansionCount = 0;
    u8 expansionFlags = 0;
    i32 waitUntil = 0;
    i32 plannerEnabled = 0;
    ConstructionNode* constructionList = nullptr;
    i32 constructionCount = 0;
    i32 needsTransports = 0;
    i32 needsDetectors = 0;

  private:
    TeamRecord();
    void Set_Defaults();
    // The name by game type: a computer player's from text 4922 and the
    // team number, a human's from the player tables.
    void Set_Player_Name(i32 gameType, i32 playerId);
    i32 SL_Header(SaveLoadManager* s);
    i32 SL_Tables(SaveLoadManager* s);
    i32 SL_Planner(SaveLoadManager* s);
    i32 SL_Construction(SaveLoadManager* s);
    i32 SL_Bases(SaveLoadManager* s);
    ConstructionNode* Find_Construction(const K2Object* structure) const;
    void Unit_Joined(const GmEvent* e);
    void Unit_Left(const GmEvent* e);
    void Unit_Idle(const GmEvent* e);

    const MakeTeamInfo* setup = nullptr;
};

// The team of a team index 0..8 of the game information manager, or null.
TeamRecord* Team_At(i32 index);
// The team whose number is n, or null.
TeamRecord* Team_Of_Number(i32 n);
// Adds to the resource of a kind (1 ki, 2 ore, 3 food; any other kind is
// fatal) of the team of the index; 0 when the index names no team.
i32 Team_AddResourceByKind(i32 index, i32 kind, i32 amount);

// The killer's team counts the kill, the victim's the loss.
void TeamStats_RecordKill(K2Object* killer, K2Object* victim);
// 1 when a unit of the team of the index has the id or copies that kind; a
// missing team is fatal.
i32 TeamHasUnitType(i32 index, i32 id);
// The abbots, temples and command centres of the unit's team, up to max.
i32 CollectTeamBuildCenters(K2Object* unit, K2Object** out, i32 max, i32* count);
// The first live hero of the team of the index, in instance order; null
// when it has none.
K2Object* FindTeamHero(i32 index);
// What one unit of the kind uses of the population, large-monster and tower
// limits (capacity given as negative use): 1, or 0 and all three 0 when the
// kind has no definition.
i32 GetUnitLimitUse(i32 id, i32* population, i32* large, i32* towers);
