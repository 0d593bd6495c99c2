// The timed status effects: who refuses each one, what it shows, the tick
// it ends on, the change it makes and undoes, and the task's reference.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/units/status_fixture.h"

namespace {

using namespace status_test;

// Drives the timed status effects through one table whose rows hold a start function, the masks of
// the effect's bits and the tick offset at which it ends. The tests start an effect on a unit,
// advance GameTick through the scheduler and compare masks, reference count, modifiers and the log
// in Calls. Run_To moves the clock forward only, so loops that let time pass set GameTick back to
// START before their next row. Some tests pick start functions from the table by index, so the
// order of its rows matters.
constexpr u32 START = 100;  // the tick the effects start on

struct Effect {
    const char* name;
    // The captureless lambdas in the table convert to this plain pointer, which lets later tests
    // reuse a row's start.
    i32 (*start)(StatusUnit*);
    // In each row one of the two masks is zero. m1 belongs to effects1 and effectTasks1, m2 to
    // effects2 and effectTasks2, so one pair describes both the effect's bit and the lock of its
    // task.
    u32 m1, m2;
    bool r1120, r1117, structure, protection, air;
    const char* visuals;
    // The values follow from task steps at +2 and then 30 ticks apart. Stun 17 ends on its 17th
    // step, 2 + 16 * 30 = 482, stun 40 at 2 + 39 * 30 = 1172, and stun 1 on its first step, at 2.
    u32 endsAfter;  // ticks from the start to the step that ends it
};

// P: refused under protection; the kind columns: refused for that kind.
const Effect EFFECTS[] = {
    // name, start, mask 1, mask 2, 1120, 1117, structure, P, flyer, visuals, ends after
    {"weakness", [](StatusUnit* u) { return u->StartWeakness(); }, 0x80000, 0, 1, 1, 0, 1, 0, "40",
     482},
    {"strength", [](StatusUnit* u) { return u->StartStrength(); }, 0, 0x1, 0, 0, 0, 0, 0, "48",
     482},
    {"protection", [](StatusUnit* u) { return u->StartProtection(); }, 0, 0x20000, 0, 0, 0, 0, 0,
     "72", 872},
    {"absorption", [](StatusUnit* u) { return u->StartAbsorption(); }, 0, 0x40, 0, 0, 0, 0, 0, "53",
     572},
    {"mana burn", [](StatusUnit* u) { return u->StartManaBurn(); }, 0x200000, 0, 1, 0, 0, 1, 0, "",
     872},
    {"silence", [](StatusUnit* u) { return u->StartSilence(); }, 0x10, 0, 1, 0, 0, 1, 0, "54", 872},
    {"root", [](StatusUnit* u) { return u->StartRoot(); }, 0x40, 0, 1, 0, 0, 1, 0, "49", 572},
    {"ground root", [](StatusUnit* u) { return u->StartGroundRoot(); }, 0x40, 0, 1, 0, 0, 1, 1,
     "24 44", 872},
    {"stun 17", [](StatusUnit* u) { return u->StartStun(17); }, 0x20, 0, 1, 1, 0, 1, 0, "45 24",
     482},
    {"stun 40", [](StatusUnit* u) { return u->StartStun(40); }, 0x20, 0, 1, 1, 0, 1, 0, "45 24",
     1172},
    {"stun 1", [](StatusUnit* u) { return u->StartStun(1); }, 0x20, 0, 1, 1, 0, 1, 0, "45 24", 2},
    {"giant", [](StatusUnit* u) { return u->StartGiant(); }, 0, 0x2, 0, 0, 0, 0, 0, "48", 872},
    {"shrink", [](StatusUnit* u) { return u->StartShrink(); }, 0, 0x10, 1, 1, 0, 1, 0, "40", 1172},
    {"slow", [](StatusUnit* u) { return u->StartSlow(); }, 0, 0x20, 1, 1, 1, 1, 0, "61", 1172},
    {"reflection", [](StatusUnit* u) { return u->StartReflection(); }, 0x8000000, 0, 0, 0, 0, 0, 0,
     "50", 602},
    {"damage shield", [](StatusUnit* u) { return u->StartDamageShield(); }, 0x40000000, 0, 0, 0, 0,
     0, 0, "46", 902},
    {"haste", [](StatusUnit* u) { return u->StartHaste(); }, 0x100000, 0, 0, 0, 0, 0, 0, "41",
     1772},
};

class StatusEffects : public StatusEnv {
  protected:
    // The base SetUp registers the status jobs and has to come first; Run_To then processes tasks
    // up to START, the tick the offsets in the table count from.
    void SetUp() override {
        StatusEnv::SetUp();
        Run_To(START);
    }
    // A zero mask contributes nothing, so the same expression serves rows that live in effects1
    // and rows that live in effects2.
    static bool Has(StatusUnit* u, const Effect& e) {
        return (u->effects1 & e.m1) || (u->effects2 & e.m2);
    }
    // Asked apart from the effect bit, because other code can clear the bit while the lock stays
    // until the task's next step.
    static bool Locked(StatusUnit* u, const Effect& e) {
        return (u->effectTasks1 & e.m1) || (u->effectTasks2 & e.m2);
    }
    // The visual effect codes shown, in order, and whether panel event 6 came.
    static std::string Shown() {
        std::string codes;
        // Takes the text after the last space of calls that begin with "sfx ", joined by single
        // blanks: two such calls ending in 45 and 24 give "45 24". Without such a call the result
        // is empty, which is what the mana burn row expects.
        for (const std::string& c : Calls)
            if (c.rfind("sfx ", 0) == 0)
                codes += (codes.empty() ? "" : " ") + c.substr(c.rfind(' ') + 1);
        return codes;
    }
};

// What a refused start must leave as it was.
struct Snapshot {
    u32 e1, e2, t1, t2;
    i16 stat;
    float speed;
    i32 refs, tasks;
    // Compares member by member, the float included and exactly, which suits a start that must not
    // have written anything.
    bool operator==(const Snapshot&) const = default;
};

// The initialiser is positional and must follow the member order of Snapshot. It reads
// MajorScheduler, which therefore must not be null here. The task count is that of the whole
// scheduler, so a task added by a refused start would show.
Snapshot Take(StatusUnit* u) {
    return {u->effects1,     u->effects2,        u->effectTasks1, u->effectTasks2,
            u->statModifier, u->speedMultiplier, u->refCount,     MajorScheduler->taskCount};
}

TEST_F(StatusEffects, EachStartRefusesWhatItsRowNames) {
    struct Refusal {
        const char* what;
        u16 kind;
        std::function<void(StatusUnit*, const Effect&)> prepare;
        // Points at the column of Effect that says whether this obstacle counts for a row. Null
        // marks an obstacle that stops every effect, such as a lock already held.
        bool Effect::*refuses;
    };
    const Refusal refusals[] = {
        {"kind 1120", IMMUNE_1120, nullptr, &Effect::r1120},
        {"kind 1117", IMMUNE_1117, nullptr, &Effect::r1117},
        {"a structure", TOWER, nullptr, &Effect::structure},
        {"a flyer", AIR, nullptr, &Effect::air},
        {"protection", FOOT, [](StatusUnit* u, const Effect&) { u->effects2 |= 0x20000; },
         &Effect::protection},
        {"a running task", FOOT,
         [](StatusUnit* u, const Effect& e) { u->SetEffectLock(e.m1, e.m2); }, nullptr},
        {"the bit already set", FOOT,
         [](StatusUnit* u, const Effect& e) {
             u->SetEffect(static_cast<i32>(e.m1), static_cast<i32>(e.m2));
         },
         nullptr},
    };
    for (const Effect& e : EFFECTS) {
        // Each pair gets its own unit, so a start that succeeds cannot block the next pair. The
        // protection row is not prepared against the protection obstacle, since the bit set there,
        // 0x20000, is its own and would refuse it as already set.
        for (const Refusal& r : refusals) {
            StatusUnit* u = Unit_Of(r.kind);
            // Protection cannot be refused by itself.
            if (r.prepare && !(std::string(r.what) == "protection" && e.m2 == 0x20000))
                r.prepare(u, e);
            // Preparing the unit changes its masks and may log calls, so the log is cleared and
            // the snapshot taken only afterwards.
            Calls.clear();
            const Snapshot before = Take(u);
            // Weakness under protection reads a column holding 1, so its start must return 0;
            // strength has 0 in that column and must return 1.
            const bool refused = r.refuses ? e.*r.refuses : true;
            const i32 started = e.start(u);
            EXPECT_EQ(started, refused ? 0 : 1) << e.name << " on " << r.what;
            if (refused) {
                EXPECT_TRUE(Take(u) == before) << e.name << " on " << r.what;
                EXPECT_TRUE(Calls.empty()) << e.name << " on " << r.what;
            }
        }
    }
}

TEST_F(StatusEffects, EachEffectRunsFromItsStartToItsLastStep) {
    for (const Effect& e : EFFECTS) {
        Run_To(START);
        StatusUnit* u = Unit_Of(FOOT);
        // The baseline for the reference that the running task holds: one more after the start,
        // and back to this count after the last step.
        const i32 refs = u->refCount;
        Calls.clear();
        ASSERT_EQ(e.start(u), 1) << e.name;
        EXPECT_EQ(Shown(), e.visuals) << e.name;
        EXPECT_TRUE(Called("panel 6")) << e.name;
        EXPECT_TRUE(Has(u, e) && Locked(u, e)) << e.name;
        EXPECT_EQ(u->refCount, refs + 1) << e.name;

        // A second start while it runs neither stacks nor extends it.
        Run_Ticks(1);
        Calls.clear();
        EXPECT_EQ(e.start(u), 0) << e.name;
        EXPECT_TRUE(Calls.empty()) << e.name;

        // Stops one tick short so both sides of the end are checked. For stun 1 that is START + 1,
        // already reached, so Run_To does nothing and the next tick ends the effect.
        Run_To(START + e.endsAfter - 1);
        EXPECT_TRUE(Has(u, e) && Locked(u, e)) << e.name << " one tick before its end";
        Calls.clear();
        Run_Ticks(1);
        EXPECT_FALSE(Has(u, e) || Locked(u, e)) << e.name << " at its end";
        EXPECT_TRUE(Called("panel 6")) << e.name;
        EXPECT_EQ(u->refCount, refs) << e.name;
        // Without this, weakness would leave the clock at 582, strength would start there, and
        // Run_To(581) would return at once, long before its end.
        GameTick = START;
    }
}

// Haste takes neither the immune kinds nor protection into account, and a
// second one leaves the speed doubled once.
TEST_F(StatusEffects, HasteKeepsItsOwnRefusals) {
    for (u16 kind : {IMMUNE_1120, IMMUNE_1117, TOWER}) {
        StatusUnit* u = Unit_Of(kind);
        // Sets the bit StartProtection would set, but without its task.
        u->effects2 |= 0x20000;
        EXPECT_EQ(u->StartHaste(), 1) << kind;
        EXPECT_FLOAT_EQ(u->speedMultiplier, 2.0f) << kind;
        // The refusal has to come before the speed is multiplied, or it would read 4 afterwards.
        EXPECT_EQ(u->StartHaste(), 0) << kind << ": a second haste";
        EXPECT_FLOAT_EQ(u->speedMultiplier, 2.0f) << kind;
    }
}

TEST_F(StatusEffects, TheChangeComesAtTheStartAndGoesAtTheEnd) {
    struct Case {
        const char* what;
        i32 (*start)(StatusUnit*);
        i16 stat;  // statModifier before, during and after
        i16 statDuring, statAfter;
        float speed, speedDuring;
        u32 endsAfter;
    };
    // The indexes pick weakness, strength, giant, shrink, slow and haste by position, so a row
    // inserted earlier in EFFECTS shifts them. Shrink takes 5 off a modifier of 0 but halves the
    // others toward zero: 7 becomes 3 and returns as 6, -7 becomes -3 and returns as -6, so the
    // lost odd point is expected.
    const Case cases[] = {
        {"weakness", EFFECTS[0].start, 0, -5, 0, 1.0f, 1.0f, 482},
        {"strength", EFFECTS[1].start, 3, 8, 3, 1.0f, 1.0f, 482},
        {"giant", EFFECTS[11].start, 0, 20, 0, 1.0f, 1.0f, 872},
        {"shrink at 0", EFFECTS[12].start, 0, -5, 0, 1.0f, 1.0f, 1172},
        {"shrink at 7", EFFECTS[12].start, 7, 3, 6, 1.0f, 1.0f, 1172},
        {"shrink at -7", EFFECTS[12].start, -7, -3, -6, 1.0f, 1.0f, 1172},
        {"slow", EFFECTS[13].start, 0, 0, 0, 1.0f, 0.2f, 1172},
        {"haste", EFFECTS[16].start, 0, 0, 0, 1.0f, 2.0f, 1772},
        {"haste on a slowed unit", EFFECTS[16].start, 0, 0, 0, 0.2f, 0.4f, 1772},
    };
    for (const Case& c : cases) {
        Run_To(START);
        StatusUnit* u = Unit_Of(FOOT);
        // Both values must be in place before the start, which works on what it finds: shrink
        // gives -5 from 0 but 3 from 7.
        u->statModifier = c.stat;
        u->speedMultiplier = c.speed;
        ASSERT_EQ(c.start(u), 1) << c.what;
        EXPECT_EQ(u->statModifier, c.statDuring) << c.what;
        EXPECT_FLOAT_EQ(u->speedMultiplier, c.speedDuring) << c.what;
        Run_To(START + c.endsAfter);
        EXPECT_EQ(u->statModifier, c.statAfter) << c.what;
        // Speed returns to its value before the start and not to 1: the slowed unit goes from 0.2
        // to 0.4 and back to 0.2.
        EXPECT_FLOAT_EQ(u->speedMultiplier, c.speed) << c.what;
        GameTick = START;
    }

    StatusUnit* shielded = Unit_Of(FOOT);
    // A leftover amount, so that the zero below can only come from the start.
    shielded->shieldAbsorbed = 77;
    ASSERT_EQ(shielded->StartDamageShield(), 1);
    EXPECT_EQ(shielded->shieldAbsorbed, 0);
}

TEST_F(StatusEffects, WeaknessAndStrengthCancelInEitherOrderOfEnding) {
    for (bool weakFirst : {true, false}) {
        Run_To(START);
        StatusUnit* u = Unit_Of(FOOT);
        ASSERT_EQ(weakFirst ? u->StartWeakness() : u->StartStrength(), 1);
        Run_Ticks(100);
        ASSERT_EQ(weakFirst ? u->StartStrength() : u->StartWeakness(), 1);
        EXPECT_EQ(u->statModifier, 0);
        Run_To(START + 482);
        // The first effect to end takes back just its own 5. With weakness first the modifier goes
        // -5, 0, 5 and then 0 at +582; restoring a saved value instead would leave a wrong result
        // when the two overlap.
        EXPECT_EQ(u->statModifier, weakFirst ? 5 : -5);
        Run_To(START + 582);
        EXPECT_EQ(u->statModifier, 0) << (weakFirst ? "weakness first" : "strength first");
        EXPECT_EQ(u->effects1 | u->effects2, 0u);
        GameTick = START;
    }
}

// Cleared by other code, an effect keeps its change until its task's next
// step, whose lock refuses a new start until then.
TEST_F(StatusEffects, AnEffectClearedByOthersUndoesItsChangeAtItsNextStep) {
    struct Case {
        const char* what;
        i32 (*start)(StatusUnit*);
        void (*clear)(StatusUnit*);
        i16 statDuring;
        float speedDuring;
    };
    const Case cases[] = {
        {"dispelled weakness", EFFECTS[0].start, [](StatusUnit* u) { u->Dispel(); }, -5, 1.0f},
        {"dispelled shrink", EFFECTS[12].start, [](StatusUnit* u) { u->Dispel(); }, -5, 1.0f},
        {"weakness dispelled by a hit", EFFECTS[0].start,
         [](StatusUnit* u) { EXPECT_EQ(Hit(u, Bullet(3224, Make(hit_test::HEAVY, 1))).result, 1); },
         -5, 1.0f},
        {"haste cleared by others", EFFECTS[16].start,
         [](StatusUnit* u) { u->ClearEffect(0x100000, 0); }, 0, 2.0f},
        {"slow cleared by others", EFFECTS[13].start,
         [](StatusUnit* u) { u->ClearEffect(0, 0x20); }, 0, 0.2f},
    };
    for (const Case& c : cases) {
        Run_To(START);
        StatusUnit* u = Unit_Of(FOOT);
        const i32 refs = u->refCount;
        ASSERT_EQ(c.start(u), 1) << c.what;
        Run_Ticks(40);  // past the first step at +2, before the next at +32
        c.clear(u);
        EXPECT_EQ(u->statModifier, c.statDuring) << c.what;
        EXPECT_FLOAT_EQ(u->speedMultiplier, c.speedDuring) << c.what;
        EXPECT_EQ(c.start(u), 0) << c.what << ": its task still runs";
        // Steps fall at +2, +32 and +62. The bit went at +40, so the change must last through +61
        // and vanish on the next tick.
        Run_To(START + 61);
        EXPECT_EQ(u->statModifier, c.statDuring) << c.what;
        Run_Ticks(1);
        EXPECT_EQ(u->statModifier, 0) << c.what;
        EXPECT_FLOAT_EQ(u->speedMultiplier, 1.0f) << c.what;
        EXPECT_EQ(u->effectTasks1 | u->effectTasks2, 0u) << c.what;
        EXPECT_EQ(u->refCount, refs) << c.what;
        EXPECT_EQ(c.start(u), 1) << c.what << ": free again";
        GameTick = START;
    }
}

TEST_F(StatusEffects, ADeadUnitKeepsItsEffectAndItsTaskLetsItGo) {
    StatusUnit* u = Unit_Of(FOOT);
    const i32 refs = u->refCount;
    ASSERT_EQ(u->StartSlow(), 1);
    Run_Ticks(10);
    u->lifeState = 1;
    // The unit died at +10, so the step at +32 is the first to find it dead. It drops the lock and
    // the reference but leaves the speed and the effect bit as they were.
    Run_To(START + 32);
    EXPECT_FLOAT_EQ(u->speedMultiplier, 0.2f);
    EXPECT_EQ(u->effects2, 0x20u);
    EXPECT_EQ(u->effectTasks2, 0u);
    EXPECT_EQ(u->refCount, refs);
    EXPECT_EQ(Task_Of(u, JOB_SLOW), nullptr);
}

TEST_F(StatusEffects, DispelClearsItsSetAndLetsTheLinkSourceGo) {
    StatusUnit* u = Unit_Of(FOOT);
    StatusUnit* source = Unit_Of(FOOT);
    // Adds the reference that a link would hold, so that Dispel has one to release.
    source->AddRef(0, 0);
    u->attachedObject = source;
    const i32 sourceRefs = source->refCount;
    // With every bit set beforehand, the bits missing afterwards are exactly those Dispel clears.
    u->effects1 = 0xFFFFFFFFu;
    u->effects2 = 0xFFFFFFFFu;
    Calls.clear();
    EXPECT_EQ(u->Dispel(), 1);
    // The cleared set holds weakness 0x80000, haste 0x100000, mana burn 0x200000, stun 0x20 and
    // root 0x40, but not silence 0x10. In effects2 it holds shrink 0x10 and leaves slow 0x20
    // alone.
    EXPECT_EQ(u->effects1, ~0xF80069u);
    EXPECT_EQ(u->effects2, ~0x90u);
    EXPECT_EQ(u->attachedObject, nullptr);
    EXPECT_EQ(source->refCount, sourceRefs - 1);
    EXPECT_TRUE(Called("panel 6"));
    EXPECT_EQ(u->Dispel(), 1) << "without a source";
}

TEST_F(StatusEffects, WithoutATaskNothingStarts) {
    StatusUnit* u = Unit_Of(FOOT);
    const Snapshot before = Take(u);
    Scheduler* running = MajorScheduler;
    MajorScheduler = nullptr;
    // One unit can serve all rows because none may start; a bit or lock left by any of them would
    // show in the comparison at the end.
    for (const Effect& e : EFFECTS) EXPECT_EQ(e.start(u), 0) << e.name;
    // Must be restored before the comparison, since Take reads the task count through this
    // pointer.
    MajorScheduler = running;
    EXPECT_TRUE(Take(u) == before);
}

}  // namespace
