// What of a unit the headless runner's per-tick digest holds. Drawing-only
// fields (frames, shapes, scale, light, the motion cut) stay out, so a run
// that draws gives the same digests as one that does not.
#include "core/object/cmd.h"
#include "core/save/save_load_manager.h"
#include "core/save/state_hash.h"
#include "units/move/movement.h"
#include "units/unit/unit.h"

namespace {

void Hash_Cmd(StateHash& h, const Cmd& c) {
    h.Add(c.delivery);
    h.Add(c.executeTick);
    h.Add(c.code);
    h.Add(c.team);
    h.Add(c.unit);
    h.Add(c.param1);
    h.Add(c.param2);
    h.Add(c.param3);
    h.Add(c.x);
    h.Add(c.y);
    h.Add(c.z);
}

void Hash_Target(StateHash& h, const UnitTarget& t) {
    h.Add(t.inUse);
    h.Add(t.unit ? t.unit->InstanceIndex() : -1);
    h.Add(t.x);
    h.Add(t.y);
    h.Add(t.z);
}

}  // namespace

void Unit::Hash_State(StateHash& h) {
    h.Add(id);
    h.Add(x);
    h.Add(y);
    h.Add(z);
    h.Add(GetHeading());
    h.Add(team);
    h.Add(team2);
    h.Add(hp);
    h.Add(mp);
    h.Add(pendingEffects);
    h.Add(effects1);
    h.Add(effects2);
    h.Add(effectTasks1);
    h.Add(effectTasks2);
    Hash_Cmd(h, currentOrder);
    h.Add(orderPhase);
    h.Add(newOrder);
    h.Add(holdCount);
    h.Add(queuedCount);
    for (i32 i = 0; i < queuedCount && i < MAX_UNIT_ORDERS; ++i) Hash_Cmd(h, queue[i]);
    Hash_Target(h, target1);
    Hash_Target(h, target2);
    h.Add(built);
    h.Add(constructionCounter);
    h.Add(buildProgress);
    h.Add(motionState.motionFlag);
    h.Add(movementFlag);
    h.Add(noBlock);
    h.Add(loaded);
    h.Add(dormant);
    h.Add(carrierFlag);
    h.Add(ridingFlag);
    h.Add(carrierIndex);
    h.Add(linkedUnit);
    h.Add(builder);
    h.Add(cloakLevel);
    h.Add(propertyFlags);
    h.Add(kills);
    h.Add(experience);
    h.Add(level);
    // What taking hits keeps besides HP and MP: the shield's fill and the
    // hit flag.
    h.Add(shieldAbsorbed);
    h.Add(hitFlag);
    // The round-robin counters of the approach and scatter points and the
    // change requests of the attack question.
    h.Add(approachCounter);
    h.Add(formationCounter);
    h.Add(changeFlag);
    // The striker a delayed strike credits.
    h.Add(damageSource);
    // What the timed status effects change: the shot bonus, the speed and
    // whether the player may command the unit.
    h.Add(statModifier);
    h.Add(speedMultiplier);
    h.Add(commandReady);
    // What a hero's weapon charges scale, and the item slots its weapons take.
    h.Add(speedFactor);
    h.Add(maxHPFactor);
    h.Add(weaponFactor);
    for (const HeroItem& item : heroItems) {
        h.Add(item.id);
        h.Add(item.count);
        h.Add(item.index);
    }
    // The mover's saved fields are its whole journey: exact position, goal,
    // steps, route and task; the idle object's its state, counters and task.
    SaveLoadManager digest;
    digest.Open4Digest(&h);
    h.Add<u8>(mover ? 1 : 0);
    if (mover) mover->SL(&digest);
    h.Add<u8>(idleTask ? 1 : 0);
    if (idleTask) idleTask->SL(&digest);
    // The weapon set carries every weapon's body: state, swing, ready tick,
    // aim point, uses and task.
    h.Add<u8>(attacker ? 1 : 0);
    if (attacker) attacker->SL(&digest);
}
