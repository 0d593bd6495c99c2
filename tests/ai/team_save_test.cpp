// A team's part of a saved game against a record written field by field:
// every value comes back through its accessor, masked values included, the
// unit list comes back with the default base's groups, and saving again
// gives the same bytes. A record the team cannot take is refused.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ai/team/team_events.h"
#include "tests/ai/team_fixture.h"
#include "tests/support/fatal_stop.h"
#include "tests/support/stand_in_machine.h"
#include "tools/records/team_save_record.h"
#include "world/events/map_events.h"

using namespace team_test;

namespace {

using TeamSave = TeamEnv;

// The record that the refusal cases below spoil one field at a time. Each caller gets its own
// copy, so a change made for one case can't leak into the next. It has to load as it stands,
// otherwise a refusal would prove nothing about the field that was changed.
TeamSaveRecord Full_Record() {
    TeamSaveRecord r;
    r.teamNumber = 2;
    r.colour = 0x102030;
    r.computer = 1;
    r.ore = 1234;
    r.ki = -5;
    r.food = 700;
    r.hasHadStructure = 1;
    r.tribe = 2;
    r.nation = 5;
    r.limits = {11, 0, 2, 40, 3, 1, 6};
    r.outOfPlay = 0;
    r.finished = 1;
    r.statistics[11] = 99;
    // The record keeps the heroes as one flat row, three values to a hero: 59 = 19 * 3 + 2, so
    // this is the third value of hero 19, read back as its kills.
    r.heroTable[59] = 7;
    // Also a flat row, five items to a kind: 64 = 12 * 5 + 4, read back as items[12][4].
    r.heroItems[64] = -3;
    r.techCounts[553] = 4;
    r.techStates[2] = 1;
    r.allies = {0, 1, 1, 0, 0, 0, 0, 0, 1};
    r.boundAllies[1] = 1;
    r.baseCount = 0;
    // 40 letters are the longest name that loads. With 41 there is no room left for the end of the
    // string, and the record is refused.
    r.name = std::string(40, 'n');
    r.isLocal = 1;
    r.plannerA = {3, 10, 20, 900, 1, 2, 3, 4};
    r.shortageFlags = 2;
    r.plannerB = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    r.stepCount = 5;
    r.mfgCount = 8;
    r.expansionFlags = 1;
    r.waitUntil = 3000;
    r.plannerEnabled = 1;
    r.needsDetectors = 1;
    return r;
}

TEST_F(TeamSave, ARecordLoadsThroughTheAccessorsAndSavesToTheSameBytes) {
    // Units of teams 2 and 1 and a team-2 object that is no unit.
    auto* first = new TeamThing(2);
    new TeamThing(1);
    new TeamThing(2, false);
    auto* last = new TeamThing(2);
    TeamSaveRecord r = Full_Record();
    // A node names its unit by instance index, so both units have to exist before the record is
    // loaded.
    r.defaultBase.groups[0].nodes = {{0, first->InstanceIndex()}, {1, last->InstanceIndex()}};
    TeamRecord* t = TeamRecord::Team_Default();
    ASSERT_EQ(Load_Team(t, r.str()), 1);

    EXPECT_EQ(t->Number(), 2);
    // The fixture's game has no machines, and the record names none. Naming machine 0 here would
    // make the load fail.
    EXPECT_EQ(t->machine, nullptr);
    EXPECT_EQ(t->colour, 0x102030);
    EXPECT_EQ(t->IsComputer(), 1);
    EXPECT_EQ(t->GetOre(), 1234);
    EXPECT_EQ(t->GetKi(), -5);
    EXPECT_EQ(t->GetFood(), 700);
    // The stored field is masked, so it must differ from the plain 1234 that GetOre gives. The
    // same holds for the population limit below.
    EXPECT_NE(t->ore, 1234);
    EXPECT_EQ(t->Kind(), 2);
    EXPECT_EQ(t->nation, 5);
    EXPECT_EQ(t->GetLimit(LIMIT_POPULATION_CAPACITY), 40);
    EXPECT_EQ(t->GetLimit(LIMIT_TOWER_CAPACITY), 6);
    EXPECT_NE(t->limitCounters[LIMIT_POPULATION_CAPACITY], 40);
    EXPECT_EQ(t->finished, 1);
    EXPECT_EQ(t->statistics[11], 99);
    EXPECT_EQ(t->heroTable[19].kills, 7);
    EXPECT_EQ(t->heroItems.items[12][4], -3);
    EXPECT_EQ(t->techTable[553].id, 21085);
    // The record holds only the count at position 553. The id comes from the team's own table, and
    // the lookup by 21085 must end at the same entry.
    EXPECT_EQ(t->techTable[553].count, 4);
    EXPECT_EQ(t->GetTechCount(21085), 4);
    EXPECT_EQ(t->GetTechState(20002), 1);
    EXPECT_EQ(t->IsAllied(2), 1);
    EXPECT_EQ(t->IsAllied(8), 1);
    EXPECT_EQ(t->IsAllied(0), 0);
    EXPECT_EQ(t->IsAllied(9), 0);
    EXPECT_EQ(t->boundAllies[1], 1);
    EXPECT_EQ(std::string(t->playerName), std::string(40, 'n'));
    EXPECT_EQ(t->isLocal, 1);
    EXPECT_EQ(t->mapAllianceGroup, 3);
    EXPECT_EQ(t->pendingWaveTick, 900);
    EXPECT_EQ(t->waveCounter, 4);
    EXPECT_EQ(t->shortageFlags, 2);
    EXPECT_EQ(t->lastWorkerCheck, 1);
    EXPECT_EQ(t->spareValue, 9);
    EXPECT_EQ(t->stepCount, 5);
    EXPECT_EQ(t->mfgCount, 8);
    EXPECT_EQ(t->waitUntil, 3000);
    EXPECT_EQ(t->plannerEnabled, 1);
    EXPECT_EQ(t->needsDetectors, 1);
    EXPECT_EQ(t->won, 0);
    EXPECT_EQ(t->resourceDisplayDirty, 0);
    // The team's units in their saved order, as rebuilt nodes.
    ASSERT_EQ(t->count, 2);
    // Only the two units listed in the record may appear, not the team 1 unit or the object that
    // is no unit.
    EXPECT_EQ(t->firstNode->unit, first);
    EXPECT_EQ(t->firstNode->next->unit, last);
    EXPECT_EQ(t->firstNode->next->ready, 1);
    EXPECT_EQ(t->firstNode->serial, 0u);
    // The pool group must be the main group of the default base just loaded, or units added to the
    // pool later would miss that base.
    EXPECT_EQ(t->poolGroup, t->defaultBase->mainGroup);

    // The masked values have to be written plain and the unit pointers as instance indexes again,
    // otherwise the bytes would differ from the record.
    EXPECT_EQ(Save_Team(t), r.str());
    delete t;
}

// Makes a thing the team accepts as under construction. A bare TeamThing without the call to At is
// refused there as no structure.
TeamThing* Structure(i32 team) {
    return (new TeamThing(team))->At(1515, 0, 0);
}

TEST_F(TeamSave, TheStructuresUnderConstructionComeBackInTheirSavedOrder) {
    auto* a = Structure(2);
    auto* b = Structure(2);
    auto* c = Structure(2);
    TeamSaveRecord r = Full_Record();
    // The order b, c, a differs from the order of creation, so a list rebuilt by walking the
    // instances from the first would fail the checks below.
    r.construction = {b->InstanceIndex(), c->InstanceIndex(), a->InstanceIndex()};
    TeamRecord* t = TeamRecord::Team_Default();
    ASSERT_EQ(Load_Team(t, r.str()), 1);
    ASSERT_EQ(t->constructionCount, 3);
    EXPECT_EQ(t->constructionList->structure, b);
    EXPECT_EQ(t->constructionList->next->structure, c);
    EXPECT_EQ(t->constructionList->next->next->structure, a);
    EXPECT_EQ(Save_Team(t), r.str());
    // The first call unlinks the structure and returns 1. The second finds nothing and returns 0,
    // and it must not lower the count again: 3 becomes 2, not 1.
    EXPECT_EQ(t->RemoveConstruction(a), 1);
    EXPECT_EQ(t->RemoveConstruction(a), 0);
    EXPECT_EQ(t->constructionCount, 2);
    delete t;
}

TEST_F(TeamSave, RecordsTheTeamCannotTakeAreRefused) {
    struct Case {
        const char* what;
        std::function<void(TeamSaveRecord&)> change;
    };
    // Three objects that each test a different rule: one of the right team that is no structure, a
    // structure of the wrong team, and one that is right in both and so can be refused only for
    // being named twice.
    const i32 unit = (new TeamThing(2))->InstanceIndex();
    const i32 other = (new TeamThing(1))->At(1502, 0, 0)->InstanceIndex();
    const i32 own = (new TeamThing(2))->At(1502, 0, 0)->InstanceIndex();
    // Each case breaks one rule. The base flags and the base count are checked against each other
    // both ways: a flag set while the count is 0, and a count of 1 while no flag is set.
    const Case cases[] = {
        {"no default base", [](TeamSaveRecord& r) { r.defaultBaseFlag = 0; }},
        {"a default base flag of 2", [](TeamSaveRecord& r) { r.defaultBaseFlag = 2; }},
        {"a base beyond the base count", [](TeamSaveRecord& r) { r.baseFlags[7] = 1; }},
        {"a base count beyond the bases", [](TeamSaveRecord& r) { r.baseCount = 1; }},
        {"a construction naming nothing", [](TeamSaveRecord& r) { r.construction = {999}; }},
        {"a construction that is no structure",
         [=](TeamSaveRecord& r) { r.construction = {unit}; }},
        {"a construction of another team", [=](TeamSaveRecord& r) { r.construction = {other}; }},
        {"a construction twice",
         [=](TeamSaveRecord& r) {
             // The same structure named once loads further down, so the repeat alone is the reason
             // for the refusal.
             r.construction = {own, own};
         }},
        {"team number 9", [](TeamSaveRecord& r) { r.teamNumber = 9; }},
        {"team number -1", [](TeamSaveRecord& r) { r.teamNumber = -1; }},
        {"a negative construction count", [](TeamSaveRecord& r) { r.constructionCount = -1; }},
        {"more structures than instances",
         [](TeamSaveRecord& r) { r.constructionCount = 1 << 30; }},
        {"a machine in a game without one", [](TeamSaveRecord& r) { r.machine = 0; }},
        {"machine 9", [](TeamSaveRecord& r) { r.machine = 9; }},
        {"a name without its end", [](TeamSaveRecord& r) { r.name = std::string(41, 'x'); }},
        {"51 steps", [](TeamSaveRecord& r) { r.stepCount = 51; }},
        {"step -1", [](TeamSaveRecord& r) { r.stepIndex = -1; }},
        {"51 steps in all", [](TeamSaveRecord& r) { r.stepTotal = 51; }},
        {"production 201", [](TeamSaveRecord& r) { r.mfgIndex = 201; }},
        {"201 productions", [](TeamSaveRecord& r) { r.mfgCount = 201; }},
        {"expansion -1", [](TeamSaveRecord& r) { r.expansionIndex = -1; }},
        {"201 expansions", [](TeamSaveRecord& r) { r.expansionCount = 201; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TeamSaveRecord r = Full_Record();
        c.change(r);
        TeamRecord* t = TeamRecord::Team_Default();
        EXPECT_EQ(Load_Team(t, r.str()), 0);
        // A refused load leaves the team with the caller, so this also runs the destructor on a
        // team whose load stopped early.
        delete t;
    }
    // The edges of the ranges load.
    TeamSaveRecord edges = Full_Record();
    // 50 passes where 51 was refused, and below 200 passes where 201 was. An index may reach the
    // limit just as a count may.
    edges.stepCount = edges.stepIndex = edges.stepTotal = 50;
    edges.mfgIndex = edges.mfgCount = edges.expansionIndex = edges.expansionCount = 200;
    edges.construction = {own};
    TeamRecord* edged = TeamRecord::Team_Default();
    EXPECT_EQ(Load_Team(edged, edges.str()), 1);
    delete edged;
    const std::string whole = Full_Record().str();
    // 3 bytes are too few for even one i32, while 600 bytes end well inside the record. Both must
    // end in a plain 0.
    for (std::size_t cut : {std::size_t{3}, std::size_t{600}}) {
        SCOPED_TRACE(cut);
        TeamRecord* t = TeamRecord::Team_Default();
        EXPECT_EQ(Load_Team(t, whole.substr(0, cut)), 0);
        delete t;
    }
    // A base that breaks off fails the load too, with no fatal report.
    System_Error_Msg_Hook = test_support::Throw_Fatal;
    TeamRecord* t = TeamRecord::Team_Default();
    // Starts at a value no load returns, so a call that threw before assigning can't pass for a
    // refusal.
    i32 result = -1;
    // Dropping the last 36 bytes, the size of nine i32 values, leaves the team's own fields whole
    // and cuts into the base at the end. Fatal_Of gives 0 when nothing was thrown.
    EXPECT_EQ(test_support::Fatal_Of(
                  [&] { result = Load_Team(t, whole.substr(0, whole.size() - 9 * 4)); }),
              0);
    EXPECT_EQ(result, 0);
    delete t;
}

// In a game with machines a team must name one of them.
TEST_F(TeamSave, ALoadedTeamTakesTheMachineOfItsNumber) {
    StandInMachine m0(0), m1(1);
    GetGameInfoManager()->AddMachine(&m0);
    GetGameInfoManager()->AddMachine(&m1);
    // Only 0 and 1 were added. -1 means no machine, which loads in a game without machines but is
    // refused here.
    const i32 numbers[] = {-1, 0, 1, 2, 8};
    for (i32 n : numbers) {
        SCOPED_TRACE(n);
        TeamSaveRecord r = Full_Record();
        r.machine = n;
        TeamRecord* t = TeamRecord::Team_Default();
        const bool known = n == 0 || n == 1;
        ASSERT_EQ(Load_Team(t, r.str()), known ? 1 : 0);
        if (known) {
            // The record holds a number and the team a pointer, so the load has to look the
            // machine up and the save has to turn it back into its number.
            EXPECT_EQ(t->machine, n == 0 ? &m0 : &m1);
            EXPECT_EQ(Save_Team(t), r.str());
        }
        delete t;
    }
    // The machines are locals of this test, so the manager must drop its pointers to them before
    // they go out of scope.
    GetGameInfoManager()->machines[0] = GetGameInfoManager()->machines[1] = nullptr;
    GetGameInfoManager()->machineCount = 0;
}

// A team block cut short fails the load through the team's save with no
// fatal report, and the whole block then loads.
TEST_F(TeamSave, AFailedLoadThroughTheTeamsSaveFailsTheLoad) {
    System_Error_Msg_Hook = test_support::Throw_Fatal;
    const std::string whole = Full_Record().str();
    // The second pass goes the same way with nothing cut off, which shows that the missing bytes
    // caused the first failure.
    for (std::size_t keep : {std::size_t{100}, whole.size()}) {
        SCOPED_TRACE(keep);
        SavWriter().block(TEAM_BLOCK, whole.substr(0, keep)).save(dir.file("CUT.SAV"));
        SaveLoadManager s;
        // The name is given without its ending: the file written as CUT.SAV is opened as CUT.
        s.Open4Load(dir.file("CUT").c_str());
        s.GotoBlock(TEAM_BLOCK);
        TeamRecord* t = TeamRecord::Team_Default();
        i32 result = -1;
        EXPECT_EQ(test_support::Fatal_Of([&] { result = t->SL(&s); }), 0);
        EXPECT_EQ(result, keep == whole.size() ? 1 : 0);
        delete t;
    }
}

TEST_F(TeamSave, TheGameInformationBringsItsTeamsBack) {
    // The load asks this hook for each team object it is about to fill, so it has to be set before
    // the load runs.
    Game_Info_Hooks.createTeamForLoad = []() -> Team* { return TeamRecord::Team_Default(); };
    Teams({Slot(0, 0, 1, 1), Slot(1, 1, 1)});
    Team_At(1)->AddOre(55);
    TeamThing* units[] = {new TeamThing(1), new TeamThing(1)};
    for (TeamThing* u : units) {
        // The units join through the event, as in a game, so they are in the team's list when it
        // is saved.
        const GmEvent joined{GM_EVENT_JOINED, 1, u->InstanceIndex(), 0, 0, 0, 0};
        PostGmEvent_To_Team(&joined);
    }
    {
        // The inner scope ends this manager before another one opens the same file for loading.
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Save(dir.file("GAME").c_str()), 1);
        ASSERT_EQ(s.BeginBlock(TEAM_BLOCK), 1);
        ASSERT_EQ(SLGameInfoManager(&s), 1);
        ASSERT_EQ(s.EndBlock(), 1);
    }
    GameInfoManager* gim = GetGameInfoManager();
    // Clears the teams so that what is checked below can come only from the file. The units stay,
    // since the loaded lists name them by instance index.
    gim->DeleteAll();
    gim->Reset();
    // As loaded units, in no group yet.
    for (TeamThing* u : units) u->group = nullptr;
    {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Load(dir.file("GAME").c_str()), 1);
        ASSERT_EQ(s.GotoBlock(TEAM_BLOCK), 1);
        ASSERT_EQ(SLGameInfoManager(&s), 1);
    }
    // The two slots and the neutral team, which is the last one.
    ASSERT_EQ(gim->teamCount, 3);
    EXPECT_EQ(gim->localTeam, Team_At(0));
    // The 300 the team started with and the 55 added before the save.
    EXPECT_EQ(Team_At(1)->GetOre(), 355);
    EXPECT_EQ(Team_At(1)->count, 2);
    EXPECT_EQ(Team_At(0)->IsAllied(1), 1);
    EXPECT_EQ(gim->FindNeutralTeam(), Team_At(2));
    // Takes the hook out again so that later tests don't inherit it.
    Game_Info_Hooks = {};
}

}  // namespace

namespace {

// Every field of a team holds a value of its own (masked values through
// their setters), with units in the default base and in a base, and a
// structure under construction.
void Fill_Every_Field(TeamRecord* t) {
    i32 v = 1;
    // Counts up by reference, so each call gives a new number. Narrow fields keep only its low
    // bits, so bytes repeat after 256 calls.
    auto next = [&v] { return v++; };
    t->colour = next();
    t->isComputer = 1;
    t->SetOre(next());
    t->SetKi(next());
    t->SetFood(next());
    t->hasHadStructure = 1;
    t->tribe = 2;
    t->nation = 4;
    for (i32 i = 0; i < TEAM_LIMIT_COUNTERS; ++i)
        t->SetLimit(static_cast<TeamLimit>(i), static_cast<u16>(next()));
    t->outOfPlay = 1;
    t->finished = 1;
    for (i32& s : t->statistics) s = next();
    for (HeroRecord& h : t->heroTable) h = {next(), next(), next()};
    for (auto& kind : t->heroItems.items)
        for (i16& item : kind) item = static_cast<i16>(next());
    // Only the count and the state are set. The id stays as it is, because lookups by id depend on
    // it.
    for (TechEntry& e : t->techTable) {
        e.count = next() % 7;
        e.state = static_cast<u8>(next() & 1);
    }
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        t->revealCounts[i] = {i, static_cast<u8>(next() % 5)};
        t->allies[i] = static_cast<u8>(i & 1);
        t->boundAllies[i] = static_cast<u8>(i == 3);
    }
    std::snprintf(t->playerName, sizeof t->playerName, "Every field");
    t->spareByte = 7;
    t->isLocal = 1;
    for (ReEducatedEntry& e : t->reEducated) e = {next(), static_cast<i16>(next())};
    for (Reservation& r : t->reservations) r = {next(), next(), next(), next()};
    for (i32* w : {&t->mapAllianceGroup, &t->kiShortfall, &t->oreShortfall, &t->pendingWaveTick,
                   &t->pendingWaveFlags, &t->aiLibraryState, &t->buildOrderRequests,
                   &t->waveCounter, &t->lastWorkerCheck, &t->expansionStartTick, &t->duelOutcome1,
                   &t->duelOutcome0, &t->spareValue, &t->waitUntil, &t->plannerEnabled,
                   &t->needsTransports, &t->needsDetectors})
        *w = next();
    for (i32& s : t->spareValues) s = next();
    t->shortageFlags = 5;
    // These counts and indexes are written by hand because the running numbers could pass 50 or
    // 200, and the load would then refuse the record.
    t->stepCount = 50;
    t->stepIndex = 3;
    t->stepTotal = 49;
    for (auto& step : t->steps)
        for (u8& b : step) b = static_cast<u8>(next());
    for (MfgEntry& e : t->mfgList) e = {next(), next(), static_cast<u8>(next())};
    for (MfgEntry& e : t->expansionList) e = {next(), next(), static_cast<u8>(next())};
    t->mfgIndex = 200;
    t->mfgCount = 199;
    t->expansionIndex = 1;
    t->expansionCount = 2;
    t->expansionFlags = 3;
}

TEST_F(TeamSave, EveryFieldSetSavesLoadsAndSavesTheSameBytes) {
    Teams({Slot(0, 0, 0, 1), Slot(1, 1)});
    TeamRecord* t = Team_At(1);
    Fill_Every_Field(t);
    auto* pooled = new TeamThing(1);
    ASSERT_EQ(t->poolGroup->AddUnit(pooled), 1);
    // Slot 5 is filled while the slots before it stay empty, so the save has to keep the position
    // of a base and not only their number. baseCount is 1 because it counts bases, not the highest
    // slot.
    t->bases[5] = new Base(true);
    ASSERT_EQ(t->AddChild(t->bases[5]), 1);
    t->baseCount = 1;
    auto* based = new TeamThing(1);
    ASSERT_EQ(t->bases[5]->mainGroup->AddUnit(based), 1);
    auto* building = Structure(1);
    // A structure that is not built yet, as one on the construction list should be.
    building->built = 0;
    ASSERT_EQ(t->AddConstruction(building), 1);

    const std::string first = Save_Team(t);
    // A loaded game's units come in no group yet.
    pooled->group = nullptr;
    based->group = nullptr;
    TeamRecord* back = TeamRecord::Team_Default();
    ASSERT_EQ(Load_Team(back, first), 1);
    // Equal bytes can't reveal a field that both the save and the load leave out, so the checks
    // below compare single fields directly.
    EXPECT_EQ(Save_Team(back), first);
    // Fields the record writer leaves at their defaults came back too.
    EXPECT_EQ(back->outOfPlay, 1);
    EXPECT_EQ(back->hasHadStructure, 1);
    // The entries compared here lie deep in their arrays, so an array read only in part would
    // show.
    EXPECT_EQ(back->revealCounts[8].count, t->revealCounts[8].count);
    EXPECT_EQ(back->reservations[29].food, t->reservations[29].food);
    EXPECT_EQ(back->reEducated[14].count, t->reEducated[14].count);
    EXPECT_EQ(back->steps[49][9], t->steps[49][9]);
    EXPECT_EQ(back->expansionList[199].state, t->expansionList[199].state);
    // The loaded base has to point at the very same unit object, found through its saved instance
    // index.
    EXPECT_EQ(back->bases[5]->mainGroup->firstNode->unit, based);
    EXPECT_EQ(back->constructionList->structure, building);
    delete back;
}

}  // namespace
