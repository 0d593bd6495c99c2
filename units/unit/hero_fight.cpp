/*
 * Runs duels between two heroes of different teams, from the check of a request to the prizes at
 * the end. Register fills a slot in gHeroFightManager and, for the first duel, adds the one task
 * that serves them all; Job then steps each active slot every DUEL_STEP_TICKS ticks. Step moves a
 * slot from countdown through face-off to fighting and hands it to Conclude once a hero is dead.
 * Conclude uses lastHitter, kept by OnHeroHit, to decide whether the result counts, and ends in
 * Free, which gives back what Register took.
 */
#include "units/unit/hero_fight.h"

#include <cstdio>

#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "core/save/state_hash.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/fatal_error.h"
#include "core/tables/sfx_tables.h"
#include "engine/base/game_services.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_factory.h"
#include "units/unit/unit_hit_hooks.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/map/map.h"
#include "world/map/msg_table.h"
#include "world/place/placement.h"
#include "world/world_hooks.h"

// Each pointer is tested before its call, so a duel runs to its end with none of them set.
HeroFightHooks Hero_Fight_Hooks;
HeroFightManager gHeroFightManager;
i32 Duel_Request_Hero = -1;

namespace {

// Second arguments of the AddRef and Release calls, one value for each call place: the first two
// in Register, the last two in Free.
constexpr u32 REF_A_TAKEN = 99990080;
constexpr u32 REF_B_TAKEN = 99990081;
constexpr u32 REF_A_RELEASED = 99990082;
constexpr u32 REF_B_RELEASED = 99990083;
constexpr i32 NO_EMPTY_SLOT = 79812731;
constexpr i32 NOBODY_FELL = 209340;

constexpr i32 EFFECT_DUEL_GROW = 56;
constexpr i32 EFFECT_DUEL_BEGINS = 92;
constexpr float DUEL_GROWTH = 1.3f;
// The inverse of DUEL_GROWTH, 1 / 1.3 = 0.76923, so that growing and shrinking multiply to about
// 1; change the two together.
constexpr float DUEL_SHRINK = 0.7692307692307692f;
// Ticks of countdown per second shown, and where the face-off starts.
constexpr i32 DUEL_SECOND = 30;
constexpr i32 COUNTDOWN_COLOUR = 255;
// Hero B is set down this far to the right of hero A.
constexpr i32 FACE_OFF_DISTANCE = 200;

K2Object* Hero(u16 index) {
    return Index2Ptr(index);
}

bool Dead(K2Object* hero) {
    return hero->GetLifeState() == LIFE_DEAD;
}

bool Local(K2Object* hero) {
    return hero->GetTeam() == Local_Team();
}

// Also the bound for indexing teamInDuel, whose nine entries take teams 0 to 8.
bool Valid_Team(i32 team) {
    return team >= 0 && team < DUEL_TEAMS;
}

void Duel_Message(i32 text) {
    if (Unit_Hooks.showMessageToPlayer) Unit_Hooks.showMessageToPlayer(Local_Team(), text);
}

void Duel_Effect_On(K2Object* hero, i32 code) {
    if (Unit_Place_Hooks.createSFX) Unit_Place_Hooks.createSFX(GetSFXDefByCode(code), hero);
}

void Scale_By(K2Object* hero, float factor) {
    hero->SetScale(factor * hero->GetScaleX(), factor * hero->GetScaleY());
}

u32 Position_Of(K2Object* o, i32* z) {
    i16 p[3];
    o->GetPosition(p);
    *z = p[2];
    return Pack_XY(p[0], p[1]);
}

void Center_On(K2Object* o) {
    i32 z = 0;
    Map_CenterViewOn(Position_Of(o, &z));
}

// The team's drop-off nearest to the unit, or the unit itself.
K2Object* Drop_Off_Near(K2Object* unit) {
    i16 p[3];
    unit->GetPosition(p);
    K2Object* drop = Unit_Hit_Hooks.findNearestDropOff
                         ? Unit_Hit_Hooks.findNearestDropOff(unit->GetTeam(), p)
                         : nullptr;
    return drop ? drop : unit;
}

// HP and MP moved back to the values recorded when the duel began.
void Restore_Vitals(K2Object* u, i32 hp, i32 mp) {
    // Both calls take a difference, not a target: 500 recorded and 120 left gives a change of
    // +380.
    u->ChangeHP(hp - u->GetHP());
    u->ChangeMP(mp - u->GetMP(), 1);
}

// A unit a duel may name: a live hero in the instance table.
K2Object* Duellist(i32 index) {
    // The bounds are tested before the table is read, so an index of -1 or _gMaxInstances ends as
    // null and Register refuses the duel.
    K2Object* o = index >= 0 && index < _gMaxInstances ? InstTbl[index] : nullptr;
    return o && o->IsUnit() && o->IsHero() ? o : nullptr;
}

void Show_Countdown(i32 seconds) {
    if (!Map_Message_Hooks.showMessageText) return;
    char line[64];
    std::snprintf(line, sizeof line, "*** %d sec left........", seconds);
    Map_Message_Hooks.showMessageText(line, COUNTDOWN_COLOUR);
}

// The face-off: hero B teleports next to hero A (free, as a duellist).
void Face_Off(K2Object* a, K2Object* b) {
    i16 p[3];
    a->GetPosition(p);
    MapPos place{};
    // When no place is found, hero B stays where it is; the effect and the message below still
    // follow.
    if (Map_FindPlaceNear(Pack_XY(p[0] + FACE_OFF_DISTANCE, p[1]), p[2], b->ID(), &place, 0)) {
        Cmd c{};
        c.delivery = CMD_REPLACE;
        c.executeTick = Net_Get_Execute_Frame();
        c.code = ORDER_TELEPORT;
        c.team = static_cast<u8>(b->GetTeam());
        c.unit = b->InstanceIndex();
        c.x = Packed_X(place.xy);
        c.y = Packed_Y(place.xy);
        c.z = place.z;
        b->SetCmd(&c);
    }
    if (Unit_Place_Hooks.createSFXAt)
        Unit_Place_Hooks.createSFXAt(GetSFXDefByCode(EFFECT_DUEL_BEGINS), Pack_XY(p[0], p[1]),
                                     p[2]);
    Duel_Message(TEXT_DUEL_BEGINS);
}

}  // namespace

void HeroFightManager::Reset() {
    count = 0;
    for (DuelSlot& s : slots) s = DuelSlot{};
    for (u8& f : teamInDuel) f = 0;
    request[0] = request[1] = 0;
    // With task null, a duel task still queued from before fails the comparison in Job and ends at
    // its next run.
    task = nullptr;
    Duel_Request_Hero = -1;
}

i32 HeroFightManager::Register(i32 heroA, i32 heroB) {
    if (count >= MAX_DUELS) return 0;
    // The heroes come from a peer's command: each must be a live hero, and
    // they must stand on two teams.
    K2Object* a = Duellist(heroA);
    K2Object* b = Duellist(heroB);
    if (!a || !b || a == b || Dead(a) || Dead(b)) return 0;
    const i32 teamA = a->GetTeam();
    const i32 teamB = b->GetTeam();
    if (!Valid_Team(teamA) || !Valid_Team(teamB) || teamA == teamB) return 0;
    // Only a pointer is picked here. No slot is written until the team checks and the task have
    // succeeded, so a refusal leaves no half-made duel.
    DuelSlot* slot = nullptr;
    for (DuelSlot& s : slots)
        if (!s.active) {
            slot = &s;
            break;
        }
    if (!slot)
        Report_System_Error(NO_EMPTY_SLOT,
                            "NO EMPTY SLOT........ in HeroFightManager::Register \n");
    if (teamInDuel[teamA]) {
        if (teamA == Local_Team()) Duel_Message(TEXT_TEAM_IN_DUEL);
        return 0;
    }
    if (teamInDuel[teamB]) {
        Duel_Message(TEXT_TEAM_IN_DUEL);
        return 0;
    }
    // One task serves all duels, so only the first adds it. A failed AddTask refuses the duel.
    if (count == 0) {
        task = AddTask(Job, nullptr, nullptr, 0);
        if (!task) return 0;
    }
    *slot = DuelSlot{};
    slot->heroA = static_cast<u16>(heroA);
    slot->heroB = static_cast<u16>(heroB);
    slot->active = 1;
    teamInDuel[teamA] = teamInDuel[teamB] = 1;
    ++count;
    a->SetEffect(0, static_cast<i32>(EFFECT2_DUEL));
    b->SetEffect(0, static_cast<i32>(EFFECT2_DUEL));
    // Read before the countdown starts; Conclude gives these values back to the winner and to the
    // loser's copy.
    slot->hpA = static_cast<i16>(a->GetHP());
    slot->mpA = static_cast<i16>(a->GetMP());
    slot->hpB = static_cast<i16>(b->GetHP());
    slot->mpB = static_cast<i16>(b->GetMP());
    // One reference each is held for the life of the slot, which stores bare indexes that Step and
    // Conclude look up again, even after a death.
    a->AddRef(0, REF_A_TAKEN);
    b->AddRef(0, REF_B_TAKEN);
    return 1;
}

// Each blow overwrites the one before, so at a death the field names the last object to strike
// either hero.
void HeroFightManager::OnHeroHit(K2Object* attacker, K2Object* victim) {
    if (count == 0 || !victim) return;
    for (DuelSlot& s : slots)
        if (s.active && (Hero(s.heroA) == victim || Hero(s.heroB) == victim))
            s.lastHitter = attacker;
}

i32 HeroFightManager::Job(Task* t) {
    HeroFightManager& m = gHeroFightManager;
    // A task that came back with a saved game finds no duel of its own.
    if (t != m.task) return 0;
    for (DuelSlot& s : m.slots)
        if (s.active) m.Step(s);
    // Conclude may have lowered count during the loop, so it is tested only now. With the task
    // forgotten, the next Register adds a new one.
    if (m.count == 0) {
        m.task = nullptr;
        return 0;
    }
    // Counted from the tick this run was due, so a late run does not shift the ones after it.
    t->due += DUEL_STEP_TICKS;
    return 1;
}

void HeroFightManager::Hash_State(StateHash& h) const {
    // The order and widths of these values shape the digest, so machines that compare it must add
    // them alike.
    h.Add(count);
    for (const DuelSlot& s : slots) {
        h.Add(s.heroA);
        h.Add(s.heroB);
        for (i16 v : {s.hpA, s.mpA, s.hpB, s.mpB}) h.Add(v);
        h.Add(s.active);
        h.Add(s.phase);
        h.Add<u8>(s.lastHitter ? 1 : 0);
        if (s.lastHitter) h.Add(s.lastHitter->InstanceIndex());
        h.Add(s.timer);
    }
    // The request bytes are this machine's wait for its own challenge.
    for (u8 f : teamInDuel) h.Add(f);
}

void HeroFightManager::Step(DuelSlot& s) {
    K2Object* a = Hero(s.heroA);
    K2Object* b = Hero(s.heroB);
    // Tested ahead of the phase, so a death during the countdown or the face-off ends the duel
    // too.
    if (Dead(a) || Dead(b)) {
        Conclude(s);
        return;
    }
    switch (s.phase) {
        case DUEL_COUNTDOWN:
            // True on the first step only: the timer falls below 150 in this same step, so the
            // heroes are enlarged once.
            if (s.timer == DUEL_TIMER_START) {
                for (K2Object* h : {a, b}) {
                    Duel_Effect_On(h, EFFECT_DUEL_GROW);
                    Scale_By(h, DUEL_GROWTH);
                }
            }
            // The timer falls by one a step, so 120 steps lead from 150 to 30. Messages come at
            // 120, 90, 60 and 30, showing 4, 3, 2 and 1, the last in the same step as the phase
            // change.
            if (--s.timer == DUEL_SECOND) s.phase = DUEL_FACE_OFF;
            if (s.timer % DUEL_SECOND == 0 && (Local(a) || Local(b)))
                Show_Countdown(s.timer / DUEL_SECOND);
            break;
        case DUEL_FACE_OFF:
            // Runs once, at 30. The timer then falls to 0, and the 31st step of this phase calls
            // Face_Off.
            if (s.timer == DUEL_SECOND) {
                K2Object* own = Local(a) ? a : Local(b) ? b : nullptr;
                if (own) {
                    Center_On(own);
                    if (Hero_Fight_Hooks.clearSelection) Hero_Fight_Hooks.clearSelection();
                    own->JoinSelection();
                    if (own->IsMarkerShown() && Unit_Hooks.panelEvent)
                        Unit_Hooks.panelEvent(PANEL_UNIT_CHANGED);
                }
                --s.timer;
            } else if (s.timer == 0) {
                Face_Off(a, b);
                s.phase = DUEL_FIGHTING;
            } else {
                --s.timer;
            }
            break;
        default:
            // While the heroes fight the timer rests at 150; the enlarging belongs to the
            // countdown phase and is not repeated.
            s.timer = DUEL_TIMER_START;
            break;
    }
}

void HeroFightManager::Conclude(DuelSlot& s) {
    K2Object* a = Hero(s.heroA);
    K2Object* b = Hero(s.heroB);
    const bool aDead = Dead(a);
    const bool bDead = Dead(b);
    if (!aDead && !bDead) System_Error(NOBODY_FELL);
    K2Object* winner = aDead ? b : a;
    K2Object* loser = aDead ? a : b;
    i32 outcome = DUEL_NO_WINNER;
    // Two deaths keep DUEL_NO_WINNER. With one death, the last blow must come from one of the two
    // heroes; a third unit, or a null lastHitter, cancels the result.
    if (aDead != bDead) {
        outcome = Local(loser) ? DUEL_LOCAL_LOST : DUEL_WON;
        if (s.lastHitter != a && s.lastHitter != b) outcome = DUEL_NO_WINNER;
    }
    const bool involved = Local(a) || Local(b);
    // Won and lost differ between machines, but DUEL_NO_WINNER does not depend on the local team,
    // so the branch that changes units is chosen alike on each.
    if (outcome == DUEL_NO_WINNER) {
        if (involved) Duel_Message(TEXT_DUEL_DISTURBED);
    } else {
        const bool aWon = winner == a;
        // Looked up once, from where the winner stands now; the copy, the surrendered units and
        // the winner's own move all use this spot.
        K2Object* drop = Drop_Off_Near(winner);
        i32 dropZ = 0;
        const u32 dropXY = Position_Of(drop, &dropZ);
        const i32 winnerTeam = winner->GetTeam();
        MapPos place{};
        K2Object* copy = nullptr;
        if (Map_FindPlaceNear(dropXY, static_cast<i16>(dropZ), loser->ID(), &place, 0))
            copy = CreateUnit(-1, loser->ID(), place.xy, place.z, winnerTeam);
        // Only a win by hero B brings the surrender and the winner's move, and only when the copy
        // was made. The place is searched again, now for the winner's kind.
        if (copy && !aWon) {
            if (Hero_Fight_Hooks.surrenderUnits)
                Hero_Fight_Hooks.surrenderUnits(loser->GetTeam(), dropXY, dropZ, winnerTeam);
            if (Map_FindPlaceNear(dropXY, static_cast<i16>(dropZ), winner->ID(), &place, 0)) {
                winner->SetPosition(place.xy, place.z);
                if (Local(winner)) Center_On(winner);
            }
        }
        if (Local(loser)) Center_On(Drop_Off_Near(loser));
        // Done even without a copy. If A won, it returns to hpA and mpA, and the copy of B gets
        // hpB and mpB.
        Restore_Vitals(winner, aWon ? s.hpA : s.hpB, aWon ? s.mpA : s.mpB);
        Scale_By(winner, DUEL_SHRINK);
        if (copy) Restore_Vitals(copy, aWon ? s.hpB : s.hpA, aWon ? s.mpB : s.mpA);
        if (involved) {
            if (Hero_Fight_Hooks.countDuel) Hero_Fight_Hooks.countDuel(Local_Team(), outcome);
            Duel_Message(outcome == DUEL_WON ? TEXT_DUEL_WON : TEXT_DUEL_LOST);
        }
    }
    Free(s);
}

void HeroFightManager::Free(DuelSlot& s) {
    // Looked up before the slot is cleared, as its indexes are lost then.
    K2Object* a = Hero(s.heroA);
    K2Object* b = Hero(s.heroB);
    --count;
    a->ClearEffect(0, static_cast<i32>(EFFECT2_DUEL));
    b->ClearEffect(0, static_cast<i32>(EFFECT2_DUEL));
    s = DuelSlot{};
    // Needs the slot already cleared, or this duel would mark its teams again.
    Renew_Team_Flags();
    // Released last, because the calls above still use both heroes.
    a->Release(0, REF_A_RELEASED);
    b->Release(0, REF_B_RELEASED);
}

// A team duels while one of its heroes is in a running duel; counted from
// the slots, so a hero that changed sides during its duel leaves no team
// marked for ever.
void HeroFightManager::Renew_Team_Flags() {
    for (u8& f : teamInDuel) f = 0;
    for (const DuelSlot& s : slots) {
        if (!s.active) continue;
        for (u16 h : {s.heroA, s.heroB}) {
            const i32 team = Hero(h)->GetTeam();
            if (Valid_Team(team)) teamInDuel[team] = 1;
        }
    }
}

i32 Register_Hero_Fight() {
    // Blows reach OnHeroHit only once this is set; the return value tells of the job's
    // registration alone.
    Unit_Hit_Hooks.onHeroHit = [](K2Object* attacker, K2Object* victim) {
        gHeroFightManager.OnHeroHit(attacker, victim);
    };
    return Register_Job(JOB_HERO_FIGHT, HeroFightManager::Job);
}
