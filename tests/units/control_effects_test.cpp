// Who the control-taking effects refuse, the mind link's source rules and
// its drain, and a confusion that ends on its own count or by a dispel.
#include "units/status/control_effects.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/units/status_fixture.h"
#include "units/unit/unit_hit_hooks.h"

namespace {

using namespace status_test;

// Starts confusion, charm, possession, mind link and doom on fresh units and checks who refuses
// them, what they hold while running and how they let go. The fixture installs the effects,
// defines three extra kinds and moves the clock to a known tick, so that later steps fall on
// predictable ticks. The CONTROLS table gives the five starts one signature, which lets a single
// test run the same refusals over them. IsSelected serves as the sign of control: 0 while an
// effect holds the unit, 1 once it is handed back.
constexpr u16 LINKER = 1054;
constexpr u16 UNLINKABLE = 1078;
constexpr u16 DRAINER = 1121;
constexpr u32 CONTROL_START_TICK = 88;  // the first step, 2 later, falls on a tick % 30 = 0

class ControlEffectsUnit : public StatusEnv {
  protected:
    void SetUp() override {
        StatusEnv::SetUp();
        ASSERT_EQ(Install_Control_Effects(), 1);
        for (u16 kind : {LINKER, UNLINKABLE, DRAINER}) {
            const DefRow row = Unit_Row(kind, "U").i32_at(13, 2).i32_at(49, 100).i32_at(53, 50);
            ASSERT_EQ(Create_Definition(kind, row.str().data(), UNIT_ROW_SIZE), 1);
        }
        Run_To(CONTROL_START_TICK);
    }
};

// A true flag means the start must return 0 for that target: kind 1120, kind 1117, a structure, or
// a unit under protection.
struct Control {
    const char* name;
    std::function<i32(StatusUnit*, StatusUnit*)> start;  // on the unit, by the other
    bool r1120, r1117, structure, protection;
};

// The rows differ in two columns: possession accepts kind 1117, and only possession and doom
// refuse structures.
const Control CONTROLS[] = {
    {"confusion", [](StatusUnit* u, StatusUnit*) { return u->StartConfusion(20); }, 1, 1, 0, 1},
    {"charm", [](StatusUnit* u, StatusUnit*) { return u->StartCharm(1); }, 1, 1, 0, 1},
    {"possession", [](StatusUnit* u, StatusUnit* by) { return u->StartPossession(by); }, 1, 0, 1,
     1},
    {"mind link", [](StatusUnit* u, StatusUnit* by) { return u->StartMindLink(by); }, 1, 1, 0, 1},
    {"doom", [](StatusUnit* u, StatusUnit* by) { return u->StartDoom(by); }, 1, 1, 1, 1},
};

TEST_F(ControlEffectsUnit, EachEffectRefusesItsKindsStructuresProtectionAndASecondStart) {
    for (const Control& c : CONTROLS) {
        SCOPED_TRACE(c.name);
        StatusUnit* by = Unit_Of(FOOT);
        by->SetTeamIndex(1);
        for (auto [kind, refused] :
             {std::pair{IMMUNE_1120, c.r1120}, {IMMUNE_1117, c.r1117}, {TOWER, c.structure}}) {
            // A new unit for each kind, since an effect already running would itself cause a
            // refusal.
            StatusUnit* u = Unit_Of(kind);
            EXPECT_EQ(c.start(u, by), refused ? 0 : 1) << kind;
        }
        StatusUnit* guarded = Unit_Of(FOOT);
        ASSERT_EQ(guarded->StartProtection(), 1);
        EXPECT_EQ(c.start(guarded, by), c.protection ? 0 : 1);
        StatusUnit* plain = Unit_Of(FOOT);
        EXPECT_EQ(c.start(plain, by), 1);
        // A doom leaves the unit in its player's hands.
        EXPECT_EQ(plain->IsSelected(), std::string(c.name) == "doom" ? 1 : 0);
        EXPECT_EQ(c.start(plain, by), 0) << "a running effect is not started again";
    }
    // The hit hooks start them.
    StatusUnit* u = Unit_Of(FOOT);
    EXPECT_EQ(Unit_Hit_Hooks.startConfusion(u, 20), 1);
    // Doom accepts a null source.
    EXPECT_EQ(Unit_Hit_Hooks.startDoom(Unit_Of(FOOT), nullptr), 1);
}

TEST_F(ControlEffectsUnit, ALinkerOfKind1054SparesHeroesKind1078AndAnUnchanged1054) {
    StatusUnit* linker = Unit_Of(LINKER);
    EXPECT_EQ(Unit_Of(hit_test::HERO)->StartMindLink(linker), 0);
    EXPECT_EQ(Unit_Of(UNLINKABLE)->StartMindLink(linker), 0);
    EXPECT_EQ(Unit_Of(LINKER)->StartMindLink(linker), 0);
    StatusUnit* changed = Unit_Of(LINKER);
    // The unit is still created as kind 1054, but the refusal goes by kindCopy, so changing that
    // alone makes it linkable.
    changed->kindCopy = 1052;
    EXPECT_EQ(changed->StartMindLink(linker), 1);
    // Any other source links them all.
    EXPECT_EQ(Unit_Of(hit_test::HERO)->StartMindLink(Unit_Of(FOOT)), 1);
    EXPECT_EQ(Unit_Of(UNLINKABLE)->StartMindLink(nullptr), 1);
}

TEST_F(ControlEffectsUnit, AMindLinkOf1121DrainsAnHPAStepHoldsItsSourceAndLetsGo) {
    StatusUnit* source = Unit_Of(DRAINER);
    StatusUnit* held = Unit_Of(FOOT);
    // Leaves room below the maximum for the drained points to show.
    source->hp = 50;
    // Read before the link starts, because the link holds a reference to its source until it ends.
    const i32 refs = source->refCount;
    ASSERT_EQ(held->StartMindLink(source), 1);
    EXPECT_EQ(held->GetAttachedObject(), source);
    EXPECT_EQ(source->refCount, refs + 1);
    // Count 15: 14 steps drain, the 15th, 422 ticks on, ends the link.
    Run_To(CONTROL_START_TICK + 421);
    // Steps fall on ticks 90, 120 and so on to 480, which makes 14: the source rises from 50 to 64
    // and the held unit drops from 100 to 86.
    EXPECT_EQ(source->GetHP(), 64);
    EXPECT_EQ(held->GetHP(), 86);
    EXPECT_NE(held->TestEffect(static_cast<i32>(EFFECT_MIND_LINKED), 0), 0);
    Run_Ticks(1);
    EXPECT_EQ(held->TestEffect(static_cast<i32>(EFFECT_MIND_LINKED), 0), 0);
    EXPECT_EQ(held->GetAttachedObject(), nullptr);
    EXPECT_EQ(source->refCount, refs);
    EXPECT_EQ(held->IsSelected(), 1);
    // The step at tick 510 ends the link without draining, so the source stays at 64.
    EXPECT_EQ(source->GetHP(), 64);
}

TEST_F(ControlEffectsUnit, AConfusionEndsOnItsCountOrOnceADispelClearedIt) {
    StatusUnit* counted = Unit_Of(FOOT);
    StatusUnit* dispelled = Unit_Of(FOOT);
    ASSERT_EQ(counted->StartConfusion(2), 1);
    // A count far beyond the ticks run here, so that only the dispel can end this one.
    ASSERT_EQ(dispelled->StartConfusion(1000000), 1);
    Run_Ticks(2);
    dispelled->Dispel();
    // Dispel does not hand the unit back itself; the task does so when it next runs and finds the
    // effect gone.
    EXPECT_EQ(dispelled->IsSelected(), 0) << "until its task's next step";
    Run_Ticks(30);
    EXPECT_EQ(counted->TestEffect(1, 0), 0);
    EXPECT_EQ(counted->IsSelected(), 1);
    EXPECT_EQ(dispelled->IsSelected(), 1);
    // Both endings also take the task off the ring, so neither leaves a step behind to act on a
    // freed unit.
    EXPECT_EQ(Task_Of(counted, JOB_CONFUSION), nullptr);
    EXPECT_EQ(Task_Of(dispelled, JOB_CONFUSION), nullptr);
}

}  // namespace
