// The control-taking and transforming effects on units of the demo battle:
// who a possession refuses and how the possessor's death ends it, a doom
// with and without its source, a conversion's progress and its one
// payment, a transformation's rise and landing, and a charm that ends while
// its unit attacks an ally.
#include "units/status/control_effects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/team/team.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_defs.h"
#include "units/orders/order_codes.h"

namespace {

using namespace control_battle;

// TestEffect takes two i32 masks, and these effects are passed in its second one, with the first
// left 0; hence the casts.
constexpr i32 POSSESSED = static_cast<i32>(EFFECT_POSSESSED);
constexpr i32 POSSESSING = static_cast<i32>(EFFECT_POSSESSING);
constexpr i32 DOOMED = static_cast<i32>(EFFECT_DOOMED);

// Each test runs its battle through In_Battle and compares the text it printed as a whole, so one
// differing figure fails the test and shows the others beside it.
class ControlEffects : public DemoBattleFixture {};

// The structure with the lowest instance index, whatever its team or life state. It stands for any
// structure an effect has to refuse; without one the process ends with status 6.
Unit* A_Structure() {
    for (i32 i = 0; i < MAX_INSTANCES; ++i)
        if (auto* u = dynamic_cast<Unit*>(InstTbl[i]); u && u->IsStructure()) return u;
    std::_Exit(6);
}

// Three refusals come first, then a possession that holds, then the possessor's death. The
// possessor takes no commands while it possesses, and the freed unit takes them again and has no
// link (-1).
TEST_F(ControlEffects, PossessionRefusesItselfNoneAndStructuresAndEndsWithItsPossessor) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* target = Spawn(DEMO_HERO, 1);
        Unit* possessor = Spawn(DEMO_HERO, 0);
        std::printf("refused %d %d %d\n", target->StartPossession(target),
                    target->StartPossession(nullptr), A_Structure()->StartPossession(possessor));
        std::printf("started %d %d %d %d\n", target->StartPossession(possessor),
                    target->TestEffect(0, POSSESSED) != 0,
                    possessor->TestEffect(0, POSSESSING) != 0, possessor->IsSelected());
        // A unit already possessed refuses a second possession, even by the same possessor.
        std::printf("again %d\n", target->StartPossession(possessor));
        Run_For(battle, 40);
        possessor->Destroy();
        // Holds the number of ticks from the possessor's death to the release, counted from 1, so
        // that 0 can mean the effect never ended within the 40 ticks watched.
        u32 freed = 0;
        for (u32 t = 0; t < 40 && !freed; ++t) {
            Run_For(battle, 1);
            if (!target->TestEffect(0, POSSESSED)) freed = t + 1;
        }
        // The release is noticed at a step of the effect and not at the death itself, so any delay
        // from 1 to 30 ticks passes: 12 prints 1, while 35 or no release at all prints 0.
        std::printf("freed within a step %d selected %d link %d\n",
                    freed > 0 && freed <= 30 ? 1 : 0, target->IsSelected(), target->GetLinkIndex());
    });
    EXPECT_EQ(out,
              "refused 0 0 0\nstarted 1 1 1 0\nagain 0\nfreed within a step 1 selected 1 link "
              "-1\n");
}

// Both dooms start on the same tick, so the spared unit's life state is read again at the moment
// its own doom would have struck.
TEST_F(ControlEffects, ADoomWhoseSourceDiedSparesTheUnitOneWithoutSourceDestroysIt) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* spared = Spawn(DEMO_HERO, 1);
        Unit* doomed = Spawn(DEMO_HERO, 1);
        Unit* source = Spawn(DEMO_HERO, 0);
        const u32 start = GameTick;
        std::printf("%d %d %d\n", spared->StartDoom(source), doomed->StartDoom(nullptr),
                    A_Structure()->StartDoom(nullptr));
        // Steps fall 2, 32, 62, 92 and 122 ticks after the start. The source dies after 100, so
        // the 30 ticks that follow take in the step at 122, which finds it dead and lifts the
        // doom.
        Run_For(battle, 100);
        source->Destroy();
        Run_For(battle, 30);
        std::printf("spared %d %d\n", spared->TestEffect(0, DOOMED) != 0, spared->GetLifeState());
        // Count 30: the last step comes 2 + 29 x 30 ticks after the start.
        while (GameTick < start + 871) Run_For(battle, 1);
        std::printf("before %d\n", doomed->GetLifeState());
        // This tick is the 872nd, 2 + 29 x 30, and it alone separates the living unit from the
        // destroyed one.
        Run_For(battle, 1);
        std::printf("after %d %d\n", doomed->GetLifeState(), spared->GetLifeState());
    });
    EXPECT_EQ(out, "1 1 0\nspared 0 0\nbefore 0\nafter 1 0\n");
}

// Progress grows by a hundredth every 16 ticks, beginning at tick 2. The hundredth step therefore
// comes at 2 + 99 x 16 = 1586, and the payment with it.
TEST_F(ControlEffects, AConversionShowsHundredthsAndPaysOnceAfter1586Ticks) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* convert = Spawn(DEMO_HERO, 0);
        Unit* payer = Units_Of(1).front();
        TeamRecord* mine = Team_At(convert->GetTeam());
        TeamRecord* theirs = Team_At(payer->GetTeam());
        // The paying team must be able to afford the 1000 ki and 1000 ore. The gift comes before
        // the purses are read, so it does not show in the differences printed below.
        theirs->AddResources(5000, 5000, 5000);
        const i32 mineKi = mine->GetKi(), theirKi = theirs->GetKi(), theirOre = theirs->GetOre();
        const u32 start = GameTick;
        // An instance index past the end of the table is refused and leaves the unit free for the
        // real start that follows.
        std::printf("refused %d\n", convert->StartConvert(MAX_INSTANCES + 5));
        std::printf("started %d %d again %d\n", convert->StartConvert(payer->InstanceIndex()),
                    convert->IsSelected(), convert->StartConvert(payer->InstanceIndex()));
        ProgressInfo p{};
        Run_For(battle, 2);
        convert->GetProgressInfo(&p);
        std::printf("first %.2f\n", p.ratio);
        // Together with the first 2 ticks this makes 18, the tick of the second step, so the ratio
        // goes from 0.01 to 0.02.
        Run_For(battle, 16);
        convert->GetProgressInfo(&p);
        std::printf("second %.2f\n", p.ratio);
        while (GameTick < start + 1585) Run_For(battle, 1);
        std::printf("unpaid %d %d\n", mine->GetKi() - mineKi, theirs->GetKi() - theirKi);
        Run_For(battle, 1);
        std::printf("paid %d %d %d selected %d\n", mine->GetKi() - mineKi,
                    theirs->GetKi() - theirKi, theirs->GetOre() - theirOre, convert->IsSelected());
        // Long enough for six more steps of 16 ticks, so a task that ran on and paid again would
        // show here.
        Run_For(battle, 100);
        std::printf("once %d\n", theirs->GetKi() - theirKi);
    });
    EXPECT_EQ(out,
              "refused 0\nstarted 1 0 again 0\nfirst 0.01\nsecond 0.02\nunpaid 0 0\n"
              "paid 1000 -1000 -1000 selected 1\nonce -1000\n");
}

// The unit becomes another kind at once and keeps its former one, 1003, as its kind copy, from
// which the return at tick 902 = 2 + 30 x 30 can be checked.
TEST_F(ControlEffects, ATransformedGroundUnitRises120AndLandsAtTheGroundHeight902TicksOn) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* u = Spawn(DEMO_HERO, 1);
        i16 at[3];
        u->GetPosition(at);
        // The height before the change; the rise is measured from it because the ground under the
        // spot need not be at 0.
        const i32 z0 = at[2];
        const u32 start = GameTick;
        std::printf("%d %d\n", A_Structure()->StartTransformation(), u->StartTransformation());
        u->GetPosition(at);
        std::printf("kind %d rise %d copy %d\n", u->ID(), at[2] - z0, u->GetKindCopy());
        while (GameTick < start + 901) Run_For(battle, 1);
        std::printf("still %d\n", u->ID());
        Run_For(battle, 1);
        // Read afresh, since the ground height has to be taken where the unit landed, which may
        // not be where it rose.
        u->GetPosition(at);
        std::printf("back %d on ground %d in map %d\n", u->ID(),
                    at[2] == CurrentMap->GetGroundHeight(at[0], at[1]) ? 1 : 0, u->IsInserted());
    });
    EXPECT_EQ(out,
              "0 1\nkind 1131 rise 120 copy 1003\nstill 1131\nback 1003 on ground 1 in map 1\n");
}

// With no free spot when its time is up (here: no map to search, for its
// last step alone), the unit waits off the map as its former kind and
// lands at the next step that finds one.
TEST_F(ControlEffects, ATransformationWithoutAFreeSpotLandsAtALaterStep) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* u = Spawn(DEMO_HERO, 1);
        const u32 start = GameTick;
        if (!u->StartTransformation()) std::_Exit(5);
        while (GameTick < start + 901) Run_For(battle, 1);
        // The task is fetched one tick before its last step is due, so that step can be run by
        // hand under conditions the battle itself would not give.
        Task* t = Task_Of_Job(u, JOB_TRANSFORMATION);
        if (!t) std::_Exit(6);
        u->RemoveIfInserted();
        Map* map = CurrentMap;
        // The map is missing for this one call only. It has to be back before the battle ticks
        // again, and the ground height below is read through it too.
        CurrentMap = nullptr;
        const i32 kept = t->job(t);
        CurrentMap = map;
        // The unit already has its former kind, yet the effect is still locked on it and the job
        // asks to be kept, which is what lets a later step land it.
        std::printf("waiting %d %d kind %d in map %d\n", kept,
                    u->TestEffectLock(EFFECT_TRANSFORMED, 0), u->ID(), u->IsInserted());
        // The step run by hand at tick 901 takes the place of the one due at 902, so the next
        // falls at 932: these 30 ticks end at 931 with the unit still off the map, and one more
        // lands it.
        Run_For(battle, 30);
        std::printf("still off %d\n", u->IsInserted() ? 0 : 1);
        Run_For(battle, 1);
        i16 at[3];
        u->GetPosition(at);
        std::printf("landed %d on ground %d done %d\n", u->IsInserted(),
                    at[2] == CurrentMap->GetGroundHeight(at[0], at[1]) ? 1 : 0,
                    u->TestEffectLock(EFFECT_TRANSFORMED, 0) ? 0 : 1);
    });
    EXPECT_EQ(out, "waiting 1 1 kind 1003 in map 0\nstill off 1\nlanded 1 on ground 1 done 1\n");
}

// The charm ends at tick 422. The attack is ordered at 400, while the charm still holds, and
// looked at again at 425, just after it has ended.
TEST_F(ControlEffects, ACharmEndingWhileItsUnitAttacksAnAllyStopsTheAttack) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* charmed = Spawn(DEMO_HERO, 1);
        // The search for a spot starts at y 300 rather than 200, which keeps the ally off the row
        // where the charmed unit's search began.
        Unit* ally = Spawn(DEMO_HERO, 1, 300);
        const u32 start = GameTick;
        std::printf("%d %d\n", charmed->StartCharm(0), charmed->GetOriginalTeam());
        // Count 15: the charm ends 2 + 14 x 30 ticks after its start.
        while (GameTick < start + 400) Run_For(battle, 1);
        Cmd attack{};
        attack.code = ORDER_ATTACK;
        // The order is given in the name of team 0, which holds the unit while it is charmed; its
        // target belongs to the unit's own team 1.
        attack.team = 0;
        attack.unit = charmed->InstanceIndex();
        attack.param1 = ally->InstanceIndex();
        charmed->SetCmd(&attack);
        // Shows that the attack was really under way, without which the later check would pass for
        // a unit that never attacked.
        Run_For(battle, 2);
        Cmd now{};
        charmed->GetOrder(&now);
        std::printf("attacking %d\n", now.code == ORDER_ATTACK ? 1 : 0);
        while (GameTick < start + 425) Run_For(battle, 1);
        charmed->GetOrder(&now);
        std::printf("stopped %d team %d\n", now.code == ORDER_ATTACK ? 0 : 1,
                    charmed->GetOriginalTeam());
    });
    EXPECT_EQ(out, "1 0\nattacking 1\nstopped 1 team 1\n");
}

// The nearest-enemy search of a unit finds units of teams not allied with
// its own around a point, and nothing where only its own team stands.
TEST_F(ControlEffects, FindEnemyNearSeesOnlyTeamsNotAllied) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Unit* mine = Spawn(DEMO_HERO, 0);
        // Placed from y 700 on, far from the first unit: the search goes by the point it is given,
        // not by where the searching unit stands.
        Unit* theirs = Spawn(DEMO_HERO, 1, 700);
        i16 at[3];
        theirs->GetPosition(at);
        K2Object* found = mine->FindEnemyNear(Pack_XY(at[0], at[1]), at[2], 40);
        // The same point searched for the other side, where the unit itself stands: neither it nor
        // its team may be returned, so the result is null.
        K2Object* fromTheirs = theirs->FindEnemyNear(Pack_XY(at[0], at[1]), at[2], 1);
        std::printf("%d %d %d\n", found != nullptr, found && found->GetTeam() != 0,
                    fromTheirs == nullptr);
    });
    EXPECT_EQ(out, "1 1 1\n");
}

}  // namespace
