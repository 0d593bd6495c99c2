// A blur trail following the image of the demo's model-drawn siege engine,
// saved while it grows: the loaded battle saves the same bytes and runs on
// with the unbroken battle's digests, the trail going on in both.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "core/tables/sfx_tables.h"
#include "effects/blur/motion_blur.h"
#include "effects/sfx/sfx.h"
#include "tests/sim/save_run.h"
#include "tools/demo/demo_defs.h"
#include "tools/formats/sfx_row_writer.h"

namespace {

constexpr u32 BLUR_START_TICK = 100;
constexpr u32 BLUR_SAVE_TICK = 112;
constexpr u32 BLUR_END_TICK = 150;

// A counted trail of capacity 5 behind an engine image at a map point.
const std::vector<SFXDef>& Blur_Rows() {
    static const std::vector<SFXDef> rows = [] {
        const std::string bytes = Sfx_List({SfxRow(SFX_MOTION_BLUR)
                                                .id(DEMO_ENGINE)
                                                .loop(SFX_LOOP_TIME, 60)
                                                .intensity(5, 10)
                                                .color(255, 200, 100, 0, 0, 0)});
        std::vector<SFXDef> out(bytes.size() / sizeof(SFXDef));
        std::memcpy(out.data(), bytes.data(), bytes.size());
        return out;
    }();
    return rows;
}

// "in use" of every live trail.
std::string Trails() {
    std::string out;
    for (i32 i = 0; i < _gMaxInstances; ++i)
        if (auto* b = dynamic_cast<MotionBlur*>(InstTbl[i]); b && b->Running())
            out += " " + std::to_string(b->InUse());
    return out;
}

TEST(BlurSaveRun, ATrailSavedWhileItGrowsGoesOnAsTheUnbrokenOne) {
    save_run::SaveRun run;
    run.saveTick = BLUR_SAVE_TICK;
    run.endTick = BLUR_END_TICK;
    run.seedName = "blur_mid.sav";
    run.beforeBegin = [] {
        // The list is one of the tables', so that a saved trail names it.
        SFX_Tables.scenario[2][6][4] = Blur_Rows().data();
        return 0;
    };
    run.beforeTick = [] {
        if (GameTick == BLUR_START_TICK) Create_SFX_At(Blur_Rows().data(), Pack_XY(600, 600), 0);
        return 0;
    };
    run.atSave = [] { return Trails().empty() ? 4 : 0; };
    run.report = [] { return Trails(); };
    const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
    // Still growing at the end, up to capacity - 1 records.
    EXPECT_EQ(first.substr(first.find(' ')), " 4\n");
}

}  // namespace
