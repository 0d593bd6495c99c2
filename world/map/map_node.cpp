// The object-grid cells' lists of nodes.
#include "world/map/map_node.h"

#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "engine/memory/node_pool.h"
#include "engine/memory/node_pool_state.h"
#include "world/world_hooks.h"

namespace {
constexpr i32 PENDING_EVENTS_OFF = 1024;  // a unit with this pending bit fires no events
}

Node* Node_At(u32 number) {
    if (number == 0 || number > Node16Pool.count || !Node16Pool.nodes) return nullptr;
    return reinterpret_cast<Node*>(Node16Pool.nodes + u64{number - 1} * sizeof(Node));
}

u32 Node_Number(const Node* node) {
    auto* at = reinterpret_cast<const u8*>(node);
    return static_cast<u32>((at - Node16Pool.nodes) / sizeof(Node)) + 1;
}

i32 MapNode::Insert(K2Object* object) {
    auto* node = static_cast<Node*>(Dbg_New_Node());
    if (!node) Report_System_Error(12006, "New_Node ERROR in MapNode::Insert\n");
    if (eventCount && object->IsUnit() && !object->TestPendingEffect(PENDING_EVENTS_OFF) &&
        World_Hooks.FireCellEvents)
        World_Hooks.FireCellEvents(this, object);
    node->object = object;
    InsertLoadNode(node);
    return 1;
}

void MapNode::InsertLoadNode(Node* node) {
    const u32 number = Node_Number(node);
    node->next = 0;
    node->prev = last;
    if (last) {
        Node_At(last)->next = number;
    } else {
        first = number;
    }
    last = number;
    node->object->SetDrawValue(static_cast<i32>(number));
}

i32 MapNode::Remove(K2Object* object) {
    // The object's link is its node; a link that does not lead back to the
    // object counts as none.
    Node* p = Node_At(static_cast<u32>(object->GetDrawValue()));
    if (!p || p->object != object) Report_System_Error(2053155, "%s", "");
    const u32 number = Node_Number(p);
    if (number == first) {
        first = p->next;
        if (first) {
            Node_At(first)->prev = 0;
        } else {
            last = 0;
        }
    } else if (number == last) {
        last = p->prev;
        Node_At(last)->next = 0;
    } else {
        if (!p->prev) {
            i16 pos[3];
            object->GetPosition(pos);
            Report_System_Error(2053156, "p->objPtr->ID() %d, p->objPtr->Position() %d %d %d  \n",
                                object->ID(), pos[0], pos[1], pos[2]);
        }
        if (!p->next) Report_System_Error(2053157, "%s", "");
        Node_At(p->prev)->next = p->next;
        Node_At(p->next)->prev = p->prev;
    }
    object->SetDrawValue(0);
    Dbg_Delete_Node(p);
    return 1;
}

// The objects may be gone already at the end of a battle: only the nodes go.
void MapNode::FreeNodes() {
    u32 number = first;
    while (number) {
        Node* p = Node_At(number);
        number = p->next;
        Dbg_Delete_Node(p);
    }
    first = last = 0;
}
