// The drawing tests' world: a recording shape that logs what a draw asks of
// it, a unit whose looks the tests set, a local team (0) with an ally (3)
// whose observer flag the tests set, and team colours by team number.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/object/draw_state.h"
#include "core/object/object_grid.h"
#include "core/save/save_load_manager.h"
#include "core/shell/game_info.h"
#include "core/shell/game_players.h"
#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "render3d/math/render_state.h"
#include "tests/support/fatal_stop.h"
#include "tests/units/block_fixture.h"
#include "tests/units/unit_fixture.h"
#include "tools/formats/sav_writer.h"
#include "units/draw/unit_draw_hooks.h"
#include "world/world_hooks.h"

namespace draw_test {

using test_support::Fatal;
using test_support::Fatal_Of;

constexpr i32 LOCAL_TEAM = 0;
constexpr i32 ALLY_TEAM = 3;
constexpr i32 ENEMY_TEAM = 5;

using unit_test::Calls;

inline std::string Text(const char* format, auto... values) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Logs every draw with its screen place and what it is drawn in; named so
// that a test can tell the unit's shape from a weapon's or a bar's.
class RecShape : public Shape {
  public:
    explicit RecShape(std::string n, i32 frames = 1) : name(std::move(n)) { frameCount = frames; }
    i32 SetActiveFrameList(i32 v) override { return Log(Text("variant %d", v)); }
    i32 ShowFrameList(i32 v) override { return Log(Text("show group %d", v)); }
    i32 HideFrameList(i32 v) override { return Log(Text("hide group %d", v)); }
    i32 GetLastFrameList() override { return variantCount; }
    void SetTint(u32 c) override { tint = c; }
    i32 HidePartGroup(i32 p) override { return Log(Text("hide part %d", p)); }
    i32 ShowPartGroup(i32 p) override { return Log(Text("show part %d", p)); }
    i32 AttachToNode(i32 kind, i32 index, Shape*) override {
        return Log(Text("attach %d,%d", kind, index));
    }
    void DetachFromNode(i32 kind, i32 index) override { Log(Text("detach %d,%d", kind, index)); }
    i32 DrawClipped(u32, u32, i32 x, i32 y) override {
        if (highlight)
            return Log(Text("outline %d,%d in %g,%g,%g", x, y, HighlightColor.red,
                            HighlightColor.green, HighlightColor.blue));
        return Log(Text("draw %d,%d frame %d z %d tint %06x", x, y, currentFrame, drawZ, tint));
    }
    i32 DrawClippedAlpha(u32, u32, i32 alpha, i32 x, i32 y) override {
        return Log(Text("alpha %d at %d,%d light %g,%g,%g tint %06x z %d", alpha, x, y, colorR,
                        colorG, colorB, tint, drawZ));
    }
    i32 DrawClippedMirrored(u32, u32, i32 x, i32 y) override {
        return Log(Text("shadow %d,%d z %d flag %d", x, y, drawZ, Shadow_Draw_Flag));
    }
    // A point of a posed node lands where it was given.
    i32 ProjectPointOffset(i32 point, u32 xy, i32 z, i32* ox, i32* oy, i32* oz) override {
        *ox = static_cast<i16>(xy);
        *oy = static_cast<i16>(xy >> 16);
        *oz = z;
        return Log(Text("project node %d %d,%d,%d", point, *ox, *oy, z));
    }
    i32 Log(const std::string& what) {
        Calls.push_back(name + " " + what);
        return 1;
    }
    std::string name;
    i32 variantCount = 2;
    u32 tint = 0;
};

// A unit whose record the drawing tests set.
class DrawUnit : public unit_test::OpenUnit {
  public:
    using OpenUnit::OpenUnit;
    using Unit::constructionCounter;
    using Unit::level;
    using Unit::propertyFlags;
    using Unit::pulseCounter;
    using Unit::pulseDirection;
    using Unit::pulseValue;
    using Unit::shape;
    using Unit::team;
    i32 IsPartVisible(i32 part) override { return part == 1 ? 0 : 1; }
};

class LocalTeam final : public Team {
  public:
    i32 Number() const override { return LOCAL_TEAM; }
    i32 Kind() const override { return 1; }
    i32 IsComputer() const override { return 0; }
    i32 IsAllied(i32 t) const override { return t == ALLY_TEAM; }
    i32 IsObserver() const override { return observer; }
    void DrawStatusLine(i32, i32, i32, i32) override {}
    i32 SL(SaveLoadManager*) override { return 1; }
    i32 observer = 0;
};

// Motion files load recording shapes named by their file; a name "BARn"
// gives a shape of n frames.
inline Shape* Load_Rec_Shape(const char* name, i32) {
    const std::string n(name);
    return new RecShape(n, n.rfind("BAR", 0) == 0 ? std::atoi(n.c_str() + 3) : 1);
}

class DrawEnv : public unit_test::UnitEnv {
  protected:
    void SetUp() override {
        UnitEnv::SetUp();
        LoadShape_Hook = Load_Rec_Shape;
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        Calls.clear();
        ASSERT_EQ(CreateGameInfoManager(), 1);
        GetGameInfoManager()->localTeam = &local;
        World_Hooks.LocalTeam = [] { return LOCAL_TEAM; };
        World_Hooks.AllianceFlag = [](i32 t, i32 o) -> i32 {
            return t == LOCAL_TEAM && o == ALLY_TEAM;
        };
        // Team t is drawn in red t, green 2t, blue 3t.
        Unit_Hooks.teamColour = [](i32 t, u8* rgb) {
            rgb[0] = static_cast<u8>(t);
            rgb[1] = static_cast<u8>(2 * t);
            rgb[2] = static_cast<u8>(3 * t);
            return 1;
        };
        savedDriver = Driver_Table;
        Highlight_Instance = -1;
        HighlightColor = {255.0f, 255.0f, 255.0f};
    }
    void TearDown() override {
        Highlight_Instance = -1;
        Driver_Table = savedDriver;
        World_Hooks = {};
        GetGameInfoManager()->localTeam = nullptr;
        DeleteGameInfoManager();
        System_Error_Msg_Hook = nullptr;
        UnitEnv::TearDown();
    }

    // A unit of the kind on a recording shape at (100, 50, 4).
    DrawUnit* Make(i32 kind, i32 team, RecShape* s) {
        Define(kind);
        auto* u = new DrawUnit(static_cast<u16>(kind));
        u->team = static_cast<u8>(team);
        u->shape = s;
        u->Set_Position(100, 50, 4);
        return u;
    }
    // An object's saved block on its own, and loading one into an object.
    std::string Save_Block(K2Object& o) const { return unit_test::Saved_Block(dir, o, BLOCK); }
    i32 Load_Block(K2Object& o, const std::string& block) const {
        return unit_test::Load_Saved_Block(dir, o, BLOCK, block);
    }
    static constexpr u32 BLOCK = 1000;

    static i32 Draw(Unit* u) {
        return u->Draw(Pack_XY(0, 0), Pack_XY(799, 599), Pack_XY(-40, -20));
    }

    LocalTeam local;
    DriverTable savedDriver;
};

// The marker and shadow tests' world besides: a 64-pixel draw-tile grid of
// columns x rows that logs what enters and leaves its cells.
class LooksEnv : public DrawEnv {
  protected:
    void Use_Grid(i32 columns, i32 rows) { Map_Object_Grid = {columns, rows, Grid_In, Grid_Out}; }
    void TearDown() override {
        Map_Object_Grid = {};
        DrawEnv::TearDown();
    }
    // A marker or shadow kind whose motion file is NAME.MOT.
    static void Define_Look(i32 id, const char* name) {
        const DefRow row = Effect_Row(id, name);
        ASSERT_EQ(Create_Definition(id, row.str().data(), EFFECT_ROW_SIZE), 1);
    }
    // A unit kind with its marker or shadow kind at that row offset.
    static void Define_Owner(i32 kind, i32 offset, i32 look) {
        const DefRow row = Unit_Row(kind, "U").i32_at(offset, look);
        ASSERT_EQ(Create_Definition(kind, row.str().data(), UNIT_ROW_SIZE), 1);
    }
    static i32 Draw_Look(K2Object& o) {
        return o.Draw(Pack_XY(0, 0), Pack_XY(799, 599), Pack_XY(-40, -20));
    }
    static std::pair<i32, i32> Where(K2Object& o) {
        i16 at[3];
        o.GetPosition(at);
        return {at[0], at[1]};
    }

  private:
    static void Grid_In(i32 column, i32 row, K2Object*, i32) {
        Calls.push_back(Text("in %d,%d", column, row));
    }
    static void Grid_Out(i32 column, i32 row, K2Object*) {
        Calls.push_back(Text("out %d,%d", column, row));
    }
};

}  // namespace draw_test
