// What an order's category asks of the objects it names: the references a
// queued order holds, and when a fetched order may still run.
#include "core/object/cmd_refs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/k2objchild.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "tests/support/fatal_stop.h"

namespace {

using test_support::Fatal;

// A counted object in the instance table.
class Counted : public K2ObjChild {
  public:
    // Constructing the object enters it in the instance table, and the returned slot becomes the
    // index an order names it by. refCount stands at 1 from then on, the baseline that the
    // expected counts below build on.
    explicit Counted(u16 definition) {
        id = definition;
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    // Takes the slot out of the table, so a Counted has to be destroyed while the table still
    // exists.
    ~Counted() override { RemoveFromInstTbl(instanceIndex); }
    using K2ObjChild::refCount;
};

// Filled by the error report hook as code, space, text. It is global because the hook is a plain
// function that cannot capture the fixture.
std::vector<std::string> g_reports;

class CmdRefs : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(8 << 20, 8 << 20, 2000), 0u);
        // The table has to be running before the three objects are made, since their constructors
        // register in it.
        Start_Inst_Table();
        actor = std::make_unique<Counted>(1001);
        first = std::make_unique<Counted>(1002);
        third = std::make_unique<Counted>(1003);
        g_reports.clear();
        Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char* text) {
            g_reports.emplace_back(std::to_string(code) + " " + text);
        };
        // Throwing hands control back to the test at the point of the fatal stop, with the code
        // kept for checking.
        System_Error_Msg_Hook = [](i32 c) { throw Fatal{c}; };
    }
    // The objects go before the table because their destructors still remove themselves from it,
    // and the heap is closed last.
    void TearDown() override {
        Fatal_Report_Hooks = {};
        System_Error_Msg_Hook = nullptr;
        actor.reset();
        first.reset();
        third.reset();
        Free_Inst_Table();
        End_Mem();
    }
    // Builds an order naming all three objects whatever its category, so a test sees which of them
    // the category really uses. The remaining fields are zero.
    Cmd Order(i32 code) const {
        Cmd c{};
        c.code = code;
        c.team = 4;
        c.unit = actor->InstanceIndex();
        c.param1 = first->InstanceIndex();
        c.param3 = third->InstanceIndex();
        return c;
    }
    std::vector<i32> Counts() const { return {actor->refCount, first->refCount, third->refCount}; }
    // The fatal text of a check that must stop.
    std::string Fatal_Text(const Cmd& c) {
        try {
            // 77 is the caller's own number, which comes back at the end of the fatal text.
            ValidCommand(&c, 77);
        } catch (const Fatal&) {
            return SystemErrorText;
        }
        // Reached when the check returns without a fatal stop. The empty text then fails the
        // comparison with the expected message.
        return "";
    }

    std::unique_ptr<Counted> actor, first, third;
};

TEST_F(CmdRefs, EachCategoryHoldsItsObjectsAndGivesThemBack) {
    struct Case {
        i32 code;
        std::vector<i32> held;  // actor, param1, param3
    };
    // A held object goes from 1 to 2. Code 4013 gives {2, 2, 1}: the actor and param1 are held,
    // param3 is not. Categories 1 and 11 hold nothing.
    const Case cases[] = {
        {1000, {1, 1, 1}}, {2000, {2, 2, 1}},  {3000, {2, 1, 1}},  {4013, {2, 2, 1}},
        {5019, {2, 1, 1}}, {6024, {2, 1, 1}},  {7000, {2, 2, 2}},  {8001, {2, 2, 1}},
        {9000, {2, 1, 1}}, {10000, {2, 1, 1}}, {11002, {1, 1, 1}}, {12000, {2, 1, 1}},
    };
    for (const Case& k : cases) {
        Cmd c = Order(k.code);
        Cmd_AddTargetRefs(&c);
        EXPECT_EQ(Counts(), k.held) << k.code;
        // Release has to pick the same objects as the add did, or some count would stay off 1 and
        // spoil the next case.
        Cmd_ReleaseTargetRefs(&c);
        EXPECT_EQ(Counts(), (std::vector<i32>{1, 1, 1})) << k.code;
    }
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(CmdRefs, TargetedCategoriesAreTwoFourSevenAndEight) {
    for (i32 category = 1; category <= 12; ++category) {
        // The added 5 shows that the thousands alone decide: 2005 and 7005 are targeted, 3005 is
        // not.
        bool targeted = category == 2 || category == 4 || category == 7 || category == 8;
        EXPECT_EQ(IsTargetCommand(category * 1000 + 5), targeted ? 1 : 0) << category;
    }
}

TEST_F(CmdRefs, AReferenceOnAnActorWithoutOneIsReportedBeforeItIsTaken) {
    actor->refCount = 0;
    Cmd c = Order(3000);
    i32 code = 0;
    try {
        Cmd_AddTargetRefs(&c);
    } catch (const Fatal& f) {
        code = f.code;  // the drawable object refuses a reference from nothing
    }
    // Both effects are checked: the report went out first, then the attempt to take the reference
    // ended in this fatal code.
    EXPECT_EQ(code, 8266552);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], "3735551 RefCount = 0, ID = 1001, act = 3000, MID = 4");
}

TEST_F(CmdRefs, ValidationFollowsTheCategory) {
    struct Case {
        const char* what;
        i32 code;
        i32 actorLife, firstLife, thirdLife;
        i32 valid;
    };
    // A life state of 1 stands for a removed object, 0 for a live one. Code 2010 is valid even
    // with everything removed, although category 2 otherwise checks the actor and param1.
    const Case cases[] = {
        {"all alive", 7000, 0, 0, 0, 1},
        {"removed actor", 3000, 1, 0, 0, 0},
        {"removed target", 2000, 0, 1, 0, 0},
        {"removed third object", 7000, 0, 0, 1, 0},
        {"third object is no target of category 2", 2000, 0, 0, 1, 1},
        {"target is not named by category 3", 3000, 0, 1, 0, 1},
        {"category 1 names nothing", 1000, 1, 1, 1, 1},
        {"category 11 names nothing", 11006, 1, 1, 1, 1},
        {"always valid despite a removed actor", 2010, 1, 1, 1, 1},
    };
    for (const Case& k : cases) {
        // The objects are shared by all cases, so every round sets all three states and nothing
        // carries over from the one before.
        actor->SetLifeState(k.actorLife);
        first->SetLifeState(k.firstLife);
        third->SetLifeState(k.thirdLife);
        Cmd c = Order(k.code);
        EXPECT_EQ(ValidCommand(&c, 1), k.valid) << k.what;
    }
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(CmdRefs, AnActorWithoutReferencesIsInvalidWithADiagnostic) {
    actor->refCount = 0;
    Cmd c = Order(3000);
    // Unlike a missing object, a count of zero does not stop the program: the order is answered
    // with 0 and one report.
    EXPECT_EQ(ValidCommand(&c, 99), 0);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], "6542323 ValidCmd, ID() = 1001, RefCount = 0, action = 3000, 99");
}

TEST_F(CmdRefs, AMissingObjectIsABrokenOrder) {
    Cmd c = Order(3000);
    // No object stands at this index. The text gives the code, the index that failed, and a digit
    // for its place: 1 for the actor, 2 for param1, 3 for param3.
    c.unit = 4000;
    EXPECT_EQ(Fatal_Text(c), "NULL PTR in ValidCommand [3000][4000]1, 77");
    c = Order(4013);
    c.param1 = -1;
    EXPECT_EQ(Fatal_Text(c), "NULL PTR in ValidCommand [4013][-1]2, 77");
    c = Order(7000);
    c.param3 = 5000;
    EXPECT_EQ(Fatal_Text(c), "NULL PTR in ValidCommand [7000][5000]3, 77");
    // An always-valid code carries a team number where the actor stands.
    c = Order(11001);
    c.unit = 5000;
    EXPECT_EQ(ValidCommand(&c, 77), 1);
}

}  // namespace
