// The one table of classes by definition id, with the factories that know
// each row; an id a factory does not list is a plain Unit.
#include <initializer_list>

#include "units/unit/kind_sets.h"
#include "units/unit/unit_factory.h"

UnitClassMaker Unit_Class_Makers[UNIT_CLASS_COUNT];

namespace {

struct ClassRow {
    std::initializer_list<i32> ids;
    UnitClass unitClass;
    bool known[UNIT_FACTORY_COUNT];  // CreateUnit, CreateUnitAt, CreateUnitForTeam, MakeUnit
};

const ClassRow CLASS_ROWS[] = {
    {{1024, 1026, 1080, 1124}, CLASS_WORKER, {true, true, true, true}},
    {{1104}, CLASS_ASOOZEL_MIR_B, {true, true, true, true}},
    {{1127, 1515, 1548, 1550, 1555}, CLASS_CMD_CENTER, {true, true, true, true}},
    {{1128}, CLASS_ASOOZEL_MIR_A, {true, false, false, true}},
    {{1136}, CLASS_TRIB_VAN, {true, true, false, true}},
    {{1140, 1141}, CLASS_ASOOZEL_MIR_C, {true, true, true, true}},
    {{1506, 1551}, CLASS_ORE, {true, true, true, true}},
    {{1517, 1526, 1531, 1545, 1546}, CLASS_STRUCTURE_TURRET, {true, true, false, true}},
    {{1536}, CLASS_SDI_UNIT, {true, true, false, true}},
    {{1556, 1557, 1558, 1559}, CLASS_KI_ORE, {true, true, true, true}},
    {{1560}, CLASS_ORE_PLACE, {true, true, false, true}},
    {{1990}, CLASS_MARKER_UNIT, {true, true, false, true}},
    {{1567, 1711, 1806}, CLASS_VILLAGE, {true, true, true, true}},
};

}  // namespace

UnitClass UnitClassFor(i32 id, UnitFactory factory) {
    for (const ClassRow& row : CLASS_ROWS)
        if (row.known[factory] && Is_Kind_Of(id, row.ids)) return row.unitClass;
    return CLASS_UNIT;
}
