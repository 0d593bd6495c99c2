// Data files that their formats allow and that the load checks must take:
// a version-4 map whose per-team quad lists clear every unit and research id
// and set its values, beside a cell of 24 tiles; and model shapes whose
// version-1 header reports more frames than the shape holds, with no frame
// map. The demo battle runs on each with its real units.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "effects/shapes/shape3x.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_fight.h"
#include "tools/demo/demo_map.h"
#include "tools/demo/demo_shapes.h"
#include "tools/demo/demo_textured.h"
#include "tools/formats/map_writer.h"
#include "tools/formats/pak_writer.h"
#include "units/unit/unit.h"
#include "world/map/map_file.h"
#include "world/map/team_id_list.h"

namespace {

constexpr const char QUADS_MAP[] = "QUADS.MAP";
constexpr std::int32_t FIRST_UNIT = 1001;
constexpr std::int32_t LAST_UNIT = 1999;
constexpr std::int32_t FIRST_RESEARCH = 20000;
constexpr std::int32_t LAST_RESEARCH = 21999;

// Every unit and research id, cleared of its state, with its two values.
std::vector<mapfile::IdEntry> Cleared_With_Values() {
    std::vector<mapfile::IdEntry> ids;
    for (std::int32_t id = FIRST_UNIT; id <= LAST_UNIT; ++id) ids.push_back({id, 0, id % 7, 50});
    for (std::int32_t id = FIRST_RESEARCH; id <= LAST_RESEARCH; ++id)
        ids.push_back({id, 0, id % 5, 60});
    return ids;
}

class ValidDataFiles : public DemoBattleFixture {
  protected:
    // Runs the battle of the options for the ticks and prints what the
    // check prints after each.
    template <class Check>
    std::string Run(const SimOptions& options, const std::vector<Cmd>& orders, u32 ticks,
                    Check check) {
        ChildResult r = Run_In_Child([&] {
            control_battle::Print_Fatal_And_End();
            Sim_Battle battle;
            if (!battle.Begin(options, stdout)) std::_Exit(2);
            std::size_t next = 0;
            for (u32 t = 0; t < ticks; ++t) {
                battle.Tick(orders, &next);
                check();
            }
            std::fflush(stdout);
            std::_Exit(0);
        });
        EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.out << r.err;
        return r.out;
    }
};

TEST_F(ValidDataFiles, AVersion4MapWhoseQuadListsClearIdsAndSetTheirValuesIsPlayed) {
    mapfile::MapFile m = Demo_Map_File();
    m.version = 4;
    mapfile::Cell& cell = m.cell(1, 0);
    cell.tiles = std::vector<mapfile::Tile>(24, cell.tiles.at(0));
    for (std::size_t team : {1u, 2u}) m.triggers.quadsA.teams[team] = Cleared_With_Values();
    m.triggers.quadsB.teams[0] = {{FIRST_RESEARCH, 0, 1, 2}};
    ASSERT_TRUE(mapfile::Build(m).save(dir.file("demo/Map/") + QUADS_MAP));
    SimOptions options = Demo_Battle_Options(dir.file("demo"));
    options.map = QUADS_MAP;
    bool shown = false;
    const std::string out = Run(options, {}, 300, [&] {
        if (shown) return;
        shown = true;
        // A cleared id whose values are set holds them in a node of kind 1.
        for (const auto& [team, id] : {std::pair{0, 1050}, std::pair{1, 21999}}) {
            const TeamIdNode* n = Team_Id_List.Head(team + 1);
            while (n && n->id != id) n = n->next;
            if (n) std::printf("%d %d: %d %d %d\n", team, id, n->kind, n->value1, n->value2);
        }
    });
    EXPECT_EQ(out, "0 1050: 1 0 50\n1 21999: 1 4 60\n");
}

// The fighters' swing reports its eight frames while the shape holds five:
// fighters stepping through the last three find no key frame there.
TEST_F(ValidDataFiles, AModelShapeReportingMoreFramesThanItHoldsIsSwungThroughEveryFrame) {
    constexpr std::uint32_t HELD_FRAMES = 5;
    Shape3xFile swing = Demo_Fighter_Attack_Shape();
    swing.frames = HELD_FRAMES;
    ASSERT_LT(HELD_FRAMES, swing.reportedFrames);
    ASSERT_TRUE(swing.frameMap.empty());
    PakWriter res;
    for (const auto& [name, bytes] : Demo_Motion_Files()) res.add(name, bytes);
    for (const auto& [name, bytes] : Demo_Unit_Shape_Files())
        res.add(name, name.starts_with(DEMO_FIGHTER_ATTACK_LETTERS) ? swing.build().str() : bytes);
    ASSERT_TRUE(res.save(dir.file("demo/") + DEMO_RES_PACK));
    SimOptions options = Demo_Battle_Options(dir.file("demo"));
    options.seed = 3;
    i32 beyond = 0;
    const std::string out = Run(options, Demo_Fight_Orders(), 1200, [&] {
        for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1)) {
            K2Object* o = InstTbl[i];
            auto* s = o->IsUnit() ? dynamic_cast<Shape3X*>(o->GetShape()) : nullptr;
            if (s && s->GetFrameCount() > s->frameCount && o->GetFrame() >= s->frameCount) ++beyond;
        }
        if (GameTick == 1200) std::printf("swung past the held frames %d\n", beyond > 0);
    });
    EXPECT_EQ(out, "swung past the held frames 1\n");
}

}  // namespace
