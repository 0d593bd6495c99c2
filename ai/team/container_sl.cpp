// A base and its groups in a saved game. Loading keeps the saved order of
// the groups and of the units inside each group, so that a loaded game plays
// on as the saved one and saves again to the same bytes. A group entry must
// name a live unit of the base's team that is in no group yet.
#include <vector>

#include "ai/cmdgroup/cmd_group.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/unit_run.h"
#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"

namespace {

constexpr i32 GROUP_PLAIN_TYPE = 1;
constexpr i32 GROUP_COMMAND_TYPE = 2;

struct Entry {
    u8 ready;
    K2Object* unit;
};

// The unit a loaded entry names, when it may join the group.
K2Object* Entry_Unit(const Group* g, i32 index) {
    K2Object* u = Saved_Instance(index);
    const TeamRecord* team = g->GetTeam();
    // A unit leaves its group as it dies: a dead member would stay listed
    // after its object is gone.
    if (!u || !u->IsUnit() || u->GetLifeState() == 1 || u->GetGroupInfo()) return nullptr;
    if (team && u->GetTeam() != team->teamNumber) return nullptr;
    return u;
}

// The child at the end of the list, where a loaded group goes.
void Append_Child(UnitContainer* parent, UnitContainer* child) {
    UnitContainer** at = &parent->firstChild;
    while (*at) at = &(*at)->nextSibling;
    *at = child;
    child->parent = parent;
}

}  // namespace

// A block that fails to load came from a file: the load fails. A running
// group that cannot save is the fatal report.
i32 Group::SL(SaveLoadManager* s) {
    if (Group::DoSL(s)) return 1;
    if (s->IsLoading()) return 0;
    Report_System_Error(861922, "Group::SL ERROR1");
}

i32 Group::DoSL(SaveLoadManager* s) {
    i32 n = count;
    if (!s->SL4(&n)) return 0;
    if (s->IsLoading()) {
        if (count != 0 || n < 0 || n > _gMaxInstances) return 0;
        std::vector<Entry> entries(static_cast<size_t>(n));
        for (Entry& e : entries) {
            i32 index = -1;
            if (!s->SL1(&e.ready) || !s->SL4(&index)) return 0;
            if (!(e.unit = Entry_Unit(this, index))) return 0;
        }
        // Linked at the front, last entry first.
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
            if (e->unit->GetGroupInfo()) return 0;
            InsertNode(new UnitNode{0, e->unit, nullptr, e->ready});
        }
    } else {
        bool ok = true;
        Walk_Run(this, NULL_IN_RUN, [&](UnitNode* node) {
            i32 index = node->unit->InstanceIndex();
            ok = s->SL1(&node->ready) && s->SL4(&index);
            return !ok;
        });
        if (!ok) return 0;
    }
    if (!s->SL1(&mode) || !s->SLBytes(&priority, 4) || !s->SL4(&reserved1) || !s->SL4(&reserved2))
        return 0;
    return !s->IsLoading() || mode <= GROUP_EXPANSION ? 1 : 0;
}

i32 Base::SL(SaveLoadManager* s) {
    if (DoSL(s)) return 1;
    if (s->IsLoading()) return 0;
    Report_System_Error(801427, "Base::SL ERROR 1");
}

i32 Base::SL_Groups(SaveLoadManager* s) {
    if (!s->IsLoading()) {
        for (UnitContainer* c = firstChild; c; c = c->nextSibling) {
            i32 type = c->GetGroupType();
            u8 main = c == mainGroup ? 1 : 0;
            if (!s->SL4(&type) || !c->SL(s) || !s->SL1(&main)) return 0;
        }
        i32 end = 0;
        return s->SL4(&end);
    }
    if (firstChild) return 0;
    for (;;) {
        i32 type = 0;
        if (!s->SL4(&type)) return 0;
        if (type == 0) break;
        // Only a loaded block reaches here: a group it cannot make or
        // load fails the load, the groups made so far kept for the game's
        // end.
        Group* g = nullptr;
        if (type == GROUP_PLAIN_TYPE)
            g = new Group();
        else if (type == GROUP_COMMAND_TYPE)
            g = new CmdGroup();
        else
            return 0;
        Append_Child(this, g);
        if (!g->SL(s)) return 0;
        u8 main = 0;
        if (!s->SL1(&main)) return 0;
        // A command group gives its units to the main group when it ends;
        // a group-AI group is deleted when its units have gone home.
        if (main && (g->IsCmdGroup() || g->mode == GROUP_AI)) return 0;
        if (main) mainGroup = g;
    }
    return 1;
}

i32 Base::SL_Fields(SaveLoadManager* s) {
    if (!s->SL1(&reservedFlag) || !s->SL2(&centre[0]) || !s->SL2(&centre[1]) ||
        !s->SL2(&centre[2]) || !s->SL4(&centreRegion))
        return 0;
    i32* const words[] = {&combatA[0],
                          &combatA[1],
                          &combatB[0],
                          &combatB[1],
                          &peakWorkers,
                          reinterpret_cast<i32*>(&area[0]),
                          reinterpret_cast<i32*>(&area[1])};
    for (i32* w : words)
        if (!s->SL4(w)) return 0;
    if (!s->SL1(&kind) || !s->SL1(&placementSide) || !s->SL4(&garrisonKind) ||
        !s->SL4(&reserved1) || !s->SL4(&reserved2) ||
        !s->SLBytes(reservedBlock, sizeof reservedBlock) || !s->SL4(&reserved3) ||
        !s->SL4(&keepGarrison))
        return 0;
    for (StructureCount& e : structureCounts)
        if (!s->SL4(&e.type) || !s->SL4(&e.count)) return 0;
    return s->SL2(&mapEventSlot);
}

i32 Base::DoSL(SaveLoadManager* s) {
    if (!SL_Groups(s) || !SL_Fields(s)) return 0;
    // Units join the main group: a loaded base needs one.
    return !s->IsLoading() || mainGroup ? 1 : 0;
}
