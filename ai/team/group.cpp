/*
 * Keeps a group's units as a run of nodes within a longer list that goes on from one group to the
 * next. Linking and unlinking therefore also mend the pointer of the node before the run, and
 * count, not a null pointer, marks where the run ends. Adding and removing tell the parent, set
 * the unit's pointer to its group and keep one reference per node. Nodes from a saved game come in
 * through InsertNode instead.
 */
#include "ai/team/group.h"

#include <new>

#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/unit_run.h"
#include "engine/base/game_services.h"

namespace {

constexpr i32 NULL_IN_DELETED_GROUP = 7437367;
constexpr i32 UNIT_NOT_IN_GROUP = 2053107;
// Call-site codes of the group's references on its units.
constexpr u32 REF_GROUP_ADD = 99995101;
constexpr u32 REF_GROUP_REMOVE = 99995102;

}  // namespace

Group::~Group() {
    UnitNode* n = firstNode;
    for (i32 i = 0; i < count; ++i) {
        if (!n) Container_Fatal(NULL_IN_DELETED_GROUP);
        UnitNode* next = n->next;
        delete n;
        n = next;
    }
    firstNode = nullptr;
    count = 0;
}

void Group::Link_Front(UnitNode* node) {
    // An empty group has no first node to point at, so the new node leads straight to whatever
    // follows the group.
    node->next = count > 0 ? firstNode : NodeAfter();
    if (UnitNode* before = NodeBefore()) before->next = node;
    firstNode = node;
}

void Group::Unlink(UnitNode* prev, UnitNode* node) {
    if (prev) {
        prev->next = node->next;
        return;
    }
    if (UnitNode* before = NodeBefore()) before->next = node->next;
    // With one node left, node->next belongs to a later run and must not become this group's first
    // node. The test needs the old count, so callers lower it only after unlinking.
    firstNode = count == 1 ? nullptr : node->next;
}

i32 Group::AddUnit(K2Object* unit) {
    auto* node = new (std::nothrow) UnitNode{Unit_Node_Serial, unit, nullptr, 0};
    if (!node) Report_System_Error(337236, "Can't create unit node\n");
    ++Unit_Node_Serial;
    Link_Front(node);
    // The 1 marks the unit as counted, so the base adds it to its sums. InsertNode passes 0, as
    // those sums are loaded with the base.
    if (parent) parent->OnAddNode(this, node, 1);
    unit->SetGroupInfo(this);
    ++count;
    unit->AddRef(0, REF_GROUP_ADD);
    return 1;
}

void Group::InsertNode(UnitNode* node) {
    Link_Front(node);
    if (parent) parent->OnAddNode(this, node, 0);
    node->unit->SetGroupInfo(this);
    ++count;
}

i32 Group::RemoveUnit(K2Object* unit) {
    UnitNode* prev = nullptr;
    UnitNode* node = nullptr;
    Walk_Run(this, NULL_IN_RUN, [&](UnitNode* n) {
        // The assignment yields true and stops the walk, leaving prev on the node before the
        // match, or null when the match is first.
        if (n->unit == unit) return (node = n) != nullptr;
        prev = n;
        return false;
    });
    if (!node) Container_Fatal(UNIT_NOT_IN_GROUP);
    Unlink(prev, node);
    // The parent still reads the unit through the node here, so the node is deleted only
    // afterwards.
    if (parent) parent->OnRemoveNode(this, node);
    unit->SetGroupInfo(nullptr);
    --count;
    delete node;
    // Last, because the unit may go away with this reference.
    unit->Release(0, REF_GROUP_REMOVE);
    return 1;
}

K2Object* Group::RemoveFirstOfType(i32 type) {
    UnitNode* n =
        Walk_Run(this, NULL_IN_RUN, [&](UnitNode* node) { return node->unit->ID() == type; });
    if (!n) return nullptr;
    K2Object* unit = n->unit;
    RemoveUnit(unit);
    // The group's reference is already given back, so the caller receives none with the pointer.
    return unit;
}

void Group::Release() {
    auto* base = static_cast<Base*>(parent);
    // Each round takes the front unit and lowers count by one. In a main group the unit would come
    // straight back and the loop would never end.
    while (count > 0) {
        K2Object* unit = firstNode->unit;
        // The plain removal: a command group's own would run its program.
        Group::RemoveUnit(unit);
        base->mainGroup->AddUnit(unit);
    }
    base->RemoveChild(this);
    delete this;
}

TeamRecord* Group::GetTeam() const {
    return parent && parent->parent ? static_cast<TeamRecord*>(parent->parent) : nullptr;
}
