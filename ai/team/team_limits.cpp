// The seven limit counters: every unit that joins or leaves the team moves
// the counter its kind belongs to, and production asks them whether one more
// of a kind fits.
#include "ai/team/base.h"
#include "ai/team/limit_kinds.h"
#include "ai/team/team.h"
#include "ai/team/unit_run.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"

namespace {

constexpr i32 DOPPELGANGER = 1052;
constexpr i32 EAGLE = 1131;
constexpr i32 MCC = 1127;
constexpr i32 LAIR = 1510;
constexpr i32 PORTAL = 1512;
constexpr i32 TEMPLE = 1515;
constexpr i32 SAT_LINK = 1549;
// One bit of shortageFlags, set with OR so that the other shortages survive.
constexpr u8 BASES_CROWDED = 4;

// The range takes in the towers too, so code that treats them apart must test Limit_Is_Tower
// before this.
bool Is_Structure(i32 id) {
    return id >= 1501 && id <= 1999;
}

// Value 49 of the kind's definition; a kind without one counts nothing.
i32 Population_Of(i32 id) {
    const ObjectDef* d = Find_Definition(id);
    return d ? d->GetPopulation() : 0;
}

}  // namespace

// The delta is the kind's population value, positive when a unit joins and negative when it
// leaves. Depending on the kind it moves a capacity or a used counter. GetUnitLimitUse sorts kinds
// the same way, so the two must change together.
void TeamRecord::AddLimitCount(i32 id, i32 delta) {
    auto add = [this](TeamLimit which, i32 d) {
        SetLimit(which, static_cast<u16>(GetLimit(which) + d));
    };
    if (Is_Structure(id)) {
        if (id == LAIR || id == PORTAL) {
            add(LIMIT_LARGE_CAPACITY, delta);
        } else if (id == SAT_LINK) {
            add(LIMIT_TOWER_CAPACITY, delta);
        } else if (Limit_Is_Tower(id)) {
            add(LIMIT_TOWERS_USED, delta);
        } else if (id == TEMPLE) {
            add(LIMIT_POPULATION_CAPACITY, delta);
            // Integer division drops the fraction towards zero, so joining and leaving cancel: a
            // value of 8 adds 4 and later takes 4 away.
            add(LIMIT_LARGE_CAPACITY, delta * 6 / 10);
        } else {
            add(LIMIT_POPULATION_CAPACITY, delta);
        }
    } else {
        // The used population is read back as signed: 3 in use with 5 leaving is stored as 65534,
        // reads as -2 and is set to 0.
        if (Limit_Is_Large_Monster(id))
            add(LIMIT_LARGE_USED, delta);
        else if (id == MCC)
            add(LIMIT_POPULATION_CAPACITY, delta);
        else
            add(LIMIT_POPULATION_USED, delta);
        // More units leaving than were counted must not wrap to a full count.
        if (static_cast<i16>(GetLimit(LIMIT_POPULATION_USED)) < 0)
            SetLimit(LIMIT_POPULATION_USED, 0);
    }
    MarkResourceDisplayDirty();
}

// Returns 1 when one more fits, 0 for no population room, -1 for no tower room and -2 for no large
// monster room. Refusals may be nonzero, so callers must not treat the result as a plain truth
// value.
i32 TeamRecord::CheckUnitLimit(i32 id) const {
    auto room = [this](TeamLimit capacity, TeamLimit used) {
        // The difference is signed, so a team over its limit has negative room: capacity 20 with
        // 23 used gives -3.
        return static_cast<i32>(GetLimit(capacity)) - static_cast<i32>(GetLimit(used));
    };
    const i32 value = Population_Of(id);
    if (Limit_Is_Large_Monster(id))
        return room(LIMIT_LARGE_CAPACITY, LIMIT_LARGE_USED) < value ? -2 : 1;
    if (Limit_Is_Tower(id)) return room(LIMIT_TOWER_CAPACITY, LIMIT_TOWERS_USED) < value ? -1 : 1;
    // Other structures use up no limit, so they always fit. Towers had to be sorted out above, as
    // their ids also lie in the structure range.
    if (Is_Structure(id)) return 1;
    return room(LIMIT_POPULATION_CAPACITY, LIMIT_POPULATION_USED) >= value ? 1 : 0;
}

// The three totals are overwritten, not added to, and stay 0 when no unit reports a queued cost.
void TeamRecord::SumQueuedLimitUse(const UnitContainer* container, i32* a, i32* b, i32* c) {
    *a = *b = *c = 0;
    Walk_Run(container, NULL_IN_RUN, [&](UnitNode* n) {
        i32 pa = 0, pb = 0, pc = 0;
        if (n->unit->ProducerQueuedCost(&pa, &pb, &pc)) {
            *a += pa;
            *b += pb;
            *c += pc;
        }
        return false;
    });
}

void TeamRecord::OnAddNode(UnitContainer* child, UnitNode* node, i32 counted) {
    UnitContainer::OnAddNode(child, node, counted);
    // An uncounted node is attached by the base class but moves no limit.
    if (!counted) return;
    K2Object* unit = node->unit;
    // A doppelganger keeps its own place whatever it has copied.
    const i32 id = unit->GetKindCopy() == DOPPELGANGER ? DOPPELGANGER : unit->ID();
    AddLimitCount(id, Population_Of(id));
    // Counts structures added, not those standing: OnRemoveNode does not lower it.
    if (Is_Structure(id)) SetLimit(LIMIT_STRUCTURES_ADDED, GetLimit(LIMIT_STRUCTURES_ADDED) + 1);

    if ((tribe != 0 && tribe != 2) || baseCount < 1) return;
    i64 areaSum = 0;
    for (const Base* b : bases) {
        if (!b) continue;
        const i64 w = Point_X(b->area[1]) - Point_X(b->area[0]);
        const i64 h = Point_Y(b->area[1]) - Point_Y(b->area[0]);
        areaSum += w * h;
    }
    // Allows 15 structures for each million square units of base area: one base of 2000 by 1000
    // sets the flag once 30 have been added.
    if (GetLimit(LIMIT_STRUCTURES_ADDED) >= static_cast<double>(areaSum) * 0.000001 * 15)
        shortageFlags |= BASES_CROWDED;
}

void TeamRecord::OnRemoveNode(UnitContainer* child, UnitNode* node) {
    UnitContainer::OnRemoveNode(child, node);
    K2Object* unit = node->unit;
    const i32 copy = unit->GetKindCopy();
    i32 id = unit->ID();
    // An eagle that carries another kind's copy is taken off under that kind, not under its own
    // id. A copy of 0 or less leaves the id as it is.
    if (copy == DOPPELGANGER || (id == EAGLE && copy > 0 && copy != EAGLE)) id = copy;
    AddLimitCount(id, -Population_Of(id));
}

// Reports the limits a kind would take, with a negative number for capacity it brings. A temple of
// value 10 gives population -10 and large -6. Without a definition it returns 0 and leaves all
// three at 0.
i32 GetUnitLimitUse(i32 id, i32* population, i32* large, i32* towers) {
    *population = *large = *towers = 0;
    const ObjectDef* d = Find_Definition(id);
    if (!d) return 0;
    const i32 v = d->GetPopulation();
    if (Limit_Is_Large_Monster(id))
        *large = v;
    else if (Limit_Is_Tower(id))
        *towers = v;
    else if (id == LAIR || id == PORTAL)
        *large = -v;
    else if (id == SAT_LINK)
        *towers = -v;
    else if (id == TEMPLE) {
        *population = -v;
        *large = -(6 * v) / 10;
    } else if (id == MCC || Is_Structure(id))
        *population = -v;
    else
        *population = v;
    return 1;
}

// Includes the doppelganger, 1052. An id added here changes the counting, the room check and the
// reported use together.
bool Limit_Is_Large_Monster(i32 id) {
    switch (id) {
        case 1052:
        case 1054:
        case 1108:
        case 1112:
        case 1115:
        case 1120:
        case 1121:
            return true;
        default:
            return false;
    }
}

bool Limit_Is_Tower(i32 id) {
    return id == 1536 || id == 1539 || id == 1545 || id == 1546;
}
