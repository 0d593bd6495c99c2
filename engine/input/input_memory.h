// Records of the input devices (device objects, function nodes, cursor
// tables, record buffers) come from the engine heap.
#pragma once

#include <atomic>
#include <cstddef>

// n bytes from the engine heap; null for a size the heap cannot name.
void* Input_New(std::size_t n);
// Frees a block from Input_New; null is ignored.
void Input_Delete(void* record);

// Takes a device's registered-function list away and frees every node;
// the device's input thread must have ended.
template <typename Node>
void Input_Free_List(std::atomic<Node*>& list) {
    Node* node = list.exchange(nullptr);
    while (node) {
        Node* next = node->next;
        Input_Delete(node);
        node = next;
    }
}
