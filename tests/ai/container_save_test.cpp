// Bases and groups in a saved game, against records written field by field:
// a base saves to the writer's bytes, loads back with its groups and their
// units in the saved order and its kept sums untouched, and saves again to
// the same bytes; a whole team with four bases does the same. Damaged
// records are refused with the containers' fatal reports.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/ai/container_fixture.h"
#include "tests/support/fatal_stop.h"
#include "tools/records/base_save_record.h"
#include "tools/records/team_save_record.h"

using namespace team_test;

namespace {

// Builds one base with known groups, units and settings, and the same content as a hand-filled
// record, so that saved bytes can be compared with a source independent of the save code. The
// tests save, clear the units' group pointers, load into a fresh team and compare runs by unit
// pointer, since both teams hold the same unit objects. That clearing has to come before each
// load, because a unit that still names a group is refused. Damaged records must make the load
// return 0 without a fatal report.
class ContainerSave : public ContainerEnv {
  protected:
    // A base with a main group of two units, a plain group of one ready unit
    // and a command group of one, newest group first.
    Base* Filled_Base(std::vector<Soldier*>& units) {
        Base* b = team->bases[2];
        // The kinds run 1501 to 1504, so each structure count ends at 1. Units 1 and 3 carry flag
        // 4, which puts a unit's strength in combatB instead of combatA.
        for (i32 i = 0; i < 4; ++i) units.push_back(Unit(static_cast<u16>(1501 + i), 4 * (i & 1)));
        // The only non-zero strength, on a unit without flag 4, so the base's sums come to 9, 0,
        // 0, 0.
        units[0]->strength[0] = 9;
        b->mainGroup->AddUnit(units[0]);
        b->mainGroup->AddUnit(units[1]);
        Group* plain = b->NewGroup();
        plain->mode = GROUP_EXPANSION;
        plain->priority = 2;
        plain->reserved2 = -7;
        plain->AddUnit(units[2]);
        plain->firstNode->ready = 1;
        b->NewCmdGroup()->AddUnit(units[3]);
        b->centre[0] = 300;
        b->centre[1] = 400;
        b->centre[2] = 12;
        b->centreRegion = 5;
        b->peakWorkers = 6;
        b->area[0] = Pack_Point(100, 200);
        b->area[1] = Pack_Point(500, 600);
        b->kind = BASE_LATER;
        b->placementSide = 0;
        b->garrisonKind = 8;
        b->keepGarrison = 1;
        return b;
    }
    // Spells out by hand what Filled_Base sets up, so a change to either must be made in both.
    // Units must come in the order Filled_Base pushed them.
    BaseSaveRecord Filled_Record(const std::vector<Soldier*>& u) const {
        BaseSaveRecord r;
        // Groups stand newest first. This group's priority 1 and its entry's leading 1 are not set
        // in Filled_Base; they come with a command group.
        GroupSaveRecord cmd{.type = 2, .nodes = {{1, u[3]->InstanceIndex()}}, .priority = 1};
        GroupSaveRecord plain{
            .nodes = {{1, u[2]->InstanceIndex()}}, .mode = 3, .priority = 2, .reserved2 = -7};
        // AddUnit puts a unit at the front, so units[1], added last, is saved ahead of units[0].
        GroupSaveRecord main{.nodes = {{0, u[1]->InstanceIndex()}, {0, u[0]->InstanceIndex()}},
                             .main = 1};
        r.groups = {cmd, plain, main};
        r.centre = {300, 400, 12};
        r.centreRegion = 5;
        r.combat = {9, 0, 0, 0};
        r.peakWorkers = 6;
        r.area1 = Pack_Point(100, 200);
        r.area2 = Pack_Point(500, 600);
        r.kind = 2;
        r.placementSide = 0;
        r.garrisonKind = 8;
        r.keepGarrison = 1;
        r.structureCounts = {1, 1, 1, 1};
        return r;
    }
    // An empty base of a loaded team, ready to load into.
    Base* Load_Target(TeamRecord* into) {
        // Open_Base passes true and its bases have a main group from the start; here the main
        // group is to come from the record.
        auto* b = new Base(false);
        EXPECT_EQ(into->AddChild(b), 1);
        return b;
    }
    // As a loaded game's units: in no group.
    void Loose(const std::vector<Soldier*>& units) {
        // Only the unit's own pointer is cleared. The old group keeps its node and its reference
        // to the unit.
        for (Soldier* s : units) s->group = nullptr;
    }
    static std::vector<std::vector<K2Object*>> Group_Runs(const Base* b) {
        std::vector<std::vector<K2Object*>> out;
        for (const UnitContainer* c = b->firstChild; c; c = c->nextSibling) out.push_back(Run(c));
        return out;
    }
};

TEST_F(ContainerSave, ABaseSavesAsTheWriterAndComesBackInItsSavedOrder) {
    std::vector<Soldier*> u;
    Base* b = Filled_Base(u);
    const BaseSaveRecord r = Filled_Record(u);
    const std::string saved = Save_Team(b);
    ASSERT_EQ(saved, r.str());

    // Taken before the load as the order to expect: command group, plain group, main group.
    const auto runs = Group_Runs(b);
    Loose(u);
    TeamRecord* other = TeamRecord::Team_Default();
    // The loader refuses units of another team, so the receiving team takes the number the units
    // were made with.
    other->teamNumber = team->teamNumber;
    Base* loaded = Load_Target(other);
    ASSERT_EQ(Load_Team(loaded, saved), 1);
    EXPECT_EQ(Group_Runs(loaded), runs);
    // The new team has just this one base, so its whole run equals the saved base's run.
    EXPECT_EQ(Run(other), Run(b));
    EXPECT_EQ(loaded->count, 4);
    EXPECT_EQ(loaded->mainGroup, loaded->firstChild->nextSibling->nextSibling);
    EXPECT_EQ(loaded->firstChild->GetGroupType(), 2);
    EXPECT_EQ(loaded->firstChild->firstNode->serial, 0u);
    EXPECT_EQ(loaded->combatA[0], 9);
    EXPECT_EQ(loaded->CountType(1502), 1);
    EXPECT_EQ(u[2]->group, loaded->firstChild->nextSibling);
    // The two references are the unit's own and the one still held by the group in the original
    // base.
    EXPECT_EQ(u[2]->GetRefCount(), 2) << "a loaded node takes no reference";
    EXPECT_EQ(Save_Team(loaded), saved);

    // The kept sums come from the file, not from the units.
    Loose(u);
    // Values the units cannot produce: they add up to 9, 0, 0, 0 and hold a single 1501. Reading
    // back 4 and 40 shows that loading does not recount.
    BaseSaveRecord odd = r;
    odd.combat = {1, 2, 3, 4};
    odd.structureCounts[0] = 40;
    Base* again = Load_Target(other);
    ASSERT_EQ(Load_Team(again, odd.str()), 1);
    EXPECT_EQ(again->combatB[1], 4);
    EXPECT_EQ(again->CountType(1501), 40);
    delete other;
}

TEST_F(ContainerSave, ATeamWithFourBasesSavesLoadsAndSavesTheSameBytes) {
    std::vector<Soldier*> u;
    Filled_Base(u);
    // Leaves bases 0 to 3. Each is taken out of the team's children before it is deleted, and its
    // slot and the base count are kept in step.
    for (i32 i = 4; i < TEAM_BASES; ++i) {
        team->RemoveChild(team->bases[i]);
        delete team->bases[i];
        team->bases[i] = nullptr;
        --team->baseCount;
    }
    // Units 0 to 2 go to the pool group, and units 3, 4 and 5 to the main groups of bases 0, 1 and
    // 2.
    for (i32 i = 0; i < 6; ++i) {
        Soldier* s = Unit(1001, i & 1);
        u.push_back(s);
        (i < 3 ? team->poolGroup : team->bases[i - 3]->mainGroup)->AddUnit(s);
    }
    Group* squad = team->bases[1]->NewGroup();
    // Units are taken only from groups of lower priority, so the squad must rank above the main
    // group.
    squad->priority = 1;
    // Flags 0 lets any unit pass. Up to 5 are asked for, but base 1 holds just one, so the squad
    // ends with 1.
    ASSERT_EQ(squad->TakeUnits(team->bases[1], 0, 5), 1);
    ASSERT_EQ(squad->count, 1);
    Soldier* site = Unit(1510);
    u.push_back(site);
    // One listed structure is in no group and the other, u[1], is also in a base's main group, so
    // both sorts pass through the save.
    team->AddConstruction(site);
    team->AddConstruction(u[1]);
    const std::string saved = Save_Team(team);
    const std::vector<K2Object*> order = Run(team);

    Loose(u);
    TeamRecord* loaded = TeamRecord::Team_Default();
    ASSERT_EQ(Load_Team(loaded, saved), 1);
    EXPECT_EQ(loaded->baseCount, 4);
    EXPECT_EQ(loaded->poolGroup, loaded->defaultBase->mainGroup);
    EXPECT_EQ(Run(loaded), order);
    // The structure added last heads the list, and loading has to keep that order.
    EXPECT_EQ(loaded->constructionList->structure, u[1]);
    EXPECT_EQ(Save_Team(loaded), saved);
    delete loaded;
}

// Each damaged base or group block fails the load with no fatal report, and
// the undamaged block then loads.
TEST_F(ContainerSave, DamagedBasesAndGroupsFailTheLoad) {
    System_Error_Msg_Hook = test_support::Throw_Fatal;
    std::vector<Soldier*> u;
    Filled_Base(u);
    Loose(u);
    // Grouped after the clearing and kept out of u, so later Loose calls leave it in its group for
    // the case that needs it.
    Soldier* grouped = Unit(1001);
    team->poolGroup->AddUnit(grouped);
    Soldier* foreign = new Soldier(team->teamNumber + 1, 1001, 0);
    auto* thing = new TeamThing(team->teamNumber, false);
    struct Case {
        const char* what;
        std::function<void(BaseSaveRecord&)> change;
    };
    // Each case changes one thing in an otherwise valid record. Groups 0, 1 and 2 are the command,
    // plain and main group.
    const Case cases[] = {
        {"an unknown group type", [](BaseSaveRecord& r) { r.groups[1].type = 3; }},
        {"an entry naming nothing", [](BaseSaveRecord& r) { r.groups[0].nodes[0].index = -1; }},
        {"an entry past the instance table",
         [](BaseSaveRecord& r) { r.groups[0].nodes[0].index = 1 << 20; }},
        {"a unit of another team",
         [&](BaseSaveRecord& r) { r.groups[0].nodes[0].index = foreign->InstanceIndex(); }},
        {"an object that is no unit",
         [&](BaseSaveRecord& r) { r.groups[0].nodes[0].index = thing->InstanceIndex(); }},
        {"a unit already in a group",
         [&](BaseSaveRecord& r) { r.groups[0].nodes[0].index = grouped->InstanceIndex(); }},
        {"a unit twice in a group",
         [](BaseSaveRecord& r) { r.groups[2].nodes[1] = r.groups[2].nodes[0]; }},
        {"a unit in two groups",
         [](BaseSaveRecord& r) { r.groups[1].nodes[0] = r.groups[0].nodes[0]; }},
        {"a negative unit count", [](BaseSaveRecord& r) { r.groups[1].count = -1; }},
        {"a unit count past the entries", [](BaseSaveRecord& r) { r.groups[1].count = 5000; }},
        {"no main group", [](BaseSaveRecord& r) { r.groups[2].main = 0; }},
        {"a group mode out of range", [](BaseSaveRecord& r) { r.groups[1].mode = 4; }},
        {"a main group in the group AI's mode", [](BaseSaveRecord& r) { r.groups[2].mode = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BaseSaveRecord r = Filled_Record(u);
        c.change(r);
        TeamRecord* other = TeamRecord::Team_Default();
        other->teamNumber = team->teamNumber;
        Base* b = Load_Target(other);
        // Starts at the success value, so the check for 0 passes only if the load really returned
        // a failure.
        i32 result = 1;
        EXPECT_EQ(test_support::Fatal_Of([&] { result = Load_Team(b, r.str()); }), 0);
        EXPECT_EQ(result, 0);
        delete other;
        // A refused load may already have put some units in groups, so they are freed before the
        // undamaged record is tried.
        Loose(u);
        TeamRecord* good = TeamRecord::Team_Default();
        good->teamNumber = team->teamNumber;
        // The same units in the unchanged record must load, which ties the refusal to the one
        // change and shows that the failed attempt left nothing in the way.
        EXPECT_EQ(Load_Team(Load_Target(good), Filled_Record(u).str()), 1);
        delete good;
        Loose(u);
    }
}

}  // namespace
