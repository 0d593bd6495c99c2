// The runner's digest holds every field a unit's save writes, less what only
// drawing or the local player's interface reads: on a real unit of the demo
// battle, each saved field changed in turn changes the digest, and each
// drawn-only one changes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_fight.h"
#include "units/unit/unit.h"
#include "units/weapon/weapon.h"

namespace {

// The battle is ticked until GameTick reaches this number, and a unit is picked only then.
constexpr u32 FIGHT_TICKS = 300;

// Adds one and casts back to the field's own type, so a narrow integer wraps and still differs: a
// u8 of 255 becomes 256 and is cast to 0. The old value is not restored, so changes pile up on the
// unit.
template <class T>
void Flip(T& v) {
    v = static_cast<T>(v + 1);
}

using Field_Change = std::function<void(Unit*)>;
// The name is what Misses prints when the digest does not behave as expected; the change edits the
// given unit in place.
struct Field {
    const char* name;
    Field_Change change;
};

// The unit's record as its save names it.
struct UnitFields : Unit {
// The member is named through UnitFields because a derived class may reach protected members only
// that way. The resulting pointer belongs to the class that declares the member, so it works on a
// plain Unit and no unit has to be cast to UnitFields. The field's own spelling becomes its name
// in the list.
#define FIELD(f)                                         \
    {                                                    \
#f, [](Unit * u) { Flip(u->*(&UnitFields::f)); } \
    }
// An array is sampled by its first element, so assignments is listed as assignments[0].
#define FIRST(f)                                                    \
    {                                                               \
#f "[0]", [](Unit * u) { Flip((u->*(&UnitFields::f))[0]); } \
    }
// Steps one member inside a structure: currentOrder with code is listed as currentOrder.code.
#define MEMBER(f, m)                                                \
    {                                                               \
#f "." #m, [](Unit * u) { Flip((u->*(&UnitFields::f)).m); } \
    }
    // The changes are applied in this order to one unit, each on top of those before it. The mover
    // and the weapon are changed through their own methods while the unit's own fields below are
    // still unstepped.
    static std::vector<Field> Saved() {
        return {
            // The owned objects' blocks: the mover's and the weapon set's.
            {"mover", [](Unit* u) { (u->*(&UnitFields::mover))->SetState(4); }},
            {"attacker",
             [](Unit* u) {
                 // The current weapon is used without a null check, which holds because Fighter
                 // returns only a unit that has one.
                 WeaponSet* w = u->*(&UnitFields::attacker);
                 auto* weapon = static_cast<Weapon*>(w->GetCurrentWeapon());
                 weapon->SetUsesLeft(weapon->GetUsesLeft() - 1);
             }},
            FIELD(x),
            FIELD(y),
            FIELD(z),
            FIELD(state),
            FIELD(heading),
            FIELD(inMap),
            FIELD(refCount),
            FIELD(extraWord),
            FIELD(lifeState),
            FIELD(hp),
            FIELD(mp),
            MEMBER(currentOrder, code),
            MEMBER(currentOrder, param2),
            MEMBER(currentOrder, z),
            FIELD(orderPhase),
            FIELD(newOrder),
            FIELD(holdCount),
            FIELD(statModifier),
            FIELD(speedMultiplier),
            FIELD(statBonus),
            FIELD(speedFactor),
            FIELD(maxHPFactor),
            FIELD(weaponFactor),
            FIELD(flagA),
            FIELD(flagB),
            FIELD(pendingEffects),
            FIELD(effects1),
            FIELD(effects2),
            FIELD(effectTasks1),
            FIELD(effectTasks2),
            FIELD(constructionCounter),
            FIELD(buildProgress),
            FIELD(built),
            FIELD(approachCounter),
            FIELD(chargeProgress),
            FIELD(actionProgress),
            FIELD(shieldAbsorbed),
            FIELD(watchFlag),
            FIELD(watchRegion),
            FIELD(controlTeam),
            FIELD(convertTeam),
            FIELD(teamFlag),
            FIELD(carrierFlag),
            FIELD(ridingFlag),
            FIELD(carrierIndex),
            FIELD(linkedUnit),
            FIELD(queuedCount),
            MEMBER(motionState, queueCount),
            MEMBER(motionState, motionFlag),
            MEMBER(motionState, currentMinor),
            MEMBER(motionState, motionSet),
            {"motionState.queue[0].step",
             [](Unit* u) { Flip((u->*(&UnitFields::motionState)).queue[0].step); }},
            FIELD(team),
            FIELD(team2),
            FIELD(kindCopy),
            FIELD(assignmentCount),
            FIRST(assignments),
            FIELD(builder),
            FIELD(rallyX),
            FIELD(rallyY),
            FIELD(rallyZ),
            FIELD(noBlock),
            {"heroItems[0].count", [](Unit* u) { Flip((u->*(&UnitFields::heroItems))[0].count); }},
            {"heroItems[1].index", [](Unit* u) { Flip((u->*(&UnitFields::heroItems))[1].index); }},
            FIELD(heroCounter),
            FIELD(heroMode),
            FIELD(heroStance),
            FIELD(maxLevel),
            FIELD(formationCounter),
            FIELD(hitFlag),
            FIELD(damageStage),
            FIELD(cloakLevel),
            FIELD(cloakSelf),
            FIELD(propertyFlags),
            FIELD(detector),
            FIELD(kills),
            FIELD(experience),
            FIELD(level),
            FIELD(orderOption),
            FIELD(upgradeBits),
            FIELD(timedProgress),
            FIELD(progressRate),
            FIELD(partValue),
            FIELD(animationHold),
            FIELD(changeFlag),
            FIELD(loaded),
            FIELD(damageSource),
            FIELD(dormant),
            FIELD(movementLink),
            FIELD(movementFlag),
            MEMBER(target1, inUse),
            MEMBER(target1, x),
            MEMBER(target2, y),
            MEMBER(target2, z),
        };
    }
    // These entries must leave the digest as it was. A field moved from here to Saved, or back,
    // turns the expectation for it round.
    static std::vector<Field> Drawn() {
        return {
            FIELD(pitch),
            FIELD(scaleX),
            FIELD(frame),
            FIELD(drawModeA),
            FIELD(highlight),
            FIELD(panelCounter),
            FIELD(markerShown),
            // Whether the unit marks this machine's fog: the local team's view.
            FIELD(sharesSight),
            // Whether the local player may command it: a possession sets it
            // by the machine's own player.
            FIELD(commandReady),
            FIELD(pulseValue),
            FIELD(pulseCounter),
            {"a stale order slot",
             [](Unit* u) {
                 // Orders waiting in the queue fill the slots below queuedCount, so the slot at
                 // that index is the first one out of use: with 3 queued, slot 3 is stepped. A
                 // full queue has no such slot and nothing is changed. The count is still the real
                 // one here, as the drawn fields are tried before Saved steps it.
                 const u8 queued = u->*(&UnitFields::queuedCount);
                 if (queued < MAX_UNIT_ORDERS) Flip((u->*(&UnitFields::queue))[queued].code);
             }},
        };
    }
#undef FIELD
#undef FIRST
#undef MEMBER
};

// A fighter of the demo fight with a mover and a weapon set, once the fight
// has begun.
Unit* Fighter() {
    // Takes the first match in index order. Having an attacker is tested before the cast, and the
    // weapon set is then asked for a current weapon, since Saved needs both.
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = Index2Ptr(i);
        if (!o || !o->IsUnit() || o->IsStructure() || !o->GetAttacker()) continue;
        if (static_cast<WeaponSet*>(o->GetAttacker())->GetCurrentWeapon())
            return static_cast<Unit*>(o);
    }
    return nullptr;
}

// Each field the digest does not follow as it should, one line each.
std::string Misses(const std::string& data) {
    // The battle runs in a child process, so its global state and the altered unit end with that
    // process; what the child prints comes back as the result.
    ChildResult r = Run_In_Child([&] {
        Sim_Battle battle;
        Begin_Demo_Battle(battle, data);
        const std::vector<Cmd> fight = Demo_Fight_Orders();
        // Kept outside the loop so that the place reached in the order list carries over from tick
        // to tick.
        std::size_t next = 0;
        while (GameTick < FIGHT_TICKS) battle.Tick(fight, &next);
        Unit* u = Fighter();
        // Status 3 fails the check on the child below, so a fight without a suitable unit cannot
        // pass as an empty list of misses.
        if (!u) std::exit(3);
        u64 last = Hash_Game_State();
        // All drawn fields are compared with the one digest taken before them. A field that does
        // alter it can therefore cause those after it to be printed too; the first name is the one
        // to look at.
        for (const Field& f : UnitFields::Drawn()) {
            f.change(u);
            if (Hash_Game_State() != last) std::printf("drawn %s\n", f.name);
        }
        // Here the digest moves on with each field, so each is compared with the state just before
        // its own change and an earlier change cannot hide a later miss.
        for (const Field& f : UnitFields::Saved()) {
            f.change(u);
            const u64 now = Hash_Game_State();
            if (now == last) std::printf("saved %s\n", f.name);
            last = now;
        }
        // _Exit ends the process without flushing the standard streams or running destructors, so
        // the printed names would be lost without this flush.
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    return r.out;
}

TEST(UnitDigest, EachSavedFieldChangesTheDigestAndNoDrawnOneDoes) {
    TempDir dir;
    // The child reads its data from this copy, so the temporary directory has to last until Misses
    // returns.
    Copy_Demo_Installation(dir.file("demo"));
    EXPECT_EQ(Misses(dir.file("demo")), "");
}

}  // namespace
