// Effect rows of random kinds and values, started through every starter on
// the demo fight's units and at points on its map for 500 ticks: the battle
// runs on to the end without a crash, a sanitizer report or a hang.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/shell_globals.h"
#include "effects/sfx/sfx.h"
#include "effects/sfx/sfx_def.h"
#include "effects/shapes/shape_hmx.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_fight.h"

namespace {

constexpr u32 RANDOM_ROW_TICKS = 500;
constexpr u32 RANDOM_ROW_FIRST_TICK = 400;
// Rows name definitions the installation has.
constexpr i32 DEMO_DEFINITION_IDS[] = {
    1001, 1025, DEMO_GLOW, DEMO_BLUR_IMAGE, DEMO_SALE_IMAGE, DEMO_TEAM_ICON_FIRST, 3001, 15001};

// A row whose every field is drawn, in ranges wide enough for the edge
// cases of each (0, negatives, counts past their limits) and whose floats
// stay finite.
class RowMaker {
  public:
    explicit RowMaker(u32 seed) : gen(seed) {}
    i32 Int(i32 lo, i32 hi) { return std::uniform_int_distribution<i32>(lo, hi)(gen); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); }
    i32 Id() { return DEMO_DEFINITION_IDS[Int(0, std::size(DEMO_DEFINITION_IDS) - 1)]; }

    SFXDef Row() {
        SFXDef r{};
        // Every kind a starter may take; sounds and trails have none.
        do {
            r.Class_Tp = static_cast<u8>(Int(1, SFX_KIND_COUNT - 1));
        } while (r.Class_Tp == SFX_SOUND);
        r.Class_Vt = static_cast<u8>(Int(0, 15));
        r.Class_Ow = static_cast<u8>(Int(0, 5));
        // A trail that makes its own image follows a model-drawn one.
        r.ID = r.Class_Tp == SFX_MOTION_BLUR ? DEMO_ENGINE : Id();
        r.KeyID = Int(0, 3) == 0 ? Id() : 0;
        r.Time_Start = static_cast<u16>(Int(0, 30));
        r.Time_LType = static_cast<u8>(Int(0, 5));
        r.Time_Value = Int(-5, 120);
        r.DST_Dir = Real(-7.0f, 7.0f);
        r.DST_Slp = Real(-7.0f, 7.0f);
        r.DST_Tlt = Real(-7.0f, 7.0f);
        // The row is packed: its fields are set one by one, never through pointers.
        const auto place = [this] { return Int(0, 9) == 0 ? Int(-32768, 32767) : Int(-200, 200); };
        r.Pos_X = place();
        r.Pos_Y = place();
        r.Pos_Z = place();
        r.PosE_X = place();
        r.PosE_Y = place();
        r.PosE_Z = place();
        r.Size_S = Int(-20, 300);
        r.Size_E = Int(-20, 300);
        r.Intensity_S = Int(-20, 300);
        r.Intensity_E = Int(-20, 300);
        r.Color_SR = Int(-10, 300);
        r.Color_SG = Int(-10, 300);
        r.Color_SB = Int(-10, 300);
        r.Color_ER = Int(-10, 300);
        r.Color_EG = Int(-10, 300);
        r.Color_EB = Int(-10, 300);
        r.Argument = Int(0, 40);
        r.Tex_Mjr = Int(-5, 40);
        r.Tex_Mnr = Int(-5, 40);
        r.Tex_Cut = Int(-50, 50);
        r.SizeY_S = static_cast<u16>(Int(0, 300));
        r.SizeY_E = static_cast<u16>(Int(0, 300));
        r.tex = Int(0, 3) == 0 ? Id() : 0;
        r.batchType = static_cast<u8>(Int(0, 12));
        r.batchCount = static_cast<u8>(Int(0, 255));
        r.cutDelay = static_cast<u16>(Int(0, 10));
        r.lightBlendFlag = static_cast<u8>(Int(0, 2));
        r.hotspotFlag = static_cast<u8>(Int(0, 3));
        r.ownerDSTFlag = static_cast<u8>(Int(0, 2));
        r.randomFlag = static_cast<u8>(Int(0, 255));
        r.randomSize = Int(-20, 200);
        r.randomSizeY = Int(-20, 200);
        r.randomdir_S = Real(-7.0f, 7.0f);
        r.randomdir_E = Real(-7.0f, 7.0f);
        r.batchSpeed = Int(-5, 40);
        r.batchTerm = static_cast<u8>(Int(0, 255));
        return r;
    }

    // One to three rows and the list's end.
    std::vector<SFXDef> List() {
        std::vector<SFXDef> rows;
        for (i32 n = Int(1, 3); n > 0; --n) rows.push_back(Row());
        rows.push_back(SFXDef{});
        return rows;
    }

    std::mt19937 gen;
};

TEST(RandomRows, RowsThroughEveryStarterRunFiveHundredTicks) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    for (u32 seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        ChildResult r = Run_In_Child([&] {
            Sim_Battle battle;
            Begin_Demo_Battle(battle, dir.file("demo"));
            const std::vector<Cmd> orders = Demo_Fight_Orders();
            std::size_t next = 0;
            while (GameTick < RANDOM_ROW_FIRST_TICK) battle.Tick(orders, &next);
            // Effects keep their rows: every list lives to the end.
            static std::deque<std::vector<SFXDef>> lists;
            RowMaker make(seed);
            i32 started = 0;
            const u32 end = GameTick + RANDOM_ROW_TICKS;
            while (GameTick < end) {
                for (i32 k = make.Int(0, 2); k > 0; --k) {
                    const std::vector<SFXDef>& list = lists.emplace_back(make.List());
                    K2Object* o = InstTbl[make.Int(0, _gMaxInstances - 1)];
                    if (o && o->GetLifeState() == 0 && make.Int(0, 1)) {
                        // Sprite sets report blur points they cannot give:
                        // the game's rows trail only model-drawn owners.
                        if (dynamic_cast<ShapeHMX*>(o->GetShape()))
                            for (SFXDef& row : lists.back())
                                if (row.Class_Tp == SFX_MOTION_BLUR) row.Class_Tp = SFX_ANIMATION;
                        Create_SFX(list.data(), o);
                    } else {
                        // A row of the owner's own needs one.
                        for (SFXDef& row : lists.back())
                            if (row.Class_Ow == SFX_OWNER_THIS) row.Class_Ow = SFX_OWNER_MAP;
                        const i32 x = make.Int(-50, 2100);
                        const i32 y = make.Int(-50, 2100);
                        Create_SFX_At(list.data(), Pack_XY(x, y), make.Int(0, 100));
                    }
                    ++started;
                }
                battle.Tick(orders, &next);
            }
            std::printf("%d lists\n", started);
            std::fflush(stdout);
            std::_Exit(0);
        });
        EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
        EXPECT_NE(r.out.find(" lists"), std::string::npos) << r.out;
    }
}

}  // namespace
