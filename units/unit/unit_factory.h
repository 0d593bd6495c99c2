// The unit factories: each chooses the object's class from its definition id
// by one table, builds it, gives it its team, places it and announces it.
#pragma once

#include "platform/types.h"

class K2Object;
class Unit;

enum UnitClass : i32 {
    CLASS_UNIT = 0,
    CLASS_WORKER,
    CLASS_ASOOZEL_MIR_A,
    CLASS_ASOOZEL_MIR_B,
    CLASS_ASOOZEL_MIR_C,
    CLASS_CMD_CENTER,
    CLASS_TRIB_VAN,
    CLASS_ORE,
    CLASS_KI_ORE,
    CLASS_ORE_PLACE,
    CLASS_VILLAGE,
    CLASS_STRUCTURE_TURRET,
    CLASS_SDI_UNIT,
    CLASS_MARKER_UNIT,
    UNIT_CLASS_COUNT
};

enum UnitFactory : i32 {
    FACTORY_CREATE_UNIT = 0,
    FACTORY_CREATE_UNIT_AT,
    FACTORY_CREATE_UNIT_FOR_TEAM,
    FACTORY_MAKE_UNIT,
    UNIT_FACTORY_COUNT
};

// The class a factory builds for the id.
UnitClass UnitClassFor(i32 id, UnitFactory factory);

// How each class is built: from a definition id, and empty for loading.
// A class whose code has not been linked in is built as a plain Unit.
struct UnitClassMaker {
    Unit* (*create)(u16 id) = nullptr;
    Unit* (*makeEmpty)() = nullptr;
};
extern UnitClassMaker Unit_Class_Makers[UNIT_CLASS_COUNT];

// Placed at xy (x | y << 16), z, for the team; builder is the builder's or
// producer's instance index, -1 for none. Null when it cannot be placed.
Unit* CreateUnit(i32 builder, i32 id, u32 xy, i32 z, i32 team);
// Placed at xy and sent towards the target point.
Unit* CreateUnitForTeam(u32 xy, i32 z, u32 targetXY, i32 targetZ, i32 id, i32 team);
Unit* CreateUnitAt(i32 id, u32 xy, i32 z, i32 team, i32 placement, i32 dormant);
// An empty object of the id's class, for a saved game to fill.
K2Object* MakeUnit(u16 id);

void Team_RefreshUnits(i32 team);
// The effect area of the kind's first frame: 1, or 0 outside 1001..1999.
i32 GetDefaultEffectArea(i32 id, i32* width, i32* height);

// Lets the instance table's loader build units of every linked class, and
// the destination search read a unit's target.
void Install_Unit_Factories();
