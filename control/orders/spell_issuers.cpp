// The issuers that aim at what lies at the point: the pending spell, spell
// 2451 on a damaged object and command 5003 on an enemy unit.
#include "control/orders/orders_internal.h"
#include "control/orders/point_issuers.h"
#include "control/select/unit_control.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "engine/base/game_services.h"
#include "units/unit/attack_hooks.h"
#include "world/map/map.h"
#include "world/world_hooks.h"

namespace {

constexpr i32 SITE_MAGIC = 2053103;
constexpr i32 SPELL_LOAD_FAILED = 162974;
constexpr i32 MSG_CASTER_SHORT = 28015;
constexpr i32 MSG_CANNOT_CAST = 28061;
constexpr i32 MSG_2451_REFUSED = 28075;
constexpr i32 MSG_5003_REFUSED = 28055;
constexpr i32 MSG_5003_TOO_FAR = 28126;
constexpr i32 REPAIR_SPELL_2451 = 2451;
constexpr i32 KIND_PLACE = 64;  // target kinds: a place
constexpr i32 ORDER_5003_REACH = 900;
constexpr i32 PLAIN_OBJECT_CLASS = 1;
// Spells cast on another unit with command 2001 rather than 2000.
constexpr i32 SPELL_2001_FIRST = 2316;
constexpr i32 SPELL_2001_LAST = 2317;
// Unit kinds that command 5003 refuses by id, on top of the general tests in Refuses_5003.
constexpr i32 NO_5003_KINDS[] = {1127, 1080, 1024, 1026, 1124, 1101,
                                 1102, 1110, 1104, 1140, 1141, 1052};

// The weapon slot of the spell and its MP: false gives the unit code 0,
// short records that some unit lacked the MP.
bool Caster_Ready(K2Object* unit, i32 spell, i32 cost, Cmd& c, bool* shortOfMana) {
    // The slot goes into the command as param2; -1 means that the unit has no slot for the spell.
    c.param2 = unit->FindWeaponSlotById(spell);
    if (c.param2 == -1) return false;
    // MP equal to the cost is enough: at a cost of 50, a caster with 50 casts and one with 49 is
    // skipped.
    if (unit->GetMP() < cost) {
        *shortOfMana = true;
        return false;
    }
    return true;
}

// Each caster of the spell at the ground point of P.
void Cast_At_Place(i32 spell, const ObjectDef* def, u32 point) {
    i16 x = 0, y = 0, z = 0;
    const bool onMap = Orders_Ground(point, &x, &y, &z);
    bool shortOfMana = false;
    Issue_For_Selection(12000, MODE_AND_EVENT, [&](K2Object* unit, Cmd& c) {
        // Tested before the MP, so a selected unit without the spell cannot raise the shortage
        // message.
        if (!onMap || !unit->WeaponFlagById(spell)) return false;
        c.x = x;
        c.y = y;
        c.z = z;
        return Caster_Ready(unit, spell, def->GetManaCost(), c, &shortOfMana);
    });
    // Sent once after the issue, however many casters fell short; those with enough MP have their
    // command already.
    if (shortOfMana) Orders_Message(MSG_CASTER_SHORT);
}

// The counterpart of Cast_At_Place for an object: param1 names the target by instance index, and
// the caller picks the command code.
void Cast_On(i32 spell, const ObjectDef* def, K2Object* target, i32 code) {
    bool shortOfMana = false;
    Issue_For_Selection(code, MODE_AND_EVENT, [&](K2Object* unit, Cmd& c) {
        if (!unit->WeaponFlagById(spell)) return false;
        c.param1 = target->InstanceIndex();
        return Caster_Ready(unit, spell, def->GetManaCost(), c, &shortOfMana);
    });
    if (shortOfMana) Orders_Message(MSG_CASTER_SHORT);
}

bool No_5003_Kind(i32 id) {
    for (i32 k : NO_5003_KINDS)
        if (k == id) return true;
    return false;
}

// The class test is for equality, so an object with further class bits passes it. Alliance is
// judged from the first selected unit's team, not from each unit's.
bool Refuses_5003(K2Object* object, K2Object* boss) {
    return Class_Bits(object) == PLAIN_OBJECT_CLASS || object->IsStructure() || object->IsHero() ||
           No_5003_Kind(object->ID()) || Is_Own(object) ||
           Team_IsAllied(boss->GetTeam(), object->GetTeam());
}

// Compares squares and so needs no root: offsets of 540 and 720 give 291600 + 518400 = 810000,
// exactly 900 squared, which is still in reach. Height is ignored. The 64-bit type matters, as a
// difference of two i16 values can reach 65535 and its square overflows i32.
bool Beyond_Reach(K2Object* unit, K2Object* object) {
    i16 a[3] = {};
    i16 b[3] = {};
    unit->GetPosition(a);
    object->GetPosition(b);
    const i64 dx = a[0] - b[0];
    const i64 dy = a[1] - b[1];
    return dx * dx + dy * dy > static_cast<i64>(ORDER_5003_REACH) * ORDER_5003_REACH;
}

}  // namespace

// The definition's target mask decides between casting on the object, casting at the ground and
// refusing. An object out of sight is not picked, so such a point is treated as a bare place.
void DoMagic(u32 point) {
    if (!Orders_Boss(SITE_MAGIC, "DoMagic")) return;
    K2Object* target = Orders_Object_At(point, true);
    const i32 spell = Unit_Control.pendingOrderId;
    ObjectDef* def = Find_Definition(spell);
    if (!def)
        Report_System_Error(SPELL_LOAD_FAILED, "Load_Definition ERROR[%d] in DoMagic\n", spell);
    const i32 kind = target ? Air_Class_Bits(target) : KIND_PLACE;
    const i32 mask = def->GetTargetMask();
    // With nothing picked, kind is 64: a mask of 64 casts at the ground, while a mask of 1 gives
    // 64 & 1 = 0 and ends in the refusal.
    if (kind & mask) {
        if (!target)
            Cast_At_Place(spell, def, point);
        else
            Cast_On(spell, def, target,
                    spell >= SPELL_2001_FIRST && spell <= SPELL_2001_LAST ? 2001 : 2000);
    } else if ((mask & KIND_PLACE) && target) {
        // The spell does not accept this object but does accept a place, so it goes to the ground
        // at the clicked point.
        Cast_At_Place(spell, def, point);
    } else {
        Orders_Message(MSG_CANNOT_CAST);
        Orders_After(MODE_AND_EVENT);
    }
}

void IssueSpell2451At(u32 point) {
    if (!Orders_Boss(SITE_MAGIC, "DoMagic")) return;
    K2Object* object = nullptr;
    if (CurrentMap && Orders_In_Sight(point))
        object = CurrentMap->FindDamagedObjectAt(Packed_X(point), Packed_Y(point), 0);
    ObjectDef* def = object ? Find_Definition(REPAIR_SPELL_2451) : nullptr;
    // With no damaged object in sight at the point, nothing is sent and the order goes on waiting;
    // an object of the wrong class below ends it with a message.
    if (!def) return;
    if (Class_Bits(object) & def->GetTargetMask()) {
        Cast_On(REPAIR_SPELL_2451, def, object, 2000);
    } else {
        Orders_Message(MSG_2451_REFUSED);
        Orders_After(MODE_AND_EVENT);
    }
}

void IssueOrder5003On(u32 point) {
    K2Object* boss = Orders_Boss(SITE_MAGIC, "DoMagic");
    if (!boss) return;
    K2Object* object = Orders_Object_At(point, true);
    // An object that is not a unit is passed over silently and the order stays. An empty point or
    // a refused unit gets the message and ends it.
    if (object && !object->IsUnit()) return;
    if (!object || Refuses_5003(object, boss)) {
        Orders_Message(MSG_5003_REFUSED);
        Orders_After(MODE_AND_EVENT);
        return;
    }
    bool tooFar = false;
    Issue_For_Selection(5003, MODE_AND_EVENT, [&](K2Object* unit, Cmd& c) {
        c.param1 = object->ID();
        // Reach is judged for each unit, so the near ones go while the far ones get code 0; a
        // single message follows for them all.
        if (!Beyond_Reach(unit, object)) return true;
        tooFar = true;
        return false;
    });
    if (tooFar) Orders_Message(MSG_5003_TOO_FAR);
}
