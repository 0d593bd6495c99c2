// The selection's surroundings: a map with its path grid and battle view,
// objects that join and leave the selection as units do, the game's teams
// and machines, a driven clock, the keyboard's modifier keys, and the hooks
// of the battle interface recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/select/filter_destination.h"
#include "control/select/unit_control.h"
#include "control/select/unit_control_hooks.h"
#include "core/defs/object_def.h"
#include "core/shell/game_info.h"
#include "engine/input/keyboard_api.h"
#include "platform/clock.h"
#include "platform/input_feed.h"
#include "tests/support/stand_in_machine.h"
#include "tests/world/pick_dest_fixture.h"

namespace select_test {

using world_test::Fatal;
using world_test::Fatal_Of;
using world_test::P;

// Builds a small battle around the selection code and takes it down again. On top of PickDestEnv,
// the set-up of SelectEnv adds teams, a fresh Unit_Control, recording hooks, a driven clock and a
// keyboard. Add makes a Piece and keeps it; the piece's JoinSelection goes through AddToSelection
// into the global selection, and its marker remembers whether it got in. The hooks write to g_log,
// which a test reads back through Count_Of. Selection, hooks and log are global, so they must be
// reset around each test.
constexpr u8 KEY_LSHIFT = 0x2A;
constexpr u8 KEY_LCTRL = 0x1D;

// A definition that answers its id and attribute flags.
class KindDef final : public ObjectDef {
  public:
    KindDef(i32 id, i32 attributes) : id(id), attributes(attributes) {}
    i32 GetID() const override { return id; }
    i32 GetResSize() const override { return 0; }
    i32 SetRes(const void*, i32) override { return 0; }
    const char* GetName() const override { return "kind"; }
    i32 GetFlags() const override { return attributes; }
    i32 id;
    i32 attributes;
};

// An object of the battle with what the selection reads of a unit: it joins
// the selection as a unit's select operation does (refused when dormant or
// carried without riding), keeps its group mask, its current order and the
// spreading's pending bit, and blocks the path grid while on the map.
class Piece : public world_test::TestUnit {
  public:
    Piece(u16 id, i32 px, i32 py, i32 team = 0) : TestUnit(id, px, py, team) {}
    // Takes the piece out of the selection, the groups and the map while it still exists, so that
    // none of them is left naming a destroyed object. Virtual calls made here reach Piece's own
    // overrides, even for an object of a class derived from it.
    ~Piece() override {
        LeaveSelection();
        RemoveUnitFromGroups(this);
        if (inMap) RemoveFromMap();
    }
    void JoinSelection() override {
        // A set marker makes a second join do nothing. When AddToSelection refuses, as with a full
        // selection, the marker stays 0.
        if (dormant || (loaded && !riding) || marker) return;
        if (AddToSelection(this)) marker = 1;
    }
    void LeaveSelection() override {
        if (marker && RemoveFromSelection(this)) marker = 0;
    }
    i32 IsMarkerShown() override { return marker; }
    i32 IsSelected() override { return acceptsCommands; }
    // Group bits sit one place up: n = 0 uses the mask value 2. The cast keeps the low 16 bits, so
    // n = 14 is the highest bit that can read as set.
    i16 TestUpgradeBit(i32 n) override { return static_cast<i16>(groupMask & (1 << (n + 1))); }
    void SetUpgradeBit(i32 n) override { groupMask |= 1 << (n + 1); }
    void ClearUpgradeBit(i32 n) override { groupMask &= ~(1 << (n + 1)); }
    i32 IsDormant() override { return dormant; }
    i32 IsLoaded() override { return loaded; }
    i32 IsRiding() override { return riding; }
    i32 IsHero() override { return hero; }
    i32 GetLayer() override { return layer; }
    i32 IsGroundUnit() override { return layer == 0; }
    i32 MutateTargetId() override { return form; }
    i32 GetLevel() override { return level; }
    i32 GetRefCount() override { return 1; }
    ObjectDef* GetDefinition() override { return definition; }
    // One match in either mask is enough, and the answer is 1 or 0, whereas TestPendingEffect
    // returns the matching bits themselves.
    i32 TestEffect(i32 m1, i32 m2) override { return (effects1 & m1) || (effects2 & m2); }
    Cmd* GetOrder(Cmd* out) override {
        *out = order;
        return out;
    }
    void SetPendingEffect(i32 bits) override { pending |= bits; }
    void ClearPendingEffect(i32 bits) override { pending &= ~bits; }
    i32 TestPendingEffect(i32 bits) override { return pending & bits; }
    i32 Insert2Map() override {
        // A piece already on the map is refused with -1, which keeps AddBlock from running twice
        // for it.
        if (inMap) return -1;
        K2ObjChild::Insert2Map();
        if (Path_Map) Path_Map->AddBlock(this);
        return 1;
    }
    i32 RemoveFromMap() override {
        // The block goes before the base class takes the piece off the map, the reverse of the
        // order in Insert2Map.
        if (IsInPathMap()) Path_Map->RemoveBlock(this);
        return K2ObjChild::RemoveFromMap();
    }
    i32 IsInserted() override { return inMap; }
    void Move(i32 px, i32 py) { SetPositionRaw(Pack_XY(px, py), z); }

    i32 marker = 0;
    i32 acceptsCommands = 1;
    i32 groupMask = 0;
    i32 dormant = 0;
    i32 loaded = 0;
    i32 riding = 0;
    i32 hero = 0;
    i32 layer = 0;
    i32 form = 0;
    i32 level = 0;
    i32 effects1 = 0;
    i32 effects2 = 0;
    i32 pending = 0;
    Cmd order{};
    ObjectDef* definition = nullptr;
};

class StandInTeam final : public Team {
  public:
    StandInTeam(i32 number, i32 computer) : number(number), computer(computer) {}
    i32 Number() const override { return number; }
    i32 Kind() const override { return 0; }
    i32 IsComputer() const override { return computer; }
    // The range is checked before the array is read, so a negative or too large team counts as not
    // allied. Each team has its own array: an alliance is mutual only when both sides set their
    // entry.
    i32 IsAllied(i32 t) const override { return t >= 0 && t < MAX_TEAMS && allied[t]; }
    void DrawStatusLine(i32, i32, i32, i32) override {}
    i32 IsDefeated() const override { return defeated ? 1 : 0; }
    i32 SL(SaveLoadManager*) override { return 1; }
    i32 number;
    i32 computer;
    bool allied[MAX_TEAMS] = {};
    bool defeated = false;
};

// What the hooks were asked, in order ("panel 1", "sound 118", ...).
inline std::vector<std::string> g_log;

class SelectEnv : public world_test::PickDestEnv {
  protected:
    void SetUp() override {
        PickDestEnv::SetUp();
        // 4 by 3 cells give a view of 256 by 192 pixels, so a cell is 64 pixels a side.
        CurrentMap->viewSizeCells = Pack_XY(4, 3);
        Map_ScrollTo(P(64, 64));
        Map_ScrollTo(P(0, 0));  // the view: (0, 0) to (255, 191)
        ASSERT_EQ(CreateGameInfoManager(), 1);
        // Needs the manager made just above, because Add_Teams fetches it and uses it without a
        // null check.
        Add_Teams(2);
        Unit_Control = UnitControlState{};
        ResetUnitControl();
        g_log.clear();
        Unit_Control_Hooks.panelEvent = [](i32 e) {
            g_log.push_back("panel " + std::to_string(e));
        };
        Unit_Control_Hooks.playSound = [](i32 id) {
            g_log.push_back("sound " + std::to_string(id));
        };
        Unit_Control_Hooks.cancelPlacement = [] { g_log.push_back("cancel placement"); };
        // Time now moves only as a test advances it, which lets click gaps be exact to the
        // millisecond.
        Platform_Clock_Drive(100000);
        Platform_Input_Reset();
        ASSERT_EQ(Keyboard_Init(nullptr, nullptr), 1);
    }
    void TearDown() override {
        Keyboard_Shutdown();
        Platform_Input_Reset();
        Platform_Clock_Release();
        Unit_Control_Hooks = {};
        Unit_Control = UnitControlState{};
        // Pieces must go before the game info and the base fixture, since their destructors still
        // call into the selection, the groups and the map. The hooks are emptied earlier, so these
        // late calls add nothing to g_log.
        pieces.clear();
        DeleteGameInfoManager();
        PickDestEnv::TearDown();
    }
    // Teams 0..n-1, the local team 0 on machine 0.
    void Add_Teams(i32 n) {
        GameInfoManager* info = GetGameInfoManager();
        for (i32 t = 0; t < n; ++t) {
            info->AddTeam(new StandInTeam(t, 0));
            info->AddMachine(new StandInMachine(t));
        }
        info->localTeam = info->teams[0];
        info->localMachine = info->machines[0];
    }
    static StandInTeam* Team_(i32 t) {
        // The cast holds because Add_Teams puts only StandInTeam objects in the list; t must be
        // the index of a team already added.
        return static_cast<StandInTeam*>(GetGameInfoManager()->teams[t]);
    }

    // The fixture owns the piece and the caller borrows it. The pointer survives later calls,
    // because a growing vector moves the unique_ptrs and not the pieces, and it ends with
    // pieces.clear().
    Piece* Add(u16 id, i32 x, i32 y, i32 team = 0) {
        pieces.push_back(std::make_unique<Piece>(id, x, y, team));
        return pieces.back().get();
    }
    static void Key(u8 scan, bool down) {
        Platform_Input_Inject_Key(scan, down);
        // Waits until the injected key has been handled, so the next line of a test already sees
        // the new key state.
        ASSERT_TRUE(Platform_Input_Wait_Handled());
    }
    static std::vector<K2Object*> Selected() {
        std::vector<K2Object*> out;
        // Copies the slots in order without filtering, so empty ones are in the result too.
        for (K2Object* o : Unit_Control.selected) out.push_back(o);
        return out;
    }
    static i32 Count_Of(const std::string& entry) {
        i32 n = 0;
        // Only whole entries match: "panel 1" does not count "panel 10". The log is emptied in
        // SetUp alone, so the number covers the test so far.
        for (const std::string& s : g_log) n += s == entry;
        return n;
    }

    std::vector<std::unique_ptr<Piece>> pieces;
};

}  // namespace select_test
