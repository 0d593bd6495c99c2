// The mission countdown: a value that a periodic hook of its own lowers
// while the mission script shows it.
#include <new>

#include "ai/gmai/ai_callbacks.h"
#include "ai/gmai/gm_ai_manager.h"
#include "ai/team/team_events.h"
#include "ai/trigger/mission_script.h"
#include "engine/memory/game_alloc.h"

i32 Countdown_Value = 0;
i32 Countdown_Active = 0;
GmAI* Countdown_Hook = nullptr;

i32 Countdown_Keep_Record() {
    if (Countdown_Hook) return 1;
    auto* hook = static_cast<GmAI*>(Game_New(sizeof(GmAI)));
    if (!hook) return 0;
    // Event kinds count from 1 and mask bits from 0, hence the minus one.
    new (hook) GmAI(1u << (GM_EVENT_TICK - 1), GM_AI_PRIORITY, AlwaysTrue, Countdown_Tick, 0,
                    GM_AI_NONZERO, 1, -1, 1, 0, 0);
    Countdown_Hook = hook;
    return 1;
}

i32 Countdown_Start(i32 value) {
    // Only the call that makes the hook registers it. With a record already there, a start just
    // rewrites the value and the flag, so no second hook lowers the same countdown.
    if (!Countdown_Hook) {
        if (!Countdown_Keep_Record()) return 0;
        RegisterGmAI(Countdown_Hook);
    }
    Countdown_Value = value;
    Countdown_Active = 1;
    return 1;
}

i32 Countdown_Stop() {
    if (!Countdown_Hook) return 0;
    Countdown_Active = 0;
    return 1;
}

void Countdown_Tick(const GmEvent*, GmAI*) {
    // The active flag is not consulted, so a hidden countdown runs on. It stops at 0, and a
    // negative start value stays as it is.
    if (Countdown_Value > 0) --Countdown_Value;
}

i32 Countdown_Get() {
    return Countdown_Active ? Countdown_Value : 0;
}

void Countdown_Reset() {
    Countdown_Value = 0;
    Countdown_Active = 0;
    Countdown_Hook = nullptr;
}

void Countdown_Free() {
    Game_Delete(Countdown_Hook);
    Countdown_Hook = nullptr;
}
