/*
 * Delivers game events to registered hooks. AI_PostGmEvent hands a team's event to that team
 * first, then to Dispatch, which walks the list of the event's kind and lets TestAndRun judge each
 * hook. A hook for several kinds is one copy shared by several lists, so its fire count is shared
 * too. GmAIManager_Init must run before any registration, which otherwise returns 0.
 */
#include "ai/gmai/gm_ai_manager.h"

#include <algorithm>
#include <vector>

#include "ai/gmai/ai_callbacks.h"
#include "ai/gmai/gm_ai_tick.h"
#include "ai/team/team.h"
#include "ai/team/team_events.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"

GmAIManager* GmAI_Manager = nullptr;
GmEvent LastLocalEvent = {};

namespace {

constexpr u32 TICK_JOB_FIRST_DELAY = 15;

bool Is_Local_Kind(i32 kind) {
    return kind == 2 || kind == 3 || kind == 4 || kind == 6;
}

bool Compare(u8 kind, i32 r, i32 value) {
    switch (kind) {
        case GM_AI_LESS:
            return r < value;
        case GM_AI_LESS_EQUAL:
            return r <= value;
        case GM_AI_EQUAL:
            return r == value;
        case GM_AI_GREATER_EQUAL:
            return r >= value;
        case GM_AI_GREATER:
            return r > value;
        case GM_AI_NONZERO:
            return r != 0;
        default:
            return true;
    }
}

}  // namespace

void GmAIManager::Append(i32 list, GmAI* hook) {
    auto* node = new GmAINode{hook, nullptr};
    GmAINode** tail = &lists[list];
    while (*tail) tail = &(*tail)->next;
    *tail = node;
}

i32 GmAIManager::AddHook(const GmAI* hook) {
    if (!hook) return 0;
    // A hook of no kind could never run; a copy in no list would never be
    // freed.
    if (!(hook->kindMask & ((1u << GM_EVENT_KINDS) - 1))) return 1;
    auto* copy = new GmAI(*hook);
    // Mask 0x22 has bits 1 and 5 set, so the same copy joins lists 2 and 6.
    for (i32 k = 1; k <= GM_EVENT_KINDS; ++k)
        if (copy->kindMask & (1u << (k - 1))) Append(k, copy);
    if (copy->kindMask & 1u) copy->nextDue = GameTick + GmAI_Period_Ticks(copy->period);
    return 1;
}

i32 GmAIManager::TestAndRun(const GmEvent* event, GmAI* hook) {
    if (hook->firesLeft == 0 || hook->firesLeft < -1) return 0;
    // A hook without a condition has nothing to hold; one without a
    // callback runs nothing but still counts its fire.
    const i32 r = hook->condition ? hook->condition(event, hook) : 0;
    // Without a condition r is 0, which fails GM_AI_NONZERO but passes GM_AI_EQUAL against 0.
    if (!Compare(hook->comparisonKind, r, hook->comparisonValue)) return 0;
    if (hook->run) hook->run(event, hook);
    // Counted after the callback, which therefore still sees the current run included; -1 is left
    // alone and never runs out.
    if (hook->firesLeft > 0) --hook->firesLeft;
    return 1;
}

void GmAIManager::Dispatch(const GmEvent* event) {
    const i32 kind = event->kind;
    if (kind < 1 || kind > GM_EVENT_KINDS) return;
    for (GmAINode* node = lists[kind]; node; node = node->next) {
        GmAI* hook = node->hook;
        if (!hook->enabled || !(hook->kindMask & (1u << (kind - 1)))) continue;
        if (kind != 1) {
            TestAndRun(event, hook);
            continue;
        }
        // The due tick advances from its old value, even if the condition failed, so a late hook
        // catches up: due at 100 with period 2, it comes up at tick 250 and at the next two tick
        // events, until it is due at 280.
        if (GameTick < hook->nextDue) continue;
        TestAndRun(event, hook);
        // A callback may have changed the period or the due tick.
        hook->nextDue += GmAI_Period_Ticks(hook->period);
    }
}

void GmAIManager::FreeAll() {
    std::vector<GmAI*> hooks;
    for (GmAINode*& head : lists) {
        while (head) {
            GmAINode* next = head->next;
            hooks.push_back(head->hook);
            delete head;
            head = next;
        }
    }
    // A shared hook was collected once per list; sorting brings its duplicates together so that
    // each copy is deleted once.
    std::sort(hooks.begin(), hooks.end());
    hooks.erase(std::unique(hooks.begin(), hooks.end()), hooks.end());
    for (GmAI* h : hooks) delete h;
}

i32 RegisterGmAI(const GmAI* hook) {
    return GmAI_Manager ? GmAI_Manager->AddHook(hook) : 0;
}

i32 AI_PostGmEvent(const GmEvent* event) {
    if (event->kind != GM_EVENT_TICK) {
        TeamRecord* team = Team_At(event->value);
        // An event for a team that doesn't exist is dropped before any hook sees it.
        if (!team) return 1;
        GameInfoManager* gim = GetGameInfoManager();
        if (gim && gim->localTeam && gim->localTeam->Number() == team->Number() &&
            Is_Local_Kind(event->kind))
            LastLocalEvent = *event;
        PostGmEvent_To_Team(event);
    }
    if (GmAI_Manager) GmAI_Manager->Dispatch(event);
    return 1;
}

i32 GmAIManager_Init(i32 loading) {
    LastLocalEvent = {};
    if (GmAI_Manager) return 1;
    GmAI_Manager = new GmAIManager();
    // Loading stops here: the tick task and the built-in listeners are added only for a new game.
    if (loading) return 1;
    if (!AddTask(GmAI_TickJob, nullptr, nullptr, TICK_JOB_FIRST_DELAY)) return 0;
    AI_RegisterAttackListeners();
    return 1;
}

i32 GmAIManager_Free() {
    delete GmAI_Manager;
    GmAI_Manager = nullptr;
    return 1;
}
