// The singly linked lists behind the per-team registries: a node holds an
// object and the next node. Unlinking reports where the node stood, since the
// released reference names its call site by that.
#pragma once

#include "core/object/k2object.h"

enum NodePlace : i32 { NODE_ONLY = 0, NODE_HEAD = 1, NODE_LATER = 2 };

// Appends a node at the tail of the list.
template <typename Node>
void Append_Node(Node** head, Node* node) {
    node->next = nullptr;
    Node** at = head;
    while (*at) at = &(*at)->next;
    *at = node;
}

// Unlinks the first node holding the object; null when no node holds it.
template <typename Node, typename Get>
Node* Unlink_Node(Node** head, K2Object* object, Get holder, NodePlace* place) {
    for (Node** at = head; *at; at = &(*at)->next) {
        Node* node = *at;
        if (holder(node) != object) continue;
        *place = at != head ? NODE_LATER : node->next ? NODE_HEAD : NODE_ONLY;
        *at = node->next;
        return node;
    }
    return nullptr;
}

// Frees every node, without releasing anything.
template <typename Node>
void Free_Nodes(Node** head) {
    while (Node* node = *head) {
        *head = node->next;
        delete node;
    }
}
