// A base of a team: a rectangle of the map with a centre, the groups of the
// units in it (one of them its main group) and the running sums the
// computer players plan with: combat values per class and structure counts.
#pragma once

#include "ai/cmdgroup/cmd_group.h"
#include "ai/team/group.h"

constexpr i32 BASE_STRUCTURE_ENTRIES = 57;
constexpr i32 BASE_STRUCTURE_FIRST = 1501;
constexpr i32 BASE_STRUCTURE_IDS = 55;  // 1501..1555; the last two entries never match
constexpr i32 BASE_RESERVED_BLOCK = 120;

struct StructureCount {
    i32 type;
    i32 count;
};

enum BaseKind : u8 { BASE_DEFAULT = 0, BASE_FIRST = 1, BASE_LATER = 2 };

class Base : public UnitContainer {
  public:
    // With a main group when asked.
    explicit Base(bool withMainGroup);
    // Unregisters its map event, then deletes its groups.
    ~Base() override;

    i32 DoSL(SaveLoadManager* s) override;
    i32 SL(SaveLoadManager* s) override;
    // The sums and counts follow counted units in and every unit out.
    void OnAddNode(UnitContainer* child, UnitNode* node, i32 counted) override;
    void OnRemoveNode(UnitContainer* child, UnitNode* node) override;
    i32 CountInProduction(i32 type) override;
    // The kept sums.
    void GetCombatValueByClass(i32* a1, i32* a2, i32* b1, i32* b2) override;

    // A new group made a child of the base; null when memory runs out.
    Group* NewGroup();
    CmdGroup* NewCmdGroup();
    // A group of one unit of each listed type, taken from the main group or
    // else the team's pool group; null (and no group) when none is found.
    Group* NewGroupOfTypes(const i32* types, i32 n);
    // Structure ids 1501..1999 from the structure counts, others counted.
    i32 CountType(i32 type) const;
    // Existing, changing into, being built, queued elsewhere and under
    // construction in the base area.
    i32 CountTypePlanned(i32 type);
    // Only ids with an entry.
    void AddStructureCount(i32 type, i32 delta);
    // Clips the rectangle to the map and takes it, its centre raised to the
    // ground and the centre's region; 0 and no change when wholly outside.
    i32 SetArea(u32 c1, u32 c2);

    u8 reservedFlag = 0;
    i16 centre[3] = {};
    i32 centreRegion = 0;
    i32 combatA[2] = {};
    i32 combatB[2] = {};
    i32 peakWorkers = 0;
    u32 area[2] = {};
    u8 kind = BASE_DEFAULT;
    u8 placementSide = 1;
    i32 garrisonKind = 0;
    i32 reserved1 = 0;
    i32 reserved2 = 0;
    u8 reservedBlock[BASE_RESERVED_BLOCK] = {};
    i32 reserved3 = 0;
    i32 keepGarrison = 0;
    Group* mainGroup = nullptr;
    StructureCount structureCounts[BASE_STRUCTURE_ENTRIES] = {};
    i16 mapEventSlot = -1;

  private:
    i32 SL_Groups(SaveLoadManager* s);
    i32 SL_Fields(SaveLoadManager* s);
    void Count_Unit(K2Object* unit, i32 sign);
};
