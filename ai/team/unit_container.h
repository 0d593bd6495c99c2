// Unit containers: a team's units are kept in a tree (the team, its bases,
// their groups) over one singly linked chain of unit nodes. Only groups hold
// nodes; every container names one contiguous run of the chain, its first
// node and its unit count, and a parent's run is its children's runs in
// child-list order. A walk over a container is one walk over its run.
#pragma once

#include "platform/types.h"

class K2Object;
class SaveLoadManager;
struct HeroItemInventory;

struct UnitNode {
    u32 serial;  // 0 for a node rebuilt from a saved game; nothing reads it
    K2Object* unit;
    UnitNode* next;
    u8 ready;  // the unit has finished its command group's current step
};

class UnitContainer {
  public:
    UnitContainer() = default;
    UnitContainer(const UnitContainer&) = delete;
    UnitContainer& operator=(const UnitContainer&) = delete;

    virtual i32 DoSL(SaveLoadManager* s);
    // Deletes the child containers.
    virtual ~UnitContainer();
    // Told by a child after a node joined (counted: a new unit, not a loaded
    // one) and before one leaves the child's run.
    virtual void OnAddNode(UnitContainer* child, UnitNode* node, i32 counted);
    virtual void OnRemoveNode(UnitContainer* child, UnitNode* node);
    virtual i32 SL(SaveLoadManager* s);
    // 1 group, 2 command group, 0 any other container.
    virtual i32 GetGroupType() { return 0; }
    virtual i32 CountInProduction(i32 type);
    virtual i32 Poll() { return 1; }
    // The two combat values summed apart for units without and with
    // property flag bit 2. Outputs start at 0.
    virtual void GetCombatValueByClass(i32* a1, i32* a2, i32* b1, i32* b2);
    virtual void SumCombatValue(i32* first, i32* second);
    virtual void SumCombatValueInRect(i32* first, i32* second, u32 c1, u32 c2);
    // Each unit adds its weapons' special items to the inventory (none is
    // fatal); each armed unit applies its charged weapons again. 1.
    virtual void CollectItems(HeroItemInventory* inventory);
    virtual i32 ReapplyItemWeapons();

    // The tree. AddChild refuses (0) a child that holds units and puts the
    // child first; RemoveChild takes only an empty child of this container.
    i32 AddChild(UnitContainer* child);
    i32 RemoveChild(UnitContainer* child);
    // The chain nodes just before and after this container's run; null at
    // the chain's ends.
    UnitNode* NodeBefore() const;
    UnitNode* NodeAfter() const;
    // The run's last node; null when empty.
    UnitNode* LastNode() const;

    // Queries over the run.
    K2Object* FindType(i32 type) const;
    // type 0 = any; every bit of flags set.
    K2Object* FindTypeWithFlags(i32 type, i32 flags) const;
    i32 CountType(i32 type) const;
    // The first unit of the run for which accept holds; null when none.
    K2Object* FindFirst(bool (*accept)(K2Object* unit, const void* context),
                        const void* context) const;
    // Equal corners: no area test.
    i32 CountInRect(i32 type, i32 flags, u32 c1, u32 c2) const;
    // As CountInRect, storing up to max units; a null count gives 0 at once.
    i32 CollectInRect(i32 type, i32 flags, u32 c1, u32 c2, K2Object** out, i32 max,
                      i32* count) const;
    // The abbots, temples and command centres, up to max.
    i32 CollectBuildCenters(K2Object** out, i32 max, i32* count) const;
    i32 CountKiWorkers() const;
    i32 CountOreWorkers() const;

    UnitNode* firstNode = nullptr;  // meaningful only while count > 0
    i32 count = 0;
    UnitContainer* parent = nullptr;
    UnitContainer* firstChild = nullptr;  // the newest child
    UnitContainer* nextSibling = nullptr;
};

// The units of a container that pass every given test: type (0 any),
// allFlags (every bit), exclFlags (not every bit), priorityBelow (their
// group's priority below it), rect (two corners) and predicate. Stored into
// out up to max, or only counted when out is null. The number.
i32 CollectUnitsFiltered(const UnitContainer* container, i32 type, i32 allFlags, i32 exclFlags,
                         i32 priorityBelow, const u32* rect, K2Object** out, i32 max,
                         i32 (*predicate)(K2Object* unit));

// The containers' fatal reports, which carry only their code.
[[noreturn]] void Container_Fatal(i32 code);

// The program-wide counter new nodes take their serial from.
extern u32 Unit_Node_Serial;
