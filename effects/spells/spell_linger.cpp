// The lingering spells' flight, arrival and linger steps.
#include "effects/spells/spell_linger.h"

#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "core/tables/sfx_tables.h"
#include "effects/bullet/bullet.h"
#include "units/move/movement.h"
#include "units/unit/unit_place_hooks.h"
#include "world/map/map.h"
#include "world/registry/deattack_regions.h"

namespace {
constexpr i32 WEB_OWNER_EFFECT = 63;
constexpr u32 WEB_LINGER = 300;
constexpr u32 WEB_STEP = 2;
constexpr u32 MIST_LINGER = 900;
constexpr u32 FIRE_FIRST = 2;
constexpr u32 FIRE_STEP = 14;
constexpr u32 LOCUST_FIRST = 2;
constexpr u32 LOCUST_LINGER = 450;
constexpr u32 LOCUST_STEP = 30;

void Impact_Of(K2Object* b) {
    if (CurrentMap) CurrentMap->Impact(b);
}
}  // namespace

// The task carries the spell as its first argument, which is how the load check in Install_Spells
// finds the mists still lingering. The result can be null, and each Arrive tests it.
Task* LingerSpell::Schedule_Linger(u32 firstDelay) {
    return AddTask(Bullet_Step_Job, this, nullptr, firstDelay);
}

// A spell whose mover cannot start arrives where it stands, as the plain
// bullet does: otherwise nothing would call it again and it would hang in
// the air for ever. The three area spells keep their flying state after
// the arrival so that they refuse any further order while they linger.
i32 LingerSpell::Process() {
    if (orderState == BULLET_IDLE) return 0;
    if (noMovement) {
        if (orderState == BULLET_ORDERED) Launch_Instant(Schedule_Code(), Dead_Code());
        return 1;
    }
    // The first call with an order starts the mover, and later calls return early until it is
    // idle. Arrival is reached either then or straight after a failed start.
    if (orderState == BULLET_ORDERED) {
        const i16 point[3] = {order.x, order.y, order.z};
        if (Move_To_Point(point)) {
            orderState = BULLET_FLYING;
            return 1;
        }
    } else if (mover && mover->GetState() != MOVE_STATE_IDLE) {
        return 1;
    }
    orderState = Arrives_Like_Plain() ? BULLET_IDLE : BULLET_FLYING;
    return Arrive() ? 1 : 0;
}

i32 SpiderWeb::Arrive() {
    Impact_Of(this);
    Play_Hit_Sound();
    Task* t = Schedule_Linger(WEB_STEP);
    if (!t) return 0;
    // The end is stored as an absolute tick, so an arrival at tick 1000 ends the web at 1300
    // however its steps fall.
    t->word0 = static_cast<i32>(GameTick + WEB_LINGER);
    const SFXDef* effect = GetSFXDefByCode(WEB_OWNER_EFFECT);
    // This effect appears at the caster's place, not at the web.
    if (owner && effect && Unit_Place_Hooks.createSFXAt) {
        i16 p[3];
        owner->GetPosition(p);
        Unit_Place_Hooks.createSFXAt(effect, Pack_XY(p[0], p[1]), p[2]);
    }
    return 1;
}

// The web's steps do no damage; its one impact was made on arrival. They only compare the clock
// with the stored end tick.
i32 SpiderWeb::TaskStep(Task* task) {
    if (static_cast<i32>(GameTick) >= task->word0) {
        End_Self();
        return 0;
    }
    task->due += WEB_STEP;
    return 1;
}

// The region is added only once the task exists, because that task's step is what removes it
// again. This also keeps the region list in line with the load check.
i32 MistBreath::Arrive() {
    if (!Schedule_Linger(MIST_LINGER)) return 0;
    Play_Hit_Sound();
    Hit_Effect_At(x, y, z);
    AddDeAttackRegion(this);
    return 1;
}

i32 MistBreath::TaskStep(Task*) {
    // The region list points at this mist, so the entry has to go before the mist ends itself.
    RemoveDeAttackRegion(this);
    End_Self();
    return 0;
}

i32 FireBreath::Arrive() {
    if (!Schedule_Linger(FIRE_FIRST)) return 0;
    Play_Hit_Sound();
    Hit_Effect_At(x, y, z);
    RemoveIfInserted();
    return 1;
}

// Six pulses land 2, 16, 30, 44, 58 and 72 ticks after arrival. The test before the decrement
// keeps a count of 0 from wrapping to 255; such a fire burns once more and ends.
i32 FireBreath::TaskStep(Task* task) {
    if (pulsesLeft > 0) --pulsesLeft;
    Impact_Of(this);
    task->due += FIRE_STEP;
    if (pulsesLeft != 0) return 1;
    End_Self();
    return 0;
}

i32 Locust::Arrive() {
    Task* t = Schedule_Linger(LOCUST_FIRST);
    if (!t) return 0;
    t->word0 = static_cast<i32>(GameTick + LOCUST_LINGER);
    Play_Hit_Sound();
    Hit_Effect_At(x, y, z);
    RemoveIfInserted();
    return 1;
}

// The strike comes before the time check, so the step that finds the time up still hits. Steps
// fall 2, 32 and so on up to 452 ticks after arrival, which makes 16 strikes for a linger of 450.
i32 Locust::TaskStep(Task* task) {
    Impact_Of(this);
    task->due += LOCUST_STEP;
    if (static_cast<i32>(GameTick) < task->word0) return 1;
    End_Self();
    return 0;
}
