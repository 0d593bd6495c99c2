// The SDI registry: reserving a structure for a spotter, the player's
// messages, firing, releasing, and the fatal stops of a broken removal.
#include "core/shell/fatal_error.h"
#include "tests/support/temp_dir.h"
#include "tests/world/registry_fixture.h"

namespace world_test {
namespace {

// The hooks that fill these lists are lambdas without captures, so the records live at namespace
// scope and must be cleared before each test.
inline std::vector<i32> g_messages;
inline std::vector<std::vector<i32>> g_effects;

class SDI : public RegistryEnv {
  protected:
    void SetUp() override {
        RegistryEnv::SetUp();
        g_messages.clear();
        g_effects.clear();
        SDI_Hooks.showMessageById = [](i32 m) { g_messages.push_back(m); };
        SDI_Hooks.createSFXAt = [](const SFXDef*, i32 x, i32 y, i32 z) {
            g_effects.push_back({x, y, z});
        };
    }
    // Walks the team's list for the node that holds this structure. Null has two meanings, a
    // registered structure without a spotter and one that is not in the list, so a null result
    // alone does not prove registration.
    static K2Object* Spotter_Of(SDIStandIn& u) {
        for (SDINode* n = SDIHead[u.GetTeam()]; n; n = n->next)
            if (n->unit == &u) return n->spotter;
        return nullptr;
    }
};

TEST_F(SDI, AssignTargetChoosesTheFirstBuiltUnitWithEnergy) {
    // Each structure: built, energy. The spotter is of team 0, the local team.
    struct Case {
        const char* name;
        std::vector<std::pair<i32, i32>> units;
        // chosen is an index into units, with -1 for none; message 0 means that no message may be
        // shown.
        i32 result, chosen, message;
    } cases[] = {
        {"no SDI unit", {}, 0, -1, 28028},
        {"one ready", {{1, 50}}, 1, 0, 0},
        {"skips the drained", {{1, 49}, {1, 80}}, 1, 1, 0},
        {"unbuilt with energy waits", {{0, 90}}, 0, -1, 28028},
        {"every one drained", {{1, 10}, {0, 10}}, 0, -1, 28029},
        {"a later free one resets the waiting status", {{0, 90}, {1, 10}}, 0, -1, 28029},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<SDIStandIn>> units;
        for (auto [built, mp] : c.units) {
            units.push_back(std::make_unique<SDIStandIn>(0));
            units.back()->built = built;
            units.back()->mp = mp;
            RegisterSDI(units.back().get());
        }
        RegUnit spotter(1050, 0, 0, 0);
        // SetUp runs once for the whole table, so a message from the previous case would otherwise
        // still be here.
        g_messages.clear();
        EXPECT_EQ(SDI_AssignTarget(0, &spotter), c.result) << c.name;
        for (size_t k = 0; k < units.size(); ++k)
            EXPECT_EQ(Spotter_Of(*units[k]), static_cast<i32>(k) == c.chosen ? &spotter : nullptr)
                << c.name << " unit " << k;
        EXPECT_EQ(g_messages, c.message ? std::vector<i32>{c.message} : std::vector<i32>{})
            << c.name;
        for (auto& u : units) RemoveSDI(u.get());
    }
}

TEST_F(SDI, RepeatedRequestKeepsItsUnit) {
    SDIStandIn a(2), b(2);
    RegisterSDI(&a);
    RegisterSDI(&b);
    RegUnit first(1050, 0, 0, 2), second(1050, 0, 0, 2);
    ASSERT_EQ(SDI_AssignTarget(2, &first), 1);
    ASSERT_EQ(SDI_AssignTarget(2, &second), 1);
    // Asking again succeeds without taking another structure: the first spotter stays with a, and
    // b stays with the second. With both held, the third spotter gets 0.
    EXPECT_EQ(SDI_AssignTarget(2, &first), 1);
    EXPECT_EQ(Spotter_Of(a), &first);
    EXPECT_EQ(Spotter_Of(b), &second);
    RegUnit third(1050, 0, 0, 2);
    EXPECT_EQ(SDI_AssignTarget(2, &third), 0);
    EXPECT_EQ(g_messages, std::vector<i32>{}) << "team 2 is not the local team";
}

TEST_F(SDI, DrainedReservationIsDroppedAndNothingFires) {
    SDIStandIn a(0, 40, 60);
    RegisterSDI(&a);
    RegUnit spotter(1050, 0, 0, 0);
    ASSERT_EQ(SDI_AssignTarget(0, &spotter), 1);
    // The energy falls after the reservation was made, so firing has to check it again: no order,
    // no effect, and the spotter is let go.
    a.mp = 20;
    SDI_FireEffect(300, 400, 5, 0, &spotter);
    EXPECT_TRUE(a.orders.empty());
    EXPECT_TRUE(g_effects.empty());
    EXPECT_EQ(Spotter_Of(a), nullptr);
    EXPECT_EQ(g_messages, std::vector<i32>{28028});

    a.mp = 100;
    ASSERT_EQ(SDI_AssignTarget(0, &spotter), 1);
    // The same drain, this time met by a repeated request instead of a shot. It too must drop the
    // reservation rather than confirm it.
    a.mp = 20;
    EXPECT_EQ(SDI_AssignTarget(0, &spotter), 0);
    EXPECT_EQ(Spotter_Of(a), nullptr);
}

TEST_F(SDI, FireEffectOrdersTheReservedUnitAndShowsTheLaunch) {
    SDIStandIn idle(4, 10, 10), held(4, 40, 60);
    RegisterSDI(&idle);
    RegisterSDI(&held);
    RegUnit spotter(1050, 0, 0, 4), other(1050, 0, 0, 4);
    // idle was registered first and would be the first candidate; leaving it unbuilt sends the
    // reservation to held.
    idle.built = 0;
    ASSERT_EQ(SDI_AssignTarget(4, &spotter), 1);
    SDI_FireEffect(300, 400, 5, 4, &other);
    SDI_FireEffect(300, 400, 5, 7, &spotter);
    EXPECT_TRUE(held.orders.empty()) << "no reservation, or a team without SDI units";

    SDI_FireEffect(300, 400, 5, 4, &spotter);
    ASSERT_EQ(held.orders.size(), 1u);
    const Cmd& c = held.orders[0];
    EXPECT_EQ(c.delivery, 0);
    EXPECT_EQ(c.executeTick, 0);
    EXPECT_EQ(c.code, 12000);
    EXPECT_EQ(c.team, 4);
    EXPECT_EQ(c.unit, held.InstanceIndex());
    // The OR is 0 only when all three parameters are 0.
    EXPECT_EQ(c.param1 | c.param2 | c.param3, 0);
    EXPECT_EQ(c.x, 300);
    EXPECT_EQ(c.y, 400);
    EXPECT_EQ(c.z, 5);
    // The launch is shown at the structure's own position, (40, 60), while the order carries the
    // target, (300, 400, 5).
    EXPECT_EQ(g_effects, (std::vector<std::vector<i32>>{{40, 60, 0}}));
    EXPECT_TRUE(idle.orders.empty());
}

TEST_F(SDI, ReleaseAndClearLockFreeTheReservation) {
    SDIStandIn a(1), b(1);
    RegisterSDI(&a);
    RegisterSDI(&b);
    RegUnit s1(1050, 0, 0, 1), s2(1050, 0, 0, 1);
    ASSERT_EQ(SDI_AssignTarget(1, &s1), 1);
    ASSERT_EQ(SDI_AssignTarget(1, &s2), 1);
    EXPECT_EQ(SDI_ReleaseTarget(&s1), 1);
    // The first call already freed the reservation, so the second finds none for this spotter and
    // answers 0.
    EXPECT_EQ(SDI_ReleaseTarget(&s1), 0);
    EXPECT_EQ(Spotter_Of(a), nullptr);
    // Frees by structure, where SDI_ReleaseTarget frees by spotter.
    SDI_ClearLock(&b);
    EXPECT_EQ(Spotter_Of(b), nullptr);
    EXPECT_EQ(SDI_HasUnits(1), 1);
    EXPECT_EQ(SDI_HasUnits(0), 0);
    EXPECT_EQ(SDI_HasUnits(9), 0);
    EXPECT_EQ(SDI_HasUnits(-1), 0);

    // These stop through the report by code alone, which writes its dump
    // into the current folder.
    TempDir dir{true};
    // Throwing brings the stop back to Fatal_Of; this report passes on a code alone, so the text
    // stays empty.
    Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char*) { throw Fatal{code, ""}; };
    // Neither is registered. Team 1 still lists a and b, so stray is missed in a filled list,
    // while team 3's list is empty.
    SDIStandIn stray(1), lonely(3);
    EXPECT_EQ(Fatal_Of([&] { SDI_ClearLock(&stray); }).code, 2053384) << "not in its team's list";
    EXPECT_EQ(Fatal_Of([&] { SDI_ClearLock(&lonely); }).code, 2053383) << "no SDI units";
    Fatal_Report_Hooks = {};
}

TEST_F(SDI, RemovalReleasesBySiteAndStopsOnABrokenList) {
    SDIStandIn a(5), b(5), c(5), d(5);
    for (SDIStandIn* u : {&a, &b, &c}) RegisterSDI(u);
    EXPECT_EQ(SDICount[5], 3);
    EXPECT_EQ(g_added.back().second, 99990350u);
    // d shares the team but was never registered. Three nodes are listed here; at the next attempt
    // c alone is left, and the stop has another code.
    EXPECT_EQ(Fatal_Of([&] { RemoveSDI(&d); }).code, 923154);
    // The order of removals picks the release site: b from the middle of three, a from the head of
    // two, then c as the last one. g_released holds just these three, so the failed removals of d
    // released nothing.
    RemoveSDI(&b);
    RemoveSDI(&a);
    EXPECT_EQ(Fatal_Of([&] { RemoveSDI(&d); }).code, 923151);
    RemoveSDI(&c);
    EXPECT_EQ(g_released, (std::vector<std::pair<i32, u32>>{{b.InstanceIndex(), 99990353},
                                                            {a.InstanceIndex(), 99990352},
                                                            {c.InstanceIndex(), 99990351}}));
    EXPECT_EQ(SDICount[5], 0);
    const Fatal empty = Fatal_Of([&] { RemoveSDI(&a); });
    EXPECT_EQ(empty.code, 8712513);
    EXPECT_EQ(empty.text, "****NOT EXIST SDI UNIT**** in RemoveSDI\n");
}

}  // namespace
}  // namespace world_test
