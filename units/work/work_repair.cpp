// A worker repairing a damaged unit or structure: in reach and facing it,
// once a second it pays a share of the target's cost and heals a share of
// what is missing, so that a full repair costs half the build cost and
// takes half the build time.
#include <cmath>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/object/k2object.h"
#include "core/shell/shell_globals.h"
#include "core/tables/game_tables.h"
#include "core/tables/sfx_tables.h"
#include "units/build/build_hooks.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hit_hooks.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "units/work/work_orders.h"

namespace {
constexpr i32 ACTION_REPAIR = 6;
constexpr i32 REPAIR_INTERVAL = 2;
constexpr i32 REPAIR_REACH = 32;
constexpr u32 REPAIR_PERIOD = 30;
constexpr i32 MSG_REPAIR_UNPAID = 28014;
constexpr i32 PANEL_REPAIRED = 6;

// The base kind whose cost and time an advanced form adds to its own; 0
// for a kind that is no advanced form.
i32 Base_Kind_Of(i32 kind) {
    switch (kind) {
        case 1002:
        case 1051:
            return 1001;
        case 1022:
            return 1024;
        case 1126:
            return 1129;
        case 1135:
            return 1109;
        case 1519:
        case 1520:
        case 1521:
        case 1523:
        case 1528:
        case 1530:
        case 1534:
            return 1524;
        case 1526:
            return 1531;
        case 1529:
        case 1535:
            return 1518;
        case 1555:
            return 1127;
        default:
            return 0;
    }
}

struct RepairCost {
    i32 ki = 0, ore = 0, time = 0;
};

void Add_Cost(RepairCost& c, i32 kind) {
    const ObjectDef* d = Find_Definition(kind);
    if (!d) return;
    c.ki += d->GetKiCost();
    c.ore += d->GetOreCost();
    c.time += d->GetBuildTime();
}

// The tribe's repair sound; the first tribe's workers repair silently.
void Repair_Sound(Unit* worker) {
    const i32 tribe = GetTribeById(worker->ID());
    if (tribe == 1 || !Unit_Place_Hooks.playUnitSound) return;
    Unit_Place_Hooks.playUnitSound(tribe == 2 ? 466 : 439, worker);
}
}  // namespace

void WorkRepair::Setup(i32) {
    Repair_Sound(unit);
    facing = 0;
    interval = REPAIR_INTERVAL;
    lastRepair = GameTick;
}

// The distance less the target's extent beyond its position on x.
bool WorkRepair::In_Reach(K2Object* target) const {
    i16 a[3], b[3];
    unit->GetPosition(a);
    target->GetPosition(b);
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    i32 distance = static_cast<i32>(std::sqrt(dx * dx + dy * dy + dz * dz));
    u32 ul = 0, lr = 0;
    if (target->GetOccupyRect(&ul, &lr)) distance -= Packed_X(lr) - b[0];
    return distance <= REPAIR_REACH;
}

void WorkRepair::Step() {
    K2Object* target = Target();
    if (!target || unit->GetLifeState() == LIFE_DEAD || unit->HasNewOrder() ||
        target->GetLifeState() == LIFE_DEAD || target->GetHP() >= target->GetMaxHP()) {
        state = WORK_IDLE;
        return;
    }
    if (state == WORK_STARTED) {
        unit->SetAction(ACTION_REPAIR);
        interval = REPAIR_INTERVAL;
        state = WORK_RUNNING;
    }
    if (!In_Reach(target)) {
        facing = 0;
        state = WORK_SIGNAL;
        if (!unit->IsMoving()) unit->Process();
        interval = REPAIR_INTERVAL;
        return;
    }
    if (!facing) {
        i16 at[3];
        target->GetPosition(at);
        if (!Turn_Toward(unit, at)) return;
        facing = 1;
        unit->SetAction(ACTION_REPAIR);
    }
    if (GameTick < lastRepair + REPAIR_PERIOD) return;
    lastRepair = GameTick;
    Repair(target);
}

// The time part may be 0 (a kind built in no time, or a sliver missing):
// then the step repairs all that is missing for the ki and ore parts in
// one go rather than dividing by it.
void WorkRepair::Repair(K2Object* target) {
    RepairCost c;
    Add_Cost(c, target->ID());
    if (const i32 base = Base_Kind_Of(target->ID())) Add_Cost(c, base);
    const i32 maxHP = target->GetMaxHP();
    const i32 missing = maxHP - target->GetHP();
    const i32 kiPart = c.ki * missing / (2 * maxHP);
    const i32 orePart = c.ore * missing / (2 * maxHP);
    const float timePart = static_cast<float>(c.time * missing) / static_cast<float>(2 * maxHP);
    i32 ki = kiPart, ore = orePart, heal = missing;
    if (timePart > 0.0f) {
        ki = static_cast<i32>(static_cast<float>(kiPart) / timePart);
        ore = static_cast<i32>(static_cast<float>(orePart) / timePart);
        heal = static_cast<i32>(static_cast<float>(missing) / timePart);
    }
    const i32 team = unit->GetTeam();
    if (Unit_Place_Hooks.hasResources && !Unit_Place_Hooks.hasResources(team, ki, ore, 0)) {
        if (team == Build_Local_Team() && Unit_Hooks.showMessageToPlayer)
            Unit_Hooks.showMessageToPlayer(team, MSG_REPAIR_UNPAID);
        state = WORK_IDLE;
        return;
    }
    Repair_Sound(unit);
    if (Unit_Place_Hooks.spendResources) Unit_Place_Hooks.spendResources(team, ki, ore, 0);
    target->ChangeHP(heal != 0 ? heal : missing);
    if (Unit_Hooks.isLocallySelected && Unit_Hooks.isLocallySelected(target)) Panel(PANEL_REPAIRED);
    const i32 effect = GetTribeById(unit->ID()) == 2 ? 76 : 77;
    if (Unit_Place_Hooks.createSFX) Unit_Place_Hooks.createSFX(GetSFXDefByCode(effect), target);
}
