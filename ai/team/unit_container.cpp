#include "ai/team/unit_container.h"

u32 Unit_Node_Serial = 0;

UnitContainer::~UnitContainer() {
    FreeNodes();
}

UnitNode* UnitContainer::FindNode(const K2Object* unit) const {
    UnitNode* n = firstNode;
    for (i32 i = 0; i < count && n; ++i, n = n->next)
        if (n->unit == unit) return n;
    return nullptr;
}

UnitNode* UnitContainer::AddUnit(K2Object* unit, bool rebuilt) {
    if (!unit) return nullptr;
    if (UnitNode* found = FindNode(unit)) return found;
    auto* node = new UnitNode{rebuilt ? 0 : Unit_Node_Serial++, unit, nullptr, 0};
    if (count == 0) {
        firstNode = node;
    } else {
        UnitNode* last = firstNode;
        while (last->next) last = last->next;
        last->next = node;
    }
    ++count;
    OnAddNode(node);
    return node;
}

i32 UnitContainer::RemoveUnit(K2Object* unit) {
    UnitNode* prev = nullptr;
    UnitNode* n = firstNode;
    for (i32 i = 0; i < count && n; ++i, prev = n, n = n->next) {
        if (n->unit != unit) continue;
        OnRemoveNode(n);
        (prev ? prev->next : firstNode) = n->next;
        --count;
        delete n;
        if (count == 0) firstNode = nullptr;
        return 1;
    }
    return 0;
}

void UnitContainer::FreeNodes() {
    UnitNode* n = firstNode;
    for (i32 i = 0; i < count && n; ++i) {
        UnitNode* next = n->next;
        delete n;
        n = next;
    }
    firstNode = nullptr;
    count = 0;
}
