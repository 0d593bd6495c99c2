// A command group: a group that runs a small program of records, one task
// for the whole group at a time (move, attack, wait, meet the other groups
// of its wave, have something made, change kind ...). It moves on when its
// units are done, when a wait expires, or at once when the task takes no
// time; when the program ends or its units are gone it hands its units back
// to the base's main group and deletes itself.
#pragma once

#include "ai/team/group.h"
#include "platform/types.h"

class K2Object;
class Base;
class UnitContainer;
struct Cmd;

// The formation move's order buffer, shared by all groups.
constexpr i32 MAX_FILTER_CMD = 100;
// The enemy searches collect at most this many units.
constexpr i32 CMD_GROUP_COLLECT_MAX = 100;
// 30 ticks a second.
constexpr i32 CMD_GROUP_TICKS_PER_SECOND = 30;
// A group whose first unit is done waits this long for the others before a
// rendezvous.
constexpr i32 CMD_GROUP_REGROUP_TICKS = 300;
// Before any other record, a minute, then the group goes on without its
// stragglers.
constexpr i32 CMD_GROUP_STRAGGLER_TICKS = 1800;

// The unit orders the records give.
constexpr i32 GROUP_ORDER_ATTACK = 2000;
constexpr i32 GROUP_ORDER_ATTACK_WITH_WEAPON = 2008;
constexpr i32 GROUP_ORDER_MOVE = 3000;
constexpr i32 GROUP_ORDER_FORMATION_MOVE = 3004;
constexpr i32 GROUP_ORDER_CHANGE_KIND = 5000;
constexpr i32 GROUP_ORDER_KNIGHT_SPECIAL = 6023;

enum CmdRecordType : i32 {
    CMD_ATTACK_OBJECT = 1,
    CMD_ATTACK_NEAR_GROUP = 2,
    CMD_MOVE = 3,
    CMD_MOVE_IN_BASE = 8,
    CMD_MAKE = 9,
    CMD_BACK_TO_BASE = 10,
    CMD_WAIT = 11,
    CMD_ADVANCE_ON = 12,
    CMD_FORMATION_MOVE = 13,
    CMD_GIVE_BACK_RESERVE = 14,
    CMD_RENDEZVOUS = 15,
    CMD_WAIT_UNLOADED = 16,
    CMD_KNIGHTS_SPECIAL = 17,
    CMD_CHANGE_KIND = 18
};

// One step of a program; coordinates in a and b use their low 16 bits.
struct CmdRecord {
    CmdRecord() = default;
    CmdRecord(i32 type, i32 a, i32 b, i32 c) : type(type), a(a), b(b), c(c) {}
    i32 type = 0;
    i32 a = 0;
    i32 b = 0;
    i32 c = 0;
};

class CmdGroup : public Group {
  public:
    CmdGroup() { priority = 1; }
    // Frees its program.
    ~CmdGroup() override;

    // The command-group part of a saved game (after the group's part).
    i32 DoSL(SaveLoadManager* s) override;
    // The group's part, then the command-group part. A running group that
    // cannot save is fatal; a saved one that fails to load fails the load.
    i32 SL(SaveLoadManager* s) override;
    i32 GetGroupType() override { return 2; }
    i32 Poll() override;

    // The new node is ready.
    i32 AddUnit(K2Object* unit) override;
    // Unless locked, a lost builder of an expansion calls the expansion off
    // and the program goes on.
    i32 RemoveUnit(K2Object* unit) override;
    i32 IsCmdGroup() override { return 1; }
    i32 OnUnitIdle(K2Object* unit) override;
    // The others near the victim turn on its attacker while the group
    // advances or moves in formation: 1 when it ran.
    i32 OnUnitAttacked(K2Object* victim, K2Object* attacker) override;
    void Lock() override;
    void Unlock() override;
    // Ignored while locked; gives back the wait slot and the reserve.
    void Release() override;

    // Takes a copy of n records as the program: 0 when memory runs out.
    i32 AddCommand(const CmdRecord* records, i32 n);
    // Starts the program.
    i32 Start() { return Advance(); }
    // Takes the amounts from the team for this group: 0 when it cannot pay.
    i32 Reserve(i32 ki, i32 ore, i32 food);
    void SetWaitSlot(i32 slot);
    // Builds and starts an attack wave of the team (flag 0x20: it attacks
    // alone): 1, or 0 when no wait slot is free.
    static i32 GetNewWaitData(i32 teamIndex, i32 flags);

    // Runs the next records when the units are ready: 0 when the group is
    // gone (released), 1 while it lives.
    i32 Advance();
    // Every unit ready, or enough of them before a rendezvous, or some of
    // them long enough before any other record.
    bool IsReady();
    bool Stragglers_Left_Behind(i32 ready);
    // Executes records until one gives the group something to wait for (1),
    // or the program is over (0); -1 when a record released the group.
    i32 Run();
    // Every unit goes to the base's main group.
    void ReleaseUnits();
    // Each unit moves to its own place around the point.
    i32 FormationMove(u32 xy);

    CmdRecord* program = nullptr;
    i32 current = -1;
    i32 recordCount = 0;
    i32 hold = 0;
    i32 reserved = 0;
    i32 reserve[3] = {};  // ki, ore, food
    i32 waitUntil = 0;
    i32 waitSlot = -1;
    i32 arrivalCounted = 0;
    i32 regroupDeadline = -1;  // compared unsigned: -1 never passes
    u8 lockCount = 0;

  private:
    // The record handlers: 1 when there is something to wait for, 0 to go
    // straight on, -1 when the group was released.
    i32 Execute(const CmdRecord& r);
    i32 Attack_Object(i32 target);
    i32 Attack_Near_Group();
    i32 Move_To(i32 a, i32 b);
    i32 Move_In_Base();
    i32 Make(i32 id);
    i32 Back_To_Base();
    i32 Wait(i32 seconds);
    i32 Advance_On(i32 a, i32 b);
    i32 Give_Back_Reserve();
    i32 Rendezvous();
    i32 Wait_Unloaded();
    i32 Knights_Special();
    i32 Change_Kind(i32 id);

    // The enemies' units in the rectangle, up to CMD_GROUP_COLLECT_MAX.
    i32 Collect_Enemies(u32 c1, u32 c2, K2Object** out);
    // The order of a record for one unit.
    Cmd Order_For(K2Object* unit, i32 code) const;
    void Set_Ready(u8 ready);
    i32 Team_Index() const;
    Base* Own_Base() const;
    i32 SL_Program(SaveLoadManager* s);
};

// The lowest wait slot no group holds (its arrivals cleared); -1 when all
// are held.
i32 CmdGroup_FindFreeWaitSlot();
// The unit of the first property-flag class (0x80000, 8, 0x1000, 4) that
// has a member, nearest to the point (the earlier on a tie); the first unit
// when none belongs to any class.
K2Object* PickNearestByClass(K2Object* const* units, i32 n, u32 xy);

// The production planner's make operation that type-9 records call; null
// calls BuildAI_MakeItem. Tests put a stand-in planner here.
struct CmdGroupHooks {
    i32 (*makeItem)(i32 id, i32 teamIndex, TeamRecord* team, i32 baseSlot, UnitContainer* container,
                    i32* reason, i32* detail, i32* extra) = nullptr;
};
extern CmdGroupHooks CmdGroup_Hooks;

// The shared order buffer of the formation moves; cleared at game reset.
extern Cmd CmdGroup_OrderBuffer[MAX_FILTER_CMD];
