/*
 * Tells whether an upgrade or research id concerns the kind of the first selected unit, from the
 * upgrade rows or from the fixed pairs below; with nothing selected both checks give 0.
 */
#include "ai/team/team_tech.h"
#include "control/select/unit_control.h"
#include "core/object/k2object.h"

namespace {

struct UnitResearch {
    i32 unit;
    i32 research;
};
// Which unit kind a research concerns; the first pair of a research wins.
constexpr UnitResearch UNIT_RESEARCH[] = {
    {1113, 20004}, {1106, 20020}, {1123, 20018}, {1123, 20021}, {1051, 20023}, {1051, 20033},
    {1002, 20028}, {1002, 20069}, {1002, 20034}, {1108, 20025}, {1108, 20029}, {1115, 20038},
    {1115, 20041}, {1009, 20053}, {1009, 20054}, {1012, 20055}, {1012, 20056}, {1018, 20057},
    {1018, 20058}, {1073, 20059}, {1073, 20060}, {1055, 20061}, {1055, 20062}, {1058, 20063},
    {1058, 20064}, {1061, 20065}, {1061, 20066}, {1067, 20067}, {1067, 20068},
};

}  // namespace

i32 IsUpgradeOfSelectedUnit(i32 id) {
    K2Object* first = GetFirstSelected();
    return first ? Upgrade_Row_Names(first->ID(), id) : 0;
}

i32 IsResearchOfSelectedUnit(i32 id) {
    K2Object* first = GetFirstSelected();
    if (!first) return 0;
    // The first pair naming the research decides, match or not: 20004 gives 1 for kind 1113 and 0
    // for any other.
    for (const UnitResearch& pair : UNIT_RESEARCH)
        if (pair.research == id) return pair.unit == first->ID() ? 1 : 0;
    return 0;
}
