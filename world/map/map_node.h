// One object-grid cell: the objects whose drawing area starts there, in a
// doubly linked list of nodes in insertion order, and the cell's map events.
#pragma once

#include "platform/types.h"

class K2Object;
class SaveLoadManager;
struct MapEventEntry;

// A node of the engine's 16-byte pool. Links are node numbers (pool index
// + 1, 0 = none), so a node keeps its 16 bytes beside a 64-bit object
// pointer; an object's draw value is the number of its node.
struct Node {
    K2Object* object;
    u32 prev;
    u32 next;

    i32 SL(SaveLoadManager* s);
};
static_assert(sizeof(Node) == 16);

Node* Node_At(u32 number);
u32 Node_Number(const Node* node);

// The kinds of node a saved game names.
enum NodeKind : i32 { NODE_TILE = 0, NODE_OBJECT = 1, NODE_SHADOW = 2, NODE_SELECTOR = 3 };

struct MapNode {
    u32 first = 0;
    u32 last = 0;
    u8 drawFlag = 1;  // 0: not searched for drawing
    // The map events covering the cell, the last registered first. The count
    // holds every area the event table can register.
    MapEventEntry* events = nullptr;
    u16 eventCount = 0;

    i32 Insert(K2Object* object);
    i32 Remove(K2Object* object);
    void InsertLoadNode(Node* node);
    // Returns every node to the pool (the objects are not touched).
    void FreeNodes();
    i32 SL(SaveLoadManager* s);
    void AddEventEntry(i16 slot, MapEventEntry* entry);
    i32 RemoveEventEntry(i16 slot);
    void PostEvents(K2Object* unit);
};
