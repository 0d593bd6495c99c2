// Unit containers: all units of a team lie in one chain of unit nodes, and
// every container (the team, its bases, their groups) names one run of that
// chain, its first node and its unit count.
#pragma once

#include "platform/types.h"

class K2Object;
class SaveLoadManager;

struct UnitNode {
    u32 serial;  // 0 for a node rebuilt from a saved game
    K2Object* unit;
    UnitNode* next;
    u8 ready;
};

class UnitContainer {
  public:
    UnitContainer() = default;
    UnitContainer(const UnitContainer&) = delete;
    UnitContainer& operator=(const UnitContainer&) = delete;

    virtual i32 DoSL(SaveLoadManager* s) = 0;
    // Frees the nodes of the container's run.
    virtual ~UnitContainer();
    // Told after a node joins and before one leaves the run.
    virtual void OnAddNode(UnitNode* node) {}
    virtual void OnRemoveNode(UnitNode* node) {}
    virtual i32 SL(SaveLoadManager* s) = 0;
    virtual i32 GetGroupType() { return 0; }

    // Appends the unit to the end of the run with a new serial (or 0 when
    // rebuilt); a unit already in the run stays where it is.
    UnitNode* AddUnit(K2Object* unit, bool rebuilt = false);
    // 1 when the unit was in the run and left it.
    i32 RemoveUnit(K2Object* unit);
    UnitNode* FindNode(const K2Object* unit) const;
    void FreeNodes();

    UnitNode* firstNode = nullptr;  // meaningful only while count > 0
    i32 count = 0;
    UnitContainer* parent = nullptr;
    UnitContainer* firstChild = nullptr;
    UnitContainer* nextSibling = nullptr;
};

// The program-wide counter new nodes take their serial from.
extern u32 Unit_Node_Serial;
