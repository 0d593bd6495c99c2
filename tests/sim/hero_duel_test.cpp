// Hero duels between the demo's blade heroes in the demo battle: who may
// start one, the countdown and face-off, how each ending hands heroes and
// units over, and a duel that a saved game interrupts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "ai/team/team.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/sched/job_registry.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "tools/demo/demo_defs.h"
#include "units/unit/hero_fight.h"
#include "units/unit/hero_item_inventory.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hit_hooks.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_ops_hooks.h"
#include "units/weapon/special_weapons.h"
#include "world/map/msg_table.h"

namespace {

using namespace control_battle;

// Plays hero duels inside the demo battle and judges them by text: each play lambda prints what it
// sees, and the test compares the whole output with a literal. Hooks gather the messages in
// Duel_Log, which a test clears just before the step it wants to watch. A usual run spawns two
// heroes, registers them with Start_Duel, ticks with Run_To_Fight until the fighting phase, ends
// it with Fell and then ticks a little more so that the ending is carried out. Challenger and
// challenged are not interchangeable, as the first argument becomes heroA and the two sides win
// differently.
class HeroDuel : public DemoBattleFixture {};

// The log is a function static so that the hook lambdas can reach it without capturing anything.
std::string& Duel_Log() {
    static std::string log;
    return log;
}

// Messages by number and the countdown lines, each with the tick it came.
void Record_Duel_Texts() {
    Duel_Log().clear();
    // The player told is dropped, so the log shows which text came but not to whom. Each number is
    // followed by a space, which is why the expected strings read "[28004 ]".
    Unit_Hooks.showMessageToPlayer = [](i32, i32 text) {
        Duel_Log() += std::to_string(text) + " ";
    };
    Map_Message_Hooks.showMessageText = [](const char* line, i32 colour) {
        Duel_Log() += "[" + std::string(line) + "|" + std::to_string(colour) + "@" +
                      std::to_string(GameTick) + "] ";
    };
}

i32 Duel_Tasks() {
    i32 n = 0;
    Task* t = MajorScheduler->head;
    // The taskCount bound ends the walk even where next leads round to the head again.
    for (i32 i = 0; t && i < MajorScheduler->taskCount; ++i, t = t->next)
        n += Job_Id_Of(t->job) == JOB_HERO_FIGHT;
    return n;
}

i32 In_Duel(K2Object* u) {
    // Reduced to 0 or 1 so that it can be printed as a single digit next to a team's flag.
    return u->TestEffect(0, static_cast<i32>(EFFECT2_DUEL)) != 0;
}

// The team's live blade heroes.
i32 Heroes_Of(i32 team) {
    i32 n = 0;
    for (Unit* u : Units_Of(team)) n += u->ID() == DEMO_BLADE_HERO;
    return n;
}

// The team's live blade hero that is not the one given, or null.
Unit* Other_Hero(i32 team, K2Object* not_this) {
    // Given null, it returns the first blade hero it meets, which is how the save test finds its
    // duellists again after a load.
    for (Unit* u : Units_Of(team))
        if (u->ID() == DEMO_BLADE_HERO && u != not_this) return u;
    return nullptr;
}

u32& Duel_Start() {
    static u32 tick = 0;
    return tick;
}

// Registers the duel and stamps the countdown lines from its tick.
i32 Start_Duel(K2Object* a, K2Object* b) {
    // Stamped before Register is asked, so a refused attempt moves the start tick too.
    Duel_Start() = GameTick;
    // The challenger goes first. The result is 1 when the duel starts and 0 when it is refused.
    return gHeroFightManager.Register(a->InstanceIndex(), b->InstanceIndex());
}

const DuelSlot* Slot_Of(K2Object* a) {
    // Only heroA is compared, so the challenged hero finds no slot here. An ended duel gives null
    // as well, since its slot is no longer active.
    for (const DuelSlot& s : gHeroFightManager.slots)
        if (s.active && s.heroA == a->InstanceIndex()) return &s;
    return nullptr;
}

// Ticks until the duel of hero a fights; the child ends when it never does.
void Run_To_Fight(Sim_Battle& battle, K2Object* a) {
    // The countdown takes 300 ticks, so 600 leaves ample room and still ends a duel that is stuck.
    for (i32 t = 0; t < 600; ++t) {
        const DuelSlot* s = Slot_Of(a);
        // Tested before ticking, so a duel that already fights costs no extra tick.
        if (s && s->phase == DUEL_FIGHTING) return;
        Run_For(battle, 1);
    }
    std::_Exit(9);
}

// The hero falls to a blow of the killer, which the duel notes first.
void Fell(Unit* hero, K2Object* killer) {
    // ChangeHP takes only an amount and names no killer. Reported after the death, the blow could
    // come too late to decide the winner.
    Unit_Hit_Hooks.onHeroHit(killer, hero);
    hero->ChangeHP(-100000);
}

i64 Distance(K2Object* a, K2Object* b) {
    i16 p[3];
    i16 q[3];
    a->GetPosition(p);
    b->GetPosition(q);
    // Measured on the ground only, height left out, and rounded: offsets of 300 and 400 give 500.
    return std::lround(std::hypot(p[0] - q[0], p[1] - q[1]));
}

TEST_F(HeroDuel, OnlyLiveHeroesOfTwoFreeTeamsStartADuelAndAFifthIsRefusedSilently) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Run_For(battle, 1);
        Record_Duel_Texts();
        Unit* h[9];
        // One hero for each of the nine teams, so four duels can occupy teams 0 to 7 and leave
        // team 8 free for the fifth attempt.
        for (i32 t = 0; t < 9; ++t) h[t] = Spawn(DEMO_BLADE_HERO, t);
        Unit* second = Spawn(DEMO_BLADE_HERO, 0);
        Unit* fallen = Spawn(DEMO_BLADE_HERO, 8);
        // The index is read while the hero still lives, so the "dead" case can name it after the
        // fatal blow.
        const i32 fallenIndex = fallen->InstanceIndex();
        fallen->ChangeHP(-100000);
        // Team 1 also holds h[1] by now. The "no hero" case relies on the first unit in the list
        // being of another kind.
        Unit* plain = Units_Of(1).front();
        HeroFightManager& m = gHeroFightManager;
        const auto at = [](Unit* u) { return u->InstanceIndex(); };
        const struct {
            const char* name;
            i32 a, b;
        } refused[] = {{"itself", at(h[0]), at(h[0])},      {"one team", at(h[0]), at(second)},
                       {"no hero", at(h[0]), at(plain)},    {"no unit", -1, at(h[1])},
                       {"past the table", at(h[0]), 70000}, {"dead", fallenIndex, at(h[1])}};
        // These cases go to Register directly, because -1 and 70000 are indices with no object
        // behind them to hand to Start_Duel.
        for (const auto& c : refused) {
            Duel_Log().clear();
            std::printf("%s %d [%s]\n", c.name, m.Register(c.a, c.b), Duel_Log().c_str());
        }
        std::printf("first %d\n", Start_Duel(h[0], h[1]));
        // None of these pairs contains both duellists: second has not fought, but h[0] of its team
        // has a duel, and that alone makes team 0 busy. All three attempts get text 28004.
        const struct {
            const char* name;
            Unit *a, *b;
        } busy[] = {{"own team busy", second, h[4]},
                    {"challenged team busy", h[4], h[1]},
                    {"challenged local team busy", h[5], second}};
        for (const auto& c : busy) {
            Duel_Log().clear();
            std::printf("%s %d [%s]\n", c.name, Start_Duel(c.a, c.b), Duel_Log().c_str());
        }
        // These pairs bring the count to four. That h[4] and h[5] can still duel shows that the
        // refused attempts above left no mark on their teams.
        std::printf("more %d %d %d\n", Start_Duel(h[3], h[2]), Start_Duel(h[5], h[4]),
                    Start_Duel(h[7], h[6]));
        Duel_Log().clear();
        // Team 0 is busy here too, which earned text 28004 above. The empty brackets show that the
        // full set of four is noticed before busy teams are. One task serves all four duels.
        std::printf("fifth %d [%s] count %d tasks %d duelling", Start_Duel(h[8], second),
                    Duel_Log().c_str(), m.count, Duel_Tasks());
        // Two digits per team, the manager's flag and then the hero's own effect, which must
        // agree: 11 for teams 0 to 7 and 00 for team 8.
        for (i32 t = 0; t < 9; ++t) std::printf(" %d%d", m.teamInDuel[t], In_Duel(h[t]));
        std::printf("\n");
    });
    EXPECT_EQ(out,
              "itself 0 []\n"
              "one team 0 []\n"
              "no hero 0 []\n"
              "no unit 0 []\n"
              "past the table 0 []\n"
              "dead 0 []\n"
              "first 1\n"
              "own team busy 0 [28004 ]\n"
              "challenged team busy 0 [28004 ]\n"
              "challenged local team busy 0 [28004 ]\n"
              "more 1 1 1\n"
              "fifth 0 [] count 4 tasks 1 duelling 11 11 11 11 11 11 11 11 00\n");
}

TEST_F(HeroDuel, TheCountdownShowsFourToOneThenTheChallengedHeroFacesTheChallenger) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Run_For(battle, 1);
        Record_Duel_Texts();
        Unit* a = Spawn(DEMO_BLADE_HERO, 0);
        Unit* b = Spawn(DEMO_BLADE_HERO, 1, 1000);
        // One axis is taken from each hero, so growth is checked on both X and Y.
        const float ax = a->GetScaleX(), by = b->GetScaleY();
        Duel_Log().clear();
        Start_Duel(a, b);
        Run_For(battle, 1);
        std::printf("grown %.2f %.2f\n", a->GetScaleX() / ax, b->GetScaleY() / by);
        // Replaces the recorder's hook so that lines carry ticks since the duel began, which do
        // not depend on when the battle reached this point.
        Map_Message_Hooks.showMessageText = [](const char* line, i32 colour) {
            Duel_Log() += "[" + std::string(line) + "|" + std::to_string(colour) + "@" +
                          std::to_string(GameTick - Duel_Start()) + "] ";
        };
        Run_To_Fight(battle, a);
        // The lines come 60 ticks apart, at 58, 118, 178 and 238, and the fight opens at 300. Text
        // 28010 still goes through the other hook, so it has no tick.
        std::printf("%s@%u\n", Duel_Log().c_str(), GameTick - Duel_Start());
        Run_For(battle, 3);
        i16 p[3];
        i16 q[3];
        a->GetPosition(p);
        b->GetPosition(q);
        // The challenged hero should stand 200 to the side of the challenger, with 64 of slack on
        // each axis. With a at 1000,500 that allows x from 1136 to 1264 and y from 436 to 564.
        std::printf("b beside a %d\n",
                    std::abs(q[0] - p[0] - 200) <= 64 && std::abs(q[1] - p[1]) <= 64);
    });
    EXPECT_EQ(out,
              "grown 1.30 1.30\n"
              "[*** 4 sec left........|255@58] [*** 3 sec left........|255@118] "
              "[*** 2 sec left........|255@178] [*** 1 sec left........|255@238] 28010 @300\n"
              "b beside a 1\n");
}

TEST_F(HeroDuel, WhenTheChallengerWinsNothingIsHandedOverAndItStaysWhereItStands) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Run_For(battle, 1);
        Record_Duel_Texts();
        Unit* a = Spawn(DEMO_BLADE_HERO, 0);
        Unit* b = Spawn(DEMO_BLADE_HERO, 1, 1000);
        b->ChangeHP(-b->GetHP() / 3);
        // The change is worked out to land on exactly 7: from 50 MP it is -43. With HP cut as
        // well, a copy made with full values would be caught.
        b->ChangeMP(7 - b->GetMP(), 1);
        const i32 fallenHp = b->GetHP();
        const float scale = a->GetScaleX();
        // Read before the duel starts, as the winner is to get back what it had then.
        const i32 hp = a->GetHP(), mp = a->GetMP();
        Start_Duel(a, b);
        Run_To_Fight(battle, a);
        // The winner is hurt and drained during the fight, so the expected differences of 0 prove
        // that HP and MP are put back and not merely untouched.
        a->ChangeHP(-hp / 2);
        a->ChangeMP(-40, 1);
        const std::size_t own = Units_Of(0).size(), theirs = Units_Of(1).size();
        i16 p[3];
        a->GetPosition(p);
        Duel_Log().clear();
        Fell(b, a);
        // The blow only records the result. The handover is looked at after a few ticks have let
        // the duel's task run.
        Run_For(battle, 3);
        i16 q[3];
        a->GetPosition(q);
        Unit* copy = Other_Hero(0, a);
        std::printf("[%s] copies %d/%d copy hp as it fell %d mp %d\n", Duel_Log().c_str(),
                    Heroes_Of(0), Heroes_Of(1), copy && copy->GetHP() == fallenHp,
                    copy ? copy->GetMP() : -1);
        // Team 0 gains the copy only; team 1 loses its fallen hero only.
        std::printf(
            "units %zd/%zd stayed %d hp %d mp %d scale %.3f\n",
            static_cast<std::ptrdiff_t>(Units_Of(0).size() - own),
            static_cast<std::ptrdiff_t>(Units_Of(1).size()) - static_cast<std::ptrdiff_t>(theirs),
            p[0] == q[0] && p[1] == q[1], a->GetHP() - hp, a->GetMP() - mp, a->GetScaleX() / scale);
        // duelOutcome1 is read as duels won and duelOutcome0 as duels lost, both for team 0. The
        // test after this one expects them the other way round.
        std::printf("duel %d count %d won %d lost %d tasks %d\n", In_Duel(a),
                    gHeroFightManager.count, Team_At(0)->duelOutcome1, Team_At(0)->duelOutcome0,
                    Duel_Tasks());
    });
    EXPECT_EQ(out,
              "[28007 ] copies 2/0 copy hp as it fell 1 mp 7\n"
              "units 1/-1 stayed 1 hp 0 mp 0 scale 1.000\n"
              "duel 0 count 0 won 1 lost 0 tasks 0\n");
}

TEST_F(HeroDuel, WhenTheChallengedHeroWinsTheLosersArmySurrendersAndTheWinnerGoesHome) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Run_For(battle, 1);
        Record_Duel_Texts();
        Unit* a = Spawn(DEMO_BLADE_HERO, 0);
        Unit* b = Spawn(DEMO_BLADE_HERO, 1, 1000);
        const float scale = b->GetScaleY();
        Start_Duel(a, b);
        Run_To_Fight(battle, a);
        // Counted before the blow, so the fallen hero is still among team 0's units.
        const std::size_t own = Units_Of(0).size(), theirs = Units_Of(1).size();
        Duel_Log().clear();
        Fell(a, b);
        Run_For(battle, 3);
        i16 at[3];
        b->GetPosition(at);
        // Searched from where the winner stands now, after the end has moved it. A null result
        // prints home 0 instead of being followed.
        K2Object* home = Unit_Hit_Hooks.findNearestDropOff(1, at);
        // The margins of one allow for the heroes themselves. If both teams had 10 units, the
        // fallen hero alone leaves 9 and its copy alone makes 11, so fewer than 9 and more than 11
        // mean that other units changed hands too.
        std::printf("[%s] copies %d/%d lost units %d gained %d home %d scale %.3f\n",
                    Duel_Log().c_str(), Heroes_Of(0), Heroes_Of(1), Units_Of(0).size() < own - 1,
                    Units_Of(1).size() > theirs + 1, home && Distance(b, home) < 200,
                    b->GetScaleY() / scale);
        std::printf("won %d lost %d\n", Team_At(0)->duelOutcome1, Team_At(0)->duelOutcome0);
    });
    EXPECT_EQ(out,
              "[28008 ] copies 0/2 lost units 1 gained 1 home 1 scale 1.000\n"
              "won 0 lost 1\n");
}

TEST_F(HeroDuel, AThirdPartysBlowLeavesTheDuelWithoutWinnerUnlessADuellistHitsLater) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Run_For(battle, 1);
        Record_Duel_Texts();
        Unit* a = Spawn(DEMO_BLADE_HERO, 0);
        Unit* b = Spawn(DEMO_BLADE_HERO, 1, 1000);
        Unit* c = Spawn(DEMO_BLADE_HERO, 3);
        Unit* d = Spawn(DEMO_BLADE_HERO, 4, 1000);
        const float scale = b->GetScaleX();
        Start_Duel(a, b);
        // Registered in the same tick as the first duel, so waiting for a's fight below serves for
        // both countdowns.
        Start_Duel(c, d);
        Run_To_Fight(battle, a);
        b->ChangeHP(-10);
        // Taken after the wound. The expected 0 shows that a duel without a winner does not heal
        // the survivor, which also keeps its scale of 1.30.
        const i32 hp = b->GetHP();
        // A duellist of the other duel is the third party of each.
        Unit_Hit_Hooks.onHeroHit(c, a);
        Unit_Hit_Hooks.onHeroHit(a, d);
        // The later blow by d's own opponent replaces the outsider's, so c wins and team 3 ends
        // with two heroes.
        Unit_Hit_Hooks.onHeroHit(c, d);
        Duel_Log().clear();
        // Killed without Fell, which would report one more blow and overwrite the hitters noted
        // above.
        a->ChangeHP(-100000);
        d->ChangeHP(-100000);
        Run_For(battle, 3);
        std::printf("[%s] heroes %d %d %d %d b scale %.2f hp %d duel %d count %d\n",
                    Duel_Log().c_str(), Heroes_Of(0), Heroes_Of(1), Heroes_Of(3), Heroes_Of(4),
                    b->GetScaleX() / scale, b->GetHP() - hp, In_Duel(b), gHeroFightManager.count);
    });
    EXPECT_EQ(out, "[28006 ] heroes 0 1 2 0 b scale 1.30 hp 0 duel 0 count 0\n");
}

// The duel notes a blow by a unit that is gone long before the duel ends:
// the digest of every tick after and the duel's end read nothing of it.
TEST_F(HeroDuel, AHitterThatDiedAndWasDeletedStillLeavesTheDuelWithoutWinner) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Run_For(battle, 1);
        Record_Duel_Texts();
        Unit* a = Spawn(DEMO_BLADE_HERO, 0);
        Unit* b = Spawn(DEMO_BLADE_HERO, 1, 1000);
        Unit* hitter = Spawn(DEMO_GOLEM, 3);
        Start_Duel(a, b);
        Run_To_Fight(battle, a);
        Unit_Hit_Hooks.onHeroHit(hitter, a);
        // Kept as an index because the pointer must not be followed once the unit is deleted.
        const i32 gone = hitter->InstanceIndex();
        hitter->ChangeHP(-100000);
        // Past the deletion delay: the hitter's slot is empty again.
        for (i32 t = 0; t < 200 && Index2Ptr(gone); ++t) {
            Run_For(battle, 1);
            // Hashed on every tick, since the digest takes in the duel's last hitter both while
            // the golem lies dead and after its slot is emptied.
            Hash_Game_State();
        }
        // Asked again because the loop also stops after 200 ticks, and then the rest would prove
        // nothing about a deleted hitter.
        const bool deleted = Index2Ptr(gone) == nullptr;
        Duel_Log().clear();
        a->ChangeHP(-100000);
        Run_For(battle, 3);
        Hash_Game_State();
        std::printf("deleted %d [%s] count %d\n", deleted, Duel_Log().c_str(),
                    gHeroFightManager.count);
    });
    EXPECT_EQ(out, "deleted 1 [28006 ] count 0\n");
}

TEST_F(HeroDuel, ASaveTakenMidDuelLoadsWithoutTheDuelAndTheNextDuelRunsAtItsPace) {
    const std::string save = dir.file("duel.sav");
    const std::string out = In_Battle([&](Sim_Battle& battle) {
        Run_For(battle, 1);
        Record_Duel_Texts();
        Start_Duel(Spawn(DEMO_BLADE_HERO, 0), Spawn(DEMO_BLADE_HERO, 1, 1000));
        // At 100 ticks the duel is well inside its 300 tick countdown, so the save interrupts it
        // before any fighting.
        Run_For(battle, 100);
        // A request left over from before the load, which must come back as -1 rather than 7.
        Duel_Request_Hero = 7;
        std::printf("before count %d tasks %d\n", gHeroFightManager.count, Duel_Tasks());
        if (!battle.Save(save)) std::_Exit(8);
        if (battle.Load(save) != 1) std::_Exit(11);
        // The load rebuilds the battle's objects, so the duellists are looked up afresh instead of
        // through pointers from before it.
        Unit* a = Other_Hero(0, nullptr);
        Unit* b = Other_Hero(1, nullptr);
        if (!a || !b) std::_Exit(10);
        std::printf("loaded count %d request %d duel %d%d\n", gHeroFightManager.count,
                    Duel_Request_Hero, In_Duel(a), In_Duel(b));
        // The saved ring's duel task is still there when the next duel
        // starts; it must not step that duel a second time.
        Duel_Log().clear();
        std::printf("again %d tasks %d", Start_Duel(a, b), Duel_Tasks());
        // A few ticks are enough for the surplus task to drop out, leaving the one that drives the
        // new duel.
        Run_For(battle, 3);
        std::printf(" then %d\n", Duel_Tasks());
        // Only the tick is kept, as the pace is what matters. Two tasks stepping the duel would
        // bring the lines at about half of 58, 118, 178 and 238.
        Map_Message_Hooks.showMessageText = [](const char*, i32) {
            Duel_Log() += std::to_string(GameTick - Duel_Start()) + " ";
        };
        Run_To_Fight(battle, a);
        Fell(b, a);
        // Run well past the end to show that the last task leaves the ring once no duel needs it.
        Run_For(battle, 200);
        std::printf("[%s] tasks %d count %d\n", Duel_Log().c_str(), Duel_Tasks(),
                    gHeroFightManager.count);
    });
    EXPECT_EQ(out,
              "before count 1 tasks 1\n"
              "loaded count 0 request -1 duel 00\n"
              "again 1 tasks 2 then 1\n"
              "[58 118 178 238 28010 28007 ] tasks 0 count 0\n");
}

// A duellist taken over by another team during the duel: when the duel
// ends, no team stays marked as duelling, and its first team may duel again.
TEST_F(HeroDuel, AHeroThatChangedSidesMidDuelLeavesNoTeamMarkedAfterIt) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Run_For(battle, 1);
        Record_Duel_Texts();
        Unit* a = Spawn(DEMO_BLADE_HERO, 0);
        Unit* b = Spawn(DEMO_BLADE_HERO, 1, 1000);
        Start_Duel(a, b);
        Run_For(battle, 4);
        // Team 1 was marked when the duel began, but b now answers to team 5. Clearing the mark by
        // the hero's present team would leave team 1 marked for good.
        b->ChangeTeam(5);
        Fell(a, b);
        Run_For(battle, 3);
        std::printf("marked");
        for (i32 t = 0; t < 9; ++t) std::printf(" %d", gHeroFightManager.teamInDuel[t]);
        Unit* c = Spawn(DEMO_BLADE_HERO, 2);
        // The new opponent is on team 1 on purpose: a mark left there would refuse this duel with
        // text 28004.
        Unit* d = Spawn(DEMO_BLADE_HERO, 1, 1000);
        Duel_Log().clear();
        std::printf(" again %d [%s]\n", Start_Duel(c, d), Duel_Log().c_str());
    });
    EXPECT_EQ(out, "marked 0 0 0 0 0 0 0 0 0 again 1 []\n");
}

// The special weapons' names and icons on the demo's blade hero, whose
// blade is the third special weapon.
TEST_F(HeroDuel, SpecialWeaponNamesAndIconsComeFromTheTextsAndTheCharge) {
    const std::string out = In_Battle([](Sim_Battle&) {
        // Only two texts exist here and every other id gives null. Weapon 2009 then has an empty
        // name, whereas 2031 and 0 are expected as "Unknown Weapon".
        Unit_Ops_Hooks.getErrorMsg = [](i32 id) -> const char* {
            return id == 28230 ? "Storm blade" : id == 28235 ? "No hero" : nullptr;
        };
        std::printf("[%s] [%s] [%s] [%s]\n", GetSpecialWeaponName(DEMO_HERO_BLADE),
                    Hero_Item_Hooks.specialWeaponName(2009), GetSpecialWeaponName(2031),
                    GetSpecialWeaponName(0));
        // Kind 5 is the hero only hero wars place, in a fighter's looks;
        // kinds 13 and -1 name no hero.
        std::printf("[%s] [%s] [%s] [%s] [%s]\n", Hero_Item_Hooks.heroNameByKind(0),
                    GetHeroNameByKind(10), GetHeroNameByKind(5), GetHeroNameByKind(13),
                    GetHeroNameByKind(-1));
        Unit* hero = Spawn(DEMO_BLADE_HERO, 0);
        K2Object* blade = hero->GetCurrentWeapon();
        if (!blade) std::_Exit(6);
        // The icon in the weapon's own definition is the yardstick for every case in which the
        // charge must not show.
        const i32 own = Find_Definition(DEMO_HERO_BLADE)->GetParamBI();
        std::printf("uncharged %d ", GetHeroItemIcon(DEMO_HERO_BLADE, blade) == own);
        // The blade stays charged for the three checks that follow. Only the hero blade asked
        // about together with this object changes its icon, to 1116. Without an object, or for
        // weapon 2001, the definition's icon is kept.
        blade->SetChargeFlags(0x2001);
        std::printf("charged %d no object %d other weapon %d\n",
                    GetHeroItemIcon(DEMO_HERO_BLADE, blade),
                    GetHeroItemIcon(DEMO_HERO_BLADE, nullptr) == own,
                    GetHeroItemIcon(2001, blade) == Find_Definition(2001)->GetParamBI());
    });
    EXPECT_EQ(out,
              "[Storm blade] [] [Unknown Weapon] [Unknown Weapon]\n"
              "[No hero] [HM1] [FT2] [] []\n"
              "uncharged 1 charged 1116 no object 1 other weapon 1\n");
}

}  // namespace
