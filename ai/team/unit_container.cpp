/*
 * Keeps the container tree in step with the chain of unit nodes. A node joining or leaving is
 * reported upwards from child to parent, and each level corrects its own first node and count. The
 * neighbour searches rely on those counts to skip empty containers, and only empty children may be
 * linked or unlinked, so the tree can change without touching the chain.
 */
#include "ai/team/unit_container.h"

#include "engine/base/game_services.h"

u32 Unit_Node_Serial = 0;

void Container_Fatal(i32 code) {
    Report_System_Error(code, "%s", "");
}

UnitContainer::~UnitContainer() {
    while (firstChild) {
        // The child is unlinked before it is deleted, and its own destructor then deletes the
        // children below it.
        UnitContainer* c = firstChild;
        firstChild = c->nextSibling;
        c->parent = nullptr;
        delete c;
    }
}

i32 UnitContainer::DoSL(SaveLoadManager*) {
    return 1;
}

i32 UnitContainer::SL(SaveLoadManager*) {
    return 1;
}

i32 UnitContainer::CountInProduction(i32) {
    return 0;
}

i32 UnitContainer::AddChild(UnitContainer* child) {
    if (child->count > 0) return 0;
    child->nextSibling = firstChild;
    child->parent = this;
    firstChild = child;
    return 1;
}

i32 UnitContainer::RemoveChild(UnitContainer* child) {
    if (child->count > 0) Container_Fatal(72616);
    // Walks the links rather than the children, so the first child needs no case of its own.
    for (UnitContainer** at = &firstChild; *at; at = &(*at)->nextSibling) {
        if (*at != child) continue;
        *at = child->nextSibling;
        child->nextSibling = nullptr;
        child->parent = nullptr;
        return 1;
    }
    Container_Fatal(847572);
}

UnitNode* UnitContainer::LastNode() const {
    UnitNode* n = firstNode;
    // A count of 3 takes two steps from the first node.
    for (i32 i = 1; i < count && n; ++i) n = n->next;
    return count > 0 ? n : nullptr;
}

// Looks for the nearest sibling with units that stands earlier in the list, and climbs a level
// when there is none.
UnitNode* UnitContainer::NodeBefore() const {
    for (const UnitContainer* c = this; c->parent; c = c->parent) {
        const UnitContainer* nearest = nullptr;
        const UnitContainer* s = c->parent->firstChild;
        for (; s && s != c; s = s->nextSibling)
            if (s->count > 0) nearest = s;
        if (!s) Container_Fatal(32721);
        if (nearest) return nearest->LastNode();
    }
    return nullptr;
}

UnitNode* UnitContainer::NodeAfter() const {
    for (const UnitContainer* c = this; c->parent; c = c->parent)
        for (const UnitContainer* s = c->nextSibling; s; s = s->nextSibling)
            if (s->count > 0) return s->firstNode;
    return nullptr;
}

void UnitContainer::OnAddNode(UnitContainer* child, UnitNode* node, i32 counted) {
    if (!child) Container_Fatal(2053101);
    if (child->parent != this) Container_Fatal(2053102);
    const UnitContainer* c = firstChild;
    while (c && c != child && c->count == 0) c = c->nextSibling;
    // The child's first node starts this run only when all children before it are empty. This must
    // be set before the parent is told, because the parent copies it from here.
    if (c == child) firstNode = child->firstNode;
    if (parent) parent->OnAddNode(this, node, counted);
    ++count;
}

void UnitContainer::OnRemoveNode(UnitContainer* child, UnitNode* node) {
    if (!child) Container_Fatal(2053103);
    if (child->parent != this) Container_Fatal(2053104);
    if (count <= 0) Container_Fatal(2053105);
    // The node must still be linked, as its next becomes the new start of the run.
    if (node == firstNode) firstNode = node->next;
    if (parent) parent->OnRemoveNode(this, node);
    --count;
}
