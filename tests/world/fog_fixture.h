// Stand-ins for the fog tests: a map of the world fixture with a fog grid
// over it, a fog shape that records what it is asked to draw, game events
// caught as they are posted and a game information record to switch the
// kind of game.
#pragma once

#include <string>
#include <vector>

#include "core/shell/game_info.h"
#include "tests/world/world_fixture.h"
#include "world/events/map_events.h"
#include "world/fog/fog.h"
#include "world/fog/fog_grid.h"
#include "world/fog/fog_hooks.h"

namespace world_test {

struct FogDraw {
    i32 frame;
    bool plain;  // DrawClipped; the other pieces are drawn blended
    i32 x, y;
    u32 clipUL, clipLR;
    bool operator==(const FogDraw&) const = default;
};

class RecordingFogShape final : public Shape {
  public:
    RecordingFogShape() { frameCount = 55; }
    i32 DrawClipped(u32 ul, u32 lr, i32 x, i32 y) override {
        draws.push_back({currentFrame, true, x, y, ul, lr});
        return 1;
    }
    i32 DrawClippedBlended(u32 ul, u32 lr, i32 x, i32 y) override {
        draws.push_back({currentFrame, false, x, y, ul, lr});
        return 1;
    }
    std::vector<FogDraw> draws;
};

inline std::vector<GmEvent> g_fog_events;

class FogEnv : public WorldEnv {
  protected:
    // A map of 8 x 8 terrain cells: fog cells 16 x 8, the grid 17 x 9.
    void SetUp() override {
        WorldEnv::SetUp();
        Build_Terrain(TERRAIN, TERRAIN, {});
        Make_Map(TERRAIN, TERRAIN);
        ASSERT_EQ(CreateGameInfoManager(), 1);
        GetGameInfoManager()->gameType = GAME_SKIRMISH;
        g_fog_events.clear();
        World_Hooks.PostGmEvent = [](const GmEvent* e) { g_fog_events.push_back(*e); };
        World_Hooks.LocalTeam = [] { return 2; };
        Fog_Hooks = {};
        Fog_Shape = &shape;
        Fog_Create(TERRAIN * 2, TERRAIN, 1);
    }
    void TearDown() override {
        Fog_Free();
        Fog_Shape = nullptr;
        FogRevealFlag = 0;
        Fog_Hooks = {};
        DeleteGameInfoManager();
        WorldEnv::TearDown();
    }
    static FogCell& Cell(i32 cx, i32 cy) { return Fog_Grid->At(cx, cy); }
    // The grid's sight values, one string a row.
    static std::vector<std::string> Sight_Rows() {
        std::vector<std::string> rows;
        for (i32 cy = 0; cy <= Fog_Grid->h; ++cy) {
            std::string row;
            for (i32 cx = 0; cx <= Fog_Grid->w; ++cx) row += char('0' + Cell(cx, cy).sight);
            rows.push_back(row);
        }
        return rows;
    }
    static constexpr i32 TERRAIN = 8;
    RecordingFogShape shape;
};

}  // namespace world_test
