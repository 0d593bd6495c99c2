// Command groups of real demo units running their programs: the edge cases
// of the records, the readiness before a rendezvous, the wait slots, the
// lock and the release, with a stand-in production planner.
#include <functional>

#include "tests/ai/cmd_group_fixture.h"
#include "tests/support/fatal_stop.h"

using namespace cmd_group_test;

namespace {

using CmdGroupPrograms = CmdGroupBattle;

constexpr i32 WORKER_KIND = 1080;  // team 0's worker, property flag 0x1000

// Each case makes a group of team 0's fighting units with its program,
// starts it and drives it; it returns what went wrong, "" for nothing.
struct ProgramCase {
    // The name becomes the last part of the generated test's name, so it has to be unique in the
    // table and hold only letters, digits and underscores.
    const char* name;
    // Gets the running fixture and team 0's fighters: at least five, their order queues already
    // emptied. The fixture comes as the base class because ProgramTable is declared further down.
    std::function<std::string(CmdGroupBattle&, std::vector<K2Object*>&)> run;
};

// Runs one table entry per test and gives the case functions short public ways to the group maker,
// the base and the team. Each case casts its CmdGroupBattle back to this class, which is valid
// because the test body passes *this.
class ProgramTable : public CmdGroupBattle, public ::testing::WithParamInterface<ProgramCase> {
  public:
    CmdGroup* Make(const std::vector<K2Object*>& units, const std::vector<CmdRecord>& p) {
        return Group_Of(units, p);
    }
    // Compares the pointer with the base's children and does not read through it, so a case may
    // ask about a group that was already deleted.
    bool Is_Alive(const CmdGroup* g) const { return Alive(g); }
    Base* Base_() const { return base; }
    TeamRecord* Team_() const { return team; }
};

// Leaves the enclosing function with the text, so the first failed check ends the case. The case
// lambdas have a deduced return type, so their last line must return std::string() too; a plain ""
// there would not compile beside this return.
#define EXPECT_OR_SAY(cond, text) \
    if (!(cond)) return std::string(text)

// Each record starts with its type code, here as bare numbers: 3 moves, 9 makes an item, 11 waits
// that many seconds, 15 is a rendezvous. The clock stands at tick 1000 when a case starts and a
// second is 30 ticks. Many programs end in a wait of 100 seconds, which keeps the group from
// running off its end before the checks.
const ProgramCase PROGRAM_CASES[] = {
    {"SkippedTypesAndTheReserveRunThroughAndDissolve",
     [](CmdGroupBattle& b, std::vector<K2Object*>& u) {
         auto& t = static_cast<ProgramTable&>(b);
         // 70 pays for one reserve of 50 but not for two: the first leaves 20, so the second must
         // be refused and the reserve must stay at 50.
         t.Team_()->SetKi(70);
         const i32 ki = t.Team_()->GetKi();
         CmdGroup* g =
             t.Make(u, {{4, 0, 0, 0}, {5, 0, 0, 0}, {6, 0, 0, 0}, {7, 0, 0, 0}, {14, 0, 0, 0}});
         EXPECT_OR_SAY(g->Reserve(50, 0, 0) == 1, "reserve refused");
         EXPECT_OR_SAY(t.Team_()->GetKi() == ki - 50, "reserve not taken");
         // What the team cannot pay is not reserved: it would come back
         // as resources made from nothing.
         EXPECT_OR_SAY(g->Reserve(50, 0, 0) == 0 && g->reserve[0] == 50, "reserved unpaid ki");
         // Counted after the group took its units, so their return has to raise the count by
         // exactly the number of units.
         const i32 mainBefore = t.Base_()->mainGroup->count;
         // All five records are passed over in this one call, so the program ends inside Start,
         // which returns 0 for a group that is gone. From here on g may only be compared, not
         // read.
         EXPECT_OR_SAY(g->Start() == 0, "the group lives on");
         EXPECT_OR_SAY(!t.Is_Alive(g), "the group was not deleted");
         EXPECT_OR_SAY(t.Team_()->GetKi() == ki, "the reserve did not come back");
         EXPECT_OR_SAY(t.Base_()->mainGroup->count == mainBefore + static_cast<i32>(u.size()),
                       "the units did not go back to the main group");
         for (K2Object* x : u)
             EXPECT_OR_SAY(x->GetGroupInfo() == t.Base_()->mainGroup, "unit astray");
         return std::string();
     }},
    {"TheReserveReturnsWhenTheGroupRunsOutOfUnits",
     [](CmdGroupBattle& b, std::vector<K2Object*>& u) {
         auto& t = static_cast<ProgramTable&>(b);
         // Gives the team enough for the reserve of 60, 30 and 10. The amounts to compare with are
         // read afterwards, so what the team owned before does not matter.
         t.Team_()->AddResources(100, 40, 20);
         const i32 ki = t.Team_()->GetKi();
         const i32 ore = t.Team_()->GetOre();
         const i32 food = t.Team_()->GetFood();
         std::vector<K2Object*> two(u.begin(), u.begin() + 2);
         CmdGroup* g = t.Make(two, {{11, 100, 0, 0}, {3, 500, 600, 0}});
         EXPECT_OR_SAY(g->Reserve(60, 30, 10) == 1, "reserve refused");
         g->Start();
         EXPECT_OR_SAY(t.Team_()->GetKi() == ki - 60, "reserve not taken");
         g->RemoveUnit(two[0]);
         EXPECT_OR_SAY(t.Is_Alive(g), "released with a unit left");
         // Taking out the last unit releases the group from within RemoveUnit, which deletes it
         // and pays the reserve back.
         g->RemoveUnit(two[1]);
         EXPECT_OR_SAY(!t.Is_Alive(g), "the empty group lived on");
         EXPECT_OR_SAY(
             t.Team_()->GetKi() == ki && t.Team_()->GetOre() == ore && t.Team_()->GetFood() == food,
             "the reserve did not come back");
         // These units left the group before it was released, so the case itself hands them to the
         // main group.
         for (K2Object* x : two) t.Base_()->mainGroup->AddUnit(x);
         return std::string();
     }},
    {"AWaitEndsAtTheFirstPollAfterIt",
     [](CmdGroupBattle& b, std::vector<K2Object*>& u) {
         auto& t = static_cast<ProgramTable&>(b);
         CmdGroup* g = t.Make(u, {{11, 2, 0, 0}, {3, 500, 600, 0}, {11, 100, 0, 0}});
         g->Start();
         // 2 seconds at 30 ticks each, from tick 1000: 1000 + 60 = 1060.
         EXPECT_OR_SAY(g->waitUntil == 1060, "wait until not now + 60");
         // The wait is over only when the clock has passed waitUntil, so a poll at 1060 changes
         // nothing and the one at 1061 goes on.
         GameTick = 1060;
         EXPECT_OR_SAY(g->Poll() == 0, "the wait ended at its own tick");
         EXPECT_OR_SAY(g->current == 0, "moved on early");
         GameTick = 1061;
         g->Poll();
         EXPECT_OR_SAY(g->current == 1, "the poll after the wait did not go on");
         for (K2Object* x : u) EXPECT_OR_SAY(CmdGroupBattle::Last_Code(x) == 3000, "no move");
         return std::string();
     }},
    {"AnIdleUnitEndsAWaitEarly",
     [](CmdGroupBattle& b, std::vector<K2Object*>& u) {
         auto& t = static_cast<ProgramTable&>(b);
         CmdGroup* g = t.Make(u, {{11, 100, 0, 0}, {3, 500, 600, 0}, {11, 100, 0, 0}});
         g->Start();
         // One idle unit is enough to end a wait for the whole group: the order is checked on
         // u[0], which never reported idle. The clock still stands at 1000, so the wait's own end
         // at 4000 cannot be the cause.
         g->OnUnitIdle(u[1]);
         EXPECT_OR_SAY(g->current == 1, "the idle unit did not end the wait");
         EXPECT_OR_SAY(CmdGroupBattle::Last_Code(u[0]) == 3000, "no move");
         return std::string();
     }},
    {"EightyPercentReadyMeetsBeforeTheOthers",
     [](CmdGroupBattle& b, std::vector<K2Object*>& u) {
         auto& t = static_cast<ProgramTable&>(b);
         std::vector<K2Object*> five(u.begin(), u.begin() + 5);
         // The move is followed by a rendezvous, so it is done when 80% of the units are: three of
         // five are 60% and hold the group, four of five are 80% and let it go on.
         CmdGroup* g = t.Make(five, {{3, 500, 600, 0}, {15, 0, 0, 0}, {11, 100, 0, 0}});
         g->Start();
         EXPECT_OR_SAY(g->current == 0, "the move did not wait for its units");
         for (i32 k = 0; k < 3; ++k) {
             g->OnUnitIdle(five[static_cast<size_t>(k)]);
             EXPECT_OR_SAY(g->current == 0, "went on with fewer than 80%");
         }
         // 1000 + 300 ticks, ten seconds after the first unit was done.
         EXPECT_OR_SAY(g->regroupDeadline == 1300, "the first unit set no deadline");
         g->OnUnitIdle(five[3]);
         // Not compared with 1, because a rendezvous without a wait slot passes at once and the
         // group may already stand at the wait behind it.
         EXPECT_OR_SAY(g->current > 0, "four of five did not go on");
         EXPECT_OR_SAY(g->regroupDeadline == -1, "the deadline stayed");
         return std::string();
     }},
    {"TheDeadlineOfTheFirstReadyUnitPassesAtALaterCheck",
     [](CmdGroupBattle& b, std::vector<K2Object*>& u) {
         auto& t = static_cast<ProgramTable&>(b);
         std::vector<K2Object*> five(u.begin(), u.begin() + 5);
         CmdGroup* g = t.Make(five, {{3, 500, 600, 0}, {15, 0, 0, 0}, {11, 100, 0, 0}});
         g->Start();
         g->OnUnitIdle(five[0]);
         GameTick = 1200;
         // A deadline restarted by this second unit would be 1500; it has to stay at the 1300 set
         // by the first.
         g->OnUnitIdle(five[1]);
         EXPECT_OR_SAY(g->current == 0 && g->regroupDeadline == 1300, "deadline moved");
         GameTick = 1300;
         g->Poll();
         EXPECT_OR_SAY(g->current == 0, "went on at the deadline's own tick");
         // Only two of five units are done, so nothing but the passed deadline can move the group
         // on.
         GameTick = 1301;
         g->Poll();
         EXPECT_OR_SAY(g->current > 0, "the passed deadline kept the group");
         return std::string();
     }},
    {"AStragglerIsLeftBehindAMinuteAfterTheFirstUnitIsDone",
     [](CmdGroupBattle& b, std::vector<K2Object*>& u) {
         auto& t = static_cast<ProgramTable&>(b);
         std::vector<K2Object*> three(u.begin(), u.begin() + 3);
         // The next record is another move, not a rendezvous, so the group waits for all its units
         // and the longer straggler deadline applies.
         CmdGroup* g = t.Make(three, {{3, 500, 600, 0}, {3, 700, 600, 0}, {11, 100, 0, 0}});
         g->Start();
         // Both moves give order 3000. The first one is taken out of the queues here, so that the
         // check at the end can only find the second.
         for (K2Object* x : three) CmdGroupBattle::Take_Orders(x);
         g->OnUnitIdle(three[0]);
         EXPECT_OR_SAY(g->current == 0, "went on with a unit still walking");
         EXPECT_OR_SAY(g->regroupDeadline == 1000 + CMD_GROUP_STRAGGLER_TICKS,
                       "the first done unit set no deadline");
         // Lies before the deadline, and 1000 ticks after the first unit was done, so a deadline
         // set anew by the second unit would show.
         GameTick = 2000;
         g->OnUnitIdle(three[1]);
         EXPECT_OR_SAY(g->regroupDeadline == 1000 + CMD_GROUP_STRAGGLER_TICKS, "deadline moved");
         GameTick = 1000 + CMD_GROUP_STRAGGLER_TICKS;
         g->Poll();
         EXPECT_OR_SAY(g->current == 0, "went on at the deadline's own tick");
         GameTick = 1001 + CMD_GROUP_STRAGGLER_TICKS;
         g->Poll();
         EXPECT_OR_SAY(g->current == 1 && g->regroupDeadline == -1,
                       "the straggler held the group past its deadline");
         // Covers three[2] as well: the straggler stays in the group and gets the next move with
         // the others.
         for (K2Object* x : three)
             EXPECT_OR_SAY(CmdGroupBattle::Last_Code(x) == 3000, "the next move was not given");
         return std::string();
     }},
    {"ARendezvousWithoutSlotPassesAtOnce",
     [](CmdGroupBattle& b, std::vector<K2Object*>& u) {
         auto& t = static_cast<ProgramTable&>(b);
         CmdGroup* g = t.Make(u, {{15, 0, 0, 0}, {3, 500, 600, 0}, {11, 100, 0, 0}});
         g->Start();
         EXPECT_OR_SAY(g->current == 1, "the rendezvous held the group");
         return std::string();
     }},
    {"HoldOnTheLastRecordEnds",
     [](CmdGroupBattle& b, std::vector<K2Object*>& u) {
         auto& t = static_cast<ProgramTable&>(b);
         // With made left at 0, reason 3 is the planner's answer that the group must wait, and
         // seconds says how long: 1000 + 5 * 30 = 1150.
         Planner.reason = 3;
         Planner.seconds = 5;
         CmdGroup* g = t.Make(u, {{9, 1001, 0, 0}});
         g->Start();
         EXPECT_OR_SAY(g->hold == 1 && g->waitUntil == 1150, "must-wait did not hold 5 s");
         EXPECT_OR_SAY(Planner.ids.size() == 1 && Planner.priorityDuringCall == 0,
                       "the planner saw the group at its own priority");
         EXPECT_OR_SAY(g->priority == 1, "priority not restored");
         // First tick past the hold. A held record is not run a second time when its hold ends; as
         // this is the last one, the program is over and the group is released.
         GameTick = 1151;
         g->Poll();
         EXPECT_OR_SAY(!t.Is_Alive(g), "the held last record ran again");
         EXPECT_OR_SAY(Planner.ids.size() == 1, "the planner was asked again");
         return std::string();
     }},
    {"AHoldLoadedOnARecordThatIsDoneGoesOn",
     [](CmdGroupBattle& b, std::vector<K2Object*>& u) {
         auto& t = static_cast<ProgramTable&>(b);
         // As a saved game may hold it: a hold on a skipped record, which
         // would run that record again for ever.
         CmdGroup* g = t.Make(u, {{4, 0, 0, 0}, {3, 500, 600, 0}, {11, 100, 0, 0}});
         g->current = 0;
         g->hold = 1;
         // Start has to end the hold and step on to the move at index 1 instead of running record
         // 0 again.
         g->Start();
         EXPECT_OR_SAY(g->current == 1 && g->hold == 0, "the held record did not end");
         EXPECT_OR_SAY(CmdGroupBattle::Last_Code(u[0]) == 3000, "no move");
         return std::string();
     }},
    {"AMakeRefusedWithoutWaitGoesOnAtOnce",
     [](CmdGroupBattle& b, std::vector<K2Object*>& u) {
         auto& t = static_cast<ProgramTable&>(b);
         // Neither made nor told to wait: unlike reason 3, this sets no hold and the program moves
         // on within Start.
         Planner.reason = 0;
         CmdGroup* g = t.Make(u, {{9, 1001, 0, 0}, {3, 500, 600, 0}, {11, 100, 0, 0}});
         g->Start();
         EXPECT_OR_SAY(g->current == 1 && g->hold == 0, "a refusal held the group");
         return std::string();
     }},
    {"AMadeItemEndsTheExpansion",
     [](CmdGroupBattle& b, std::vector<K2Object*>& u) {
         auto& t = static_cast<ProgramTable&>(b);
         Planner.made = 1;
         // Any nonzero value would do, so that the clearing can be seen. It and the group's mode
         // must be set before Start, which runs the make record at once.
         t.Team_()->expansionFlags = 0x0a;
         CmdGroup* g = t.Make(u, {{9, 1515, 0, 0}, {11, 100, 0, 0}});
         g->mode = GROUP_EXPANSION;
         g->Start();
         // The group stays on the record because an item was made, not because of a hold, so hold
         // has to be 0 here.
         EXPECT_OR_SAY(g->current == 0 && g->hold == 0, "a made item did not wait for the units");
         EXPECT_OR_SAY(t.Team_()->expansionFlags == 0, "the expansion goes on");
         return std::string();
     }},
    {"TheLastRecordSendsIdleUnitsHome",
     [](CmdGroupBattle& b, std::vector<K2Object*>& u) {
         auto& t = static_cast<ProgramTable&>(b);
         std::vector<K2Object*> two(u.begin(), u.begin() + 2);
         // With no record to follow, a unit that is done does not wait for the others: it goes
         // back to the main group by itself, and the group ends with its last unit.
         CmdGroup* g = t.Make(two, {{3, 500, 600, 0}});
         g->Start();
         g->OnUnitIdle(two[0]);
         EXPECT_OR_SAY(t.Is_Alive(g) && g->count == 1, "the first idle unit stayed");
         EXPECT_OR_SAY(two[0]->GetGroupInfo() == t.Base_()->mainGroup, "not home");
         g->OnUnitIdle(two[1]);
         EXPECT_OR_SAY(!t.Is_Alive(g), "the group outlived its last unit");
         return std::string();
     }},
    {"ALockedGroupSurvivesUntilTheLastUnlock",
     [](CmdGroupBattle& b, std::vector<K2Object*>& u) {
         auto& t = static_cast<ProgramTable&>(b);
         std::vector<K2Object*> two(u.begin(), u.begin() + 2);
         CmdGroup* g = t.Make(two, {{11, 100, 0, 0}, {3, 500, 600, 0}});
         g->Start();
         // Locks are counted. With two of them neither the loss of both units nor the explicit
         // Release may delete the group; the first Unlock leaves one lock, and the second carries
         // out the release.
         g->Lock();
         g->Lock();
         g->RemoveUnit(two[0]);
         EXPECT_OR_SAY(g->current == 0, "a lost unit moved the locked program on");
         g->RemoveUnit(two[1]);
         g->Release();
         EXPECT_OR_SAY(t.Is_Alive(g), "released while locked");
         g->Unlock();
         EXPECT_OR_SAY(t.Is_Alive(g), "released before the last unlock");
         g->Unlock();
         EXPECT_OR_SAY(!t.Is_Alive(g), "the last unlock left the empty group");
         for (K2Object* x : two) t.Base_()->mainGroup->AddUnit(x);
         return std::string();
     }},
    {"AForbiddenChangeOfKindReleasesTheGroup",
     [](CmdGroupBattle& b, std::vector<K2Object*>& u) {
         auto& t = static_cast<ProgramTable&>(b);
         // Refuses only kind 1025. SetUp clears Unit_Hit_Hooks, so the replaced hook does not
         // reach the next test.
         Unit_Hit_Hooks.canTeamMake = [](i32, i32 id) { return id == 1025 ? 0 : 1; };
         CmdGroup* g = t.Make(u, {{18, 1025, 0, 0}, {3, 500, 600, 0}});
         g->Start();
         EXPECT_OR_SAY(!t.Is_Alive(g), "the group lived on");
         // A refused change ends the whole program instead of being skipped, so the move behind it
         // must not have been ordered either.
         for (K2Object* x : u)
             EXPECT_OR_SAY(CmdGroupBattle::Last_Code(x) == 0, "an order was given");
         // The same units can be used again because the first group was released. Kind 1046 passes
         // the hook, and each order carries the new kind in param1 under code 5000.
         CmdGroup* allowed = t.Make(u, {{18, 1046, 0, 0}, {3, 500, 600, 0}});
         allowed->Start();
         EXPECT_OR_SAY(t.Is_Alive(allowed), "an allowed change ended the group");
         const std::vector<Cmd> orders = CmdGroupBattle::Take_Orders(u[0]);
         EXPECT_OR_SAY(
             !orders.empty() && orders.back().code == 5000 && orders.back().param1 == 1046,
             "no change order");
         return std::string();
     }},
    {"KnightsMissingGoesOnAtOnce",
     [](CmdGroupBattle& b, std::vector<K2Object*>& u) {
         auto& t = static_cast<ProgramTable&>(b);
         // None of these fighters is a knight, so the record gives nobody anything to do and
         // counts as done at once; the move behind it is what holds the group.
         CmdGroup* g = t.Make(u, {{17, 0, 0, 0}, {3, 500, 600, 0}, {11, 100, 0, 0}});
         g->Start();
         EXPECT_OR_SAY(g->current == 1, "waited for knights it does not have");
         return std::string();
     }},
    {"EmptyHoldsGoOnAndHandBackHome",
     [](CmdGroupBattle& b, std::vector<K2Object*>& u) {
         auto& t = static_cast<ProgramTable&>(b);
         // Type 16 finds nothing to hold and passes. Type 10 then sends the units home, which
         // empties and releases the group, so the wait of 100 seconds is not reached.
         CmdGroup* g = t.Make(u, {{16, 0, 0, 0}, {10, 0, 0, 0}, {11, 100, 0, 0}});
         g->Start();
         EXPECT_OR_SAY(!t.Is_Alive(g), "type 10 left units in the group");
         for (K2Object* x : u) {
             auto* grp = static_cast<Group*>(x->GetGroupInfo());
             // Accepts the main group of whichever base the unit landed in, found through the
             // group's parent, not just that of the base which made the group.
             EXPECT_OR_SAY(grp && grp == static_cast<Base*>(grp->parent)->mainGroup,
                           "a unit is not in a main group");
         }
         return std::string();
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ProgramCase. Failures then show the case's name instead of the struct's bytes.
void PrintTo(const ProgramCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(ProgramTable, RunsAsItsRecordsSay) {
    std::vector<K2Object*> units = Fighters();
    // Several cases take the first five units without checking the size themselves.
    ASSERT_GE(units.size(), 5u);
    // Drops orders left from placing the units, so that the codes a case reads can only come from
    // its own group.
    for (K2Object* u : units) Take_Orders(u);
    EXPECT_EQ(GetParam().run(*this, units), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramTable, ::testing::ValuesIn(PROGRAM_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The group is built directly instead of by a base's NewCmdGroup, so it has no parent to hand its
// units to, and Release must stop with this fatal code and text.
TEST_F(CmdGroupPrograms, AGroupOutsideABaseCannotBeReleased) {
    defs_test::Expect_Fatal(
        [] {
            CmdGroup loose;
            loose.Release();
        },
        3729662, "CmdGroup::Release Error");
}

}  // namespace
