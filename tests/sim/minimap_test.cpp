// The minimap on the demo battle: which units it shows, clipping at the
// map's edge, the indicators' five records, scrolling by click and drag as
// far as the map allows, its save part, and that none of it reaches the
// state every machine shares.
#include "control/minimap/minimap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "control/command/user_cmd.h"
#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/shape/shape.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/task_battle.h"
#include "tests/support/fuzz_seed.h"
#include "tests/support/temp_dir.h"
#include "units/tasks/unit_tasks.h"
#include "world/events/map_events.h"
#include "world/fog/fog_grid.h"
#include "world/map/map.h"
#include "world/world_hooks.h"

namespace {

using task_battle::Battle;
using task_battle::Fighter;
using task_battle::In_Battle;
using task_battle::Set_MP;

i32 Pixel_Index(i32 x, i32 y) {
    const i32 cell = gMiniMap->halfScale ? 64 : 32;
    return (y / cell) * gMiniMap->width + x / cell;
}

u16 Pixel_Of(K2Object* u) {
    i16 p[3] = {0, 0, 0};
    u->GetPosition(p);
    return gMiniMap->image[Pixel_Index(p[0], p[1])];
}

i32 Count_Jobs(i32 id) {
    i32 n = 0;
    Task* t = MajorScheduler->head;
    for (i32 i = 0; t && i < MajorScheduler->taskCount; ++i, t = t->next)
        n += Job_Id_Of(t->job) == id;
    return n;
}

UserCmd Mouse(i32 code, i32 x, i32 y, i16 buttons = 0) {
    UserCmd c{};
    c.code = code;
    c.mouseX = static_cast<i16>(x);
    c.mouseY = static_cast<i16>(y);
    c.buttons = buttons;
    return c;
}

TEST(MiniMapBattle, ACloakedEnemyIsHiddenACloakedAllyShownAndTheFogDimsWhatIsNotInSight) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Unit* mine = Fighter(0);
        Unit* theirs = Fighter(1);
        FogRevealFlag = 1;
        gMiniMap->Update();
        std::printf("seen %d %d ", Pixel_Of(mine) == gMiniMap->UnitColor(mine),
                    Pixel_Of(theirs) == gMiniMap->UnitColor(theirs));
        for (Unit* u : {mine, theirs}) {
            Set_MP(u, u->GetMaxMP());
            u->StartCloak(CLOAK_FOR_EVER, 1);
        }
        battle.Run(60);
        // Apart from the other units, each alone on its corner pixel.
        const i32 w = CurrentMap->terrainColumns * 64;
        const i32 h = CurrentMap->terrainRows * 32;
        mine->SetPosition(Pack_XY(w - 1, 0), 0);
        theirs->SetPosition(Pack_XY(w - 1, h - 1), 0);
        gMiniMap->Update();
        std::printf("cloaked %d %d shown %d %d ", mine->IsCloaked(), theirs->IsCloaked(),
                    Pixel_Of(mine) == gMiniMap->UnitColor(mine),
                    Pixel_Of(theirs) == gMiniMap->UnitColor(theirs));
        // With the fog back, a never-seen corner takes the unexplored colour.
        FogRevealFlag = 0;
        gMiniMap->Update();
        const i32 last = gMiniMap->width * gMiniMap->height - 1;
        std::printf("unexplored %d", gMiniMap->image[last] == (MiniMap_UnexploredWord >> 16));
    });
    EXPECT_EQ(out, "seen 1 1 cloaked 1 1 shown 1 0 unexplored 1");
}

// In explored fog a remembered structure darkens its pixel and the three
// before it; elsewhere the ground is dimmed, and full sight keeps the image.
TEST(MiniMapBattle, ExploredFogDimsTheGroundAndARememberedStructureOverItsPixelAndThreeBefore) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(2);
        FogGrid& g = *Fog_Grid;
        MiniMap& m = *gMiniMap;
        // Fog cells (30..31, 20..21) explored, a structure of team 1 kept in
        // (30, 20); (40, 20) explored with nothing kept.
        for (i32 cy = 20; cy <= 21; ++cy)
            for (i32 cx = 30; cx <= 41; ++cx) g.At(cx, cy).sight = FOG_EXPLORED;
        g.At(30, 20).structure = static_cast<u16>(1500 | 1 << 12);
        m.Update();
        const i32 w = m.width;
        const u16 dark = m.image[20 * w + 30];
        std::printf("dark %d %d %d %d ", dark != m.terrain[20 * w + 30],
                    m.image[20 * w + 29] == dark, m.image[19 * w + 30] == dark,
                    m.image[19 * w + 29] == dark);
        std::printf("ground %d ", m.image[20 * w + 40] != m.terrain[20 * w + 40]);
        FogRevealFlag = 1;
        m.Update();
        std::printf("revealed %d", m.image[20 * w + 40] == m.terrain[20 * w + 40]);
    });
    EXPECT_EQ(out, "dark 1 1 1 1 ground 1 revealed 1");
}

TEST(MiniMapBattle, AUnitAtTheMapsLastPixelIsClippedToTheImage) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(2);
        FogRevealFlag = 1;
        Unit* u = Fighter(0);
        const i32 w = CurrentMap->terrainColumns * 64;
        const i32 h = CurrentMap->terrainRows * 32;
        u->SetPosition(Pack_XY(w - 1, h - 1), 0);
        gMiniMap->Update();
        const i32 last = gMiniMap->width * gMiniMap->height - 1;
        std::printf("%d", gMiniMap->image[last] == gMiniMap->UnitColor(u));
    });
    EXPECT_EQ(out, "1");
}

TEST(MiniMapBattle, FiveIndicatorsBlinkASixthIsDroppedAndEachEndsAfterItsTicks) {
    const std::string out = In_Battle([](Battle& battle) {
        // The battle's own units were announced at its start: their
        // indicators are gone after 30 ticks.
        battle.Run(40);
        // Start-up loaded the demo's ring for both indicator shapes.
        std::printf("ring %d %d ", MiniMap_IndicatorShapes[0]->GetFrameCount(),
                    MiniMap_IndicatorShapes[1] != nullptr);
        const i32 unit = Fighter(0)->InstanceIndex();
        const i32 enemy = Fighter(1)->InstanceIndex();
        // An enemy's event shows nothing.
        GmEvent e{3, 1, enemy, 0, 0, 0, 0};
        gMiniMap->ProcessGmEvent(&e);
        // Kind 4 names its object in the other field (its unit field holds
        // a research's number): an enemy's shows nothing, the local one's
        // lasts twice as long.
        GmEvent theirs{4, 0, unit, enemy, 0, 0, 0};
        gMiniMap->ProcessGmEvent(&theirs);
        const i32 kinds[6] = {4, 2, 3, 18, 2, 2};
        for (i32 kind : kinds) {
            GmEvent mine{kind, 0, kind == 4 ? enemy : unit, kind == 4 ? unit : 0, 0, 0, 0};
            gMiniMap->ProcessGmEvent(&mine);
        }
        auto active = [] {
            std::string s;
            for (const MiniMapIndicator& d : gMiniMap->indicators)
                s +=
                    d.endTick ? std::to_string(d.endTick - static_cast<i32>(GameTick)) + "," : "-,";
            return s;
        };
        std::printf("%s ", active().c_str());
        battle.Run(31);
        std::printf("%s ", active().c_str());
        battle.Run(30);
        std::printf("%s", active().c_str());
    });
    EXPECT_EQ(out, "ring 4 1 60,30,30,30,30, 29,-,-,-,-, -,-,-,-,-,");
}

// The demo map is small: its image, centred in the box, and a view frame.
TEST(MiniMapBattle, AClickNearTheEdgeScrollsOnlyAsFarAsTheMapAllowsAndADragScrollsByATask) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(3);
        MiniMap& m = *gMiniMap;
        // The headless run has no view: give it the 800 x 600 one's size.
        CurrentMap->viewSizeCells = Pack_XY(13, 8);
        m.UpdateViewFrame();
        std::printf("scale %d size %dx%d frame %dx%d ", m.halfScale, m.width, m.height,
                    m.frameWidth, m.frameHeight);
        UserCmd press = Mouse(UC_LEFT_DOWN, MiniMap_BoxRight, MiniMap_BoxBottom, 1);
        m.ProcessInput(&press);
        const i32 maxLeft = (m.width - m.frameWidth) / 2;
        const i32 maxTop = (m.height - m.frameHeight) / 2;
        const i32 cell = CurrentMap->viewTopLeftCell;
        std::printf("corner %d %d captured %d ", Packed_X(cell) == maxLeft,
                    Packed_Y(cell) == maxTop, m.captured);
        std::printf("frame inside %d ",
                    m.frameRight <= MiniMap_EndX + 1 && m.frameBottom <= MiniMap_EndY + 1);
        UserCmd drag = Mouse(UC_MOUSE_MOVE, MiniMap_OriginX, MiniMap_OriginY, 1);
        m.ProcessInput(&drag);
        m.ProcessInput(&drag);
        std::printf("pending %d tasks %d ", m.scrollPending, Count_Jobs(JOB_MINIMAP_SCROLL));
        battle.Run(1);
        std::printf("after %d %d tasks %d ", CurrentMap->viewTopLeftCell, m.scrollPending,
                    Count_Jobs(JOB_MINIMAP_SCROLL));
        UserCmd release = Mouse(UC_LEFT_UP, MiniMap_OriginX, MiniMap_OriginY);
        m.ProcessInput(&release);
        std::printf("captured %d inside %d", m.captured,
                    MiniMap_Contains(MiniMap_BoxLeft - 1, MiniMap_BoxTop));
    });
    EXPECT_EQ(
        out,
        "scale 0 size 48x48 frame 26x16 corner 1 1 captured 1 frame inside 1 pending 1 tasks 1 "
        "after 0 0 tasks 0 captured 0 inside 0");
}

i32 Save_MiniMap(const std::string& file) {
    SaveLoadManager s;
    if (s.Open4Save(file.c_str()) != 1 || !s.BeginBlock(1000)) std::_Exit(6);
    const i32 ok = gMiniMap->SL(&s);
    s.EndBlock();
    s.Close();
    return ok;
}

i32 Load_MiniMap(const std::string& file) {
    SaveLoadManager s;
    if (s.Open4Load(file.c_str()) != 1 || s.GotoBlock(1000) != 1) std::_Exit(8);
    return gMiniMap->SL(&s);
}

std::string Fields(const MiniMap& m) {
    char text[160];
    std::snprintf(text, sizeof text, "%d %d %d %d %d %d %d %d %d %u %08x", m.halfScale, m.frameLeft,
                  m.frameTop, m.frameRight, m.frameBottom, m.frameWidth, m.frameHeight, m.captured,
                  m.scrollPending, m.pendingPoint, MiniMap_UnexploredWord);
    return text;
}

TEST(MiniMapBattle, ItsSavePartRoundTripsAndADamagedOneFailsTheLoadLeavingItAsItWas) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(3);
        MiniMap& m = *gMiniMap;
        m.captured = 1;
        m.scrollPending = 1;
        m.pendingPoint = Pack_XY(600, 500);
        MiniMap_UnexploredWord = 0x12340000;
        const std::string saved = Fields(m);
        if (!Save_MiniMap("minimap.sav")) std::_Exit(7);
        m.captured = m.scrollPending = 0;
        m.pendingPoint = 0;
        MiniMap_UnexploredWord = 0;
        m.frameLeft = m.frameTop = 0;
        std::printf("load %d same %d ", Load_MiniMap("minimap.sav"), Fields(m) == saved);
        // Each damage alone, saved and put right again before the load.
        struct Damage {
            const char* name;
            void (*apply)(MiniMap&, i32 undo);
        };
        static i16 keep;
        const Damage damages[] = {
            {"scale2", [](MiniMap& mm, i32 undo) { mm.halfScale = undo ? 0 : 2; }},
            {"scale1", [](MiniMap& mm, i32 undo) { mm.halfScale = undo ? 0 : 1; }},
            {"capture", [](MiniMap& mm, i32 undo) { mm.captured = undo ? 1 : 2; }},
            {"pending", [](MiniMap& mm, i32 undo) { mm.scrollPending = undo ? 1 : 7; }},
            {"frame",
             [](MiniMap& mm, i32 undo) {
                 if (!undo) keep = mm.frameLeft;
                 mm.frameLeft = undo ? keep : static_cast<i16>(MiniMap_BoxLeft - 40);
             }},
            {"width", [](MiniMap& mm, i32 undo) { mm.frameWidth += undo ? -1 : 1; }},
            {"offset", [](MiniMap& mm, i32 undo) { mm.offsetX += undo ? -3 : 3; }},
        };
        for (const Damage& d : damages) {
            d.apply(m, 0);
            Save_MiniMap("bad.sav");
            d.apply(m, 1);
            const std::string before = Fields(m);
            std::printf("%s %d %d ", d.name, Load_MiniMap("bad.sav"), Fields(m) == before);
        }
        // A game saved on a screen of another size placed its frame in that
        // screen's box: it loads, its frame made again from the view.
        m.UpdateViewFrame();
        const std::string placed = Fields(m);
        m.frameLeft = static_cast<i16>(m.frameLeft + 200);
        m.frameRight = static_cast<i16>(m.frameRight + 200);
        Save_MiniMap("other.sav");
        m.frameLeft = m.frameRight = 0;
        std::printf("moved %d %d", Load_MiniMap("other.sav"), Fields(m) == placed);
    });
    EXPECT_EQ(out,
              "load 1 same 1 scale2 0 1 scale1 0 1 capture 0 1 pending 0 1 frame 0 1 width 0 1 "
              "offset 0 1 moved 1 1");
}

// The minimap's fields and its tasks are this machine's: a drag's scroll
// task ahead of every unit's in the ring changes no task number the units
// save, and the digest stays as it was.
TEST(MiniMapBattle, ItsStateAndTasksStayOutOfTheDigest) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(3);
        const u64 before = Hash_Game_State();
        MiniMap& m = *gMiniMap;
        UserCmd press = Mouse(UC_LEFT_DOWN, MiniMap_OriginX + 4, MiniMap_OriginY + 4, 1);
        m.ProcessInput(&press);
        UserCmd drag = Mouse(UC_MOUSE_MOVE, MiniMap_OriginX + 6, MiniMap_OriginY + 6, 1);
        m.ProcessInput(&drag);
        GmEvent e{2, 0, Fighter(0)->InstanceIndex(), 0, 0, 0, 0};
        m.ProcessGmEvent(&e);
        MiniMap_UnexploredWord = 0x55550000;
        std::printf("tasks %d %d same %d", Count_Jobs(JOB_MINIMAP_SCROLL),
                    Count_Jobs(JOB_MINIMAP_INDICATORS), Hash_Game_State() == before);
    });
    EXPECT_EQ(out, "tasks 1 1 same 1");
}

class MiniMapSave : public DemoBattleFixture {};

// A whole game saved mid-drag: the map block brings the minimap's fields and
// the ring its scroll task back, and the loaded game goes on.
TEST_F(MiniMapSave, AGameSavedMidDragLoadsWithItsMiniMapAndGoesOn) {
    const std::string file = dir.file("drag.sav");
    const std::string out = In_Battle([&](Sim_Battle& battle) {
        control_battle::Run_For(battle, 3);
        MiniMap& m = *gMiniMap;
        UserCmd press = Mouse(UC_LEFT_DOWN, MiniMap_OriginX + 4, MiniMap_OriginY + 4, 1);
        m.ProcessInput(&press);
        UserCmd drag = Mouse(UC_MOUSE_MOVE, MiniMap_OriginX + 9, MiniMap_OriginY + 7, 1);
        m.ProcessInput(&drag);
        MiniMap_UnexploredWord = 0x08420000;
        const std::string before = Fields(m);
        if (!battle.Save(file)) std::_Exit(7);
        std::printf("load %d ", battle.Load(file));
        std::printf("same %d tasks %d %d ", Fields(*gMiniMap) == before,
                    Count_Jobs(JOB_MINIMAP_SCROLL), Count_Jobs(JOB_MINIMAP_INDICATORS));
        control_battle::Run_For(battle, 2);
        std::printf("ran %d", gMiniMap->scrollPending);
    });
    EXPECT_EQ(out, "load 1 same 1 tasks 1 1 ran 0");
    const std::string bytes = Whole_File(file);
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("gameload", "minimap_drag.sav", bytes));
}

}  // namespace
