// The attack alert: the local player hears that his units are under
// attack, near a drop-off building of his or out in the field.
#include "core/tables/game_tables.h"
#include "platform/clock.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hit.h"
#include "units/unit/unit_hit_hooks.h"

namespace {

constexpr u32 FRESH_ATTACK_MS = 30000;
constexpr u32 NEW_PLACE_MS = 20000;
constexpr i64 NEW_PLACE_DISTANCE = 1000;
constexpr i64 BASE_DISTANCE = 500;
constexpr i16 NOWHERE = -900;

// One alert's last time and place. A process starts with no alert given,
// which counts as long ago whatever the clock reads.
struct Alert {
    bool given = false;
    u32 time = 0;
    i16 position[3] = {NOWHERE, NOWHERE, 0};

    bool Older_Than(u32 now, u32 ms) const { return !given || now - time > ms; }
    void Note(u32 now, const i16* at) {
        given = true;
        time = now;
        for (i32 i = 0; i < 3; ++i) position[i] = at[i];
    }
};

Alert Unit_Alert;
Alert Base_Alert;

i64 Distance_Squared(const i16* a, const i16* b) {
    i64 sum = 0;
    for (i32 i = 0; i < 3; ++i) {
        const i64 d = static_cast<i64>(a[i]) - b[i];
        sum += d * d;
    }
    return sum;
}

// Near one of its team's drop-off buildings the alert names the base.
void Play_Alert(Unit* unit, const i16* at) {
    const i32 tribe = GetTribeById(unit->ID());
    if (tribe < 1 || tribe > 3 || !Unit_Hit_Hooks.playSound) return;
    K2Object* dropOff = Unit_Hit_Hooks.findNearestDropOff
                            ? Unit_Hit_Hooks.findNearestDropOff(unit->GetTeam(), at)
                            : nullptr;
    bool nearBase = false;
    if (dropOff) {
        i16 p[3];
        dropOff->GetPosition(p);
        nearBase = Distance_Squared(p, at) < BASE_DISTANCE * BASE_DISTANCE;
    }
    Unit_Hit_Hooks.playSound((nearBase ? 164 : 161) + tribe);
}

void Forget_If_Old(Alert& a, u32 now) {
    if (a.given && now - a.time > FRESH_ATTACK_MS) {
        a.position[0] = a.position[1] = NOWHERE;
        a.position[2] = 0;
    }
}

}  // namespace

void Attack_Alert(Unit* unit) {
    const u32 now = timeGetTime();
    i16 at[3];
    unit->GetPosition(at);
    if (Unit_Alert.Older_Than(now, FRESH_ATTACK_MS)) {
        Play_Alert(unit, at);
        Unit_Alert.Note(now, at);
        Base_Alert.Note(now, at);
    } else if (Base_Alert.Older_Than(now, NEW_PLACE_MS) &&
               Distance_Squared(at, Base_Alert.position) >
                   NEW_PLACE_DISTANCE * NEW_PLACE_DISTANCE) {
        Play_Alert(unit, at);
        Base_Alert.Note(now, at);
    }
    Forget_If_Old(Unit_Alert, now);
    Forget_If_Old(Base_Alert, now);
}

void Reset_Attack_Alerts() {
    Unit_Alert = Alert{};
    Base_Alert = Alert{};
}
