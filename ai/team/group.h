// A group: the leaf container that holds unit nodes. Every base has a main
// group for its units that belong to no other group; other groups are made
// by the computer players and the mission actions and take units from
// groups of lower priority.
#pragma once

#include "ai/team/unit_container.h"

class TeamRecord;

constexpr i32 GROUP_TAKE_MAX = 100;  // the taking operations move fewer

enum GroupMode : u8 { GROUP_PLAIN = 0, GROUP_AI = 1, GROUP_RESERVED = 2, GROUP_EXPANSION = 3 };

class Group : public UnitContainer {
  public:
    Group() = default;
    // Frees its nodes.
    ~Group() override;

    i32 DoSL(SaveLoadManager* s) override;
    i32 SL(SaveLoadManager* s) override;
    i32 GetGroupType() override { return 1; }

    // Puts the unit at the front of the run; the group takes a reference.
    virtual i32 AddUnit(K2Object* unit);
    // The unit leaves the run and the group gives its reference back; a
    // unit not in the group is fatal.
    virtual i32 RemoveUnit(K2Object* unit);
    virtual i32 IsCmdGroup() { return 0; }
    virtual i32 OnUnitIdle(K2Object* unit) { return 0; }
    virtual i32 OnUnitAttacked(K2Object* unit, K2Object* attacker) { return 0; }
    virtual void Lock() {}
    virtual void Unlock() {}
    // Every unit goes back to the base's main group, then the group leaves
    // its base and is deleted. Never for a main group.
    virtual void Release();

    // Removes and returns the first unit of the type; null when none.
    K2Object* RemoveFirstOfType(i32 type);
    // The parent's parent, or null.
    TeamRecord* GetTeam() const;

    // Moving units from groups of lower priority into this one: up to n
    // (below GROUP_TAKE_MAX, else nothing moves and the result is 0) of the
    // source's units whose property flags hold every bit of flags.
    i32 TakeUnits(UnitContainer* source, i32 flags, i32 n);
    // Armed units whose flags share a bit with anyFlags and none with
    // noneFlags; the second form also within the rectangle.
    i32 TakeArmedUnits(UnitContainer* source, i32 anyFlags, i32 noneFlags, i32 n);
    i32 TakeArmedUnitsInRect(UnitContainer* source, i32 anyFlags, i32 noneFlags, i32 n, u32 c1,
                             u32 c2);
    // Moves each listed unit from its group into this one.
    void AddUnits(K2Object* const* units, i32 n);
    // Links a loaded node at the front, counts it without recounting the
    // base's sums and takes no reference.
    void InsertNode(UnitNode* node);

    u8 mode = GROUP_PLAIN;
    i32 priority = 0;
    i32 reserved1 = 0;
    i32 reserved2 = 0;

  protected:
    // Unlinks the node that follows prev in the run (prev null: the first).
    void Unlink(UnitNode* prev, UnitNode* node);
    // Links a node at the front of the run.
    void Link_Front(UnitNode* node);
};
