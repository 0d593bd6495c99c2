// The one hook manager of a battle, the posting of game events to their team
// and then to the hooks of their kind, and the last event of the local team.
#pragma once

#include "ai/gmai/gm_ai.h"
#include "world/events/map_events.h"

class SaveLoadManager;

struct GmAINode {
    GmAI* hook;
    GmAINode* next;
};

class GmAIManager {
  public:
    GmAIManager() = default;
    ~GmAIManager() { FreeAll(); }
    GmAIManager(const GmAIManager&) = delete;
    GmAIManager& operator=(const GmAIManager&) = delete;

    // Keeps a copy of the record (the caller's may go) at the tail of the
    // list of every kind of its mask; a periodic hook is due period seconds
    // from now. 1, 0 for a null hook.
    i32 AddHook(const GmAI* hook);
    // Offers the event to the hooks of its kind in registration order; a
    // hook appended by a callback during the walk is offered it too.
    void Dispatch(const GmEvent* event);
    // 1 when the hook's condition held and its callback ran.
    i32 TestAndRun(const GmEvent* event, GmAI* hook);
    // Releases every node and every hook (a hook in several lists once).
    void FreeAll();
    // The lists in kind order, each hook as its fields and callback ids.
    i32 SL(SaveLoadManager* s);

    GmAINode* lists[GM_AI_LISTS] = {};

  private:
    void Append(i32 list, GmAI* hook);
};

extern GmAIManager* GmAI_Manager;
// A copy of the last event of kind 2, 3, 4 or 6 that concerned the local team.
extern GmEvent LastLocalEvent;

// AddHook on the global manager; 0 for a null hook or when there is none.
i32 RegisterGmAI(const GmAI* hook);
// Hands the event to its team (all but the periodic tick), then to the
// hooks. An event naming no team of the battle is dropped. 1.
i32 AI_PostGmEvent(const GmEvent* event);

// The battle's start: clears the last local event, makes
// the manager when there is none and, for a new game, schedules the tick job
// 15 ticks on and registers the built-in listeners. 0 when the manager or
// the task cannot be made.
i32 GmAIManager_Init(i32 loading);
// Frees every hook and the manager. 1.
i32 GmAIManager_Free();
// The manager's hooks, the command-group wait tables and the computer
// players' two saved values. 0 at the first failure; a hook whose callback
// has no id in its table fails the load.
i32 GmAIManager_SL(SaveLoadManager* s);
