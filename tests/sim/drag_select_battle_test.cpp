// Drag selection in the demo battle: a frame selects team 0's units inside
// it through the map and the selection code, the same either way it is
// dragged; a drag that ends with the window losing its focus selects
// nothing. The cursor's and the drag's saved parts come back with a loaded
// game, damaged ones are refused, and neither they nor the cursor task
// reach the state digest.
#include <gtest/gtest.h>

#include <string>

#include "control/command/command_queue.h"
#include "control/command/user_cmd_hooks.h"
#include "control/mouse/drag_select.h"
#include "control/mouse/game_mouse.h"
#include "control/select/unit_control.h"
#include "core/save/state_hash.h"
#include "core/shell/shell_hooks.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/altered_save.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/support/fuzz_seed.h"
#include "tools/demo/demo_orders.h"
#include "world/map/map.h"

namespace {

using control_battle::Units_Of;

// Team 0's selected units by instance index, in instance order.
std::string Selected() {
    std::string out;
    for (Unit* u : Units_Of(0))
        if (IsUnitSelected(u)) out += std::to_string(u->InstanceIndex()) + " ";
    return out;
}

// A press at one point and a drag to another, as the executor runs them.
void Press_And_Drag(i32 x0, i32 y0, i32 x1, i32 y1) {
    LastPointerX = static_cast<i16>(x0);
    LastPointerY = static_cast<i16>(y0);
    User_Cmd_Hooks.dragTryStart(nullptr);
    LastPointerX = static_cast<i16>(x1);
    LastPointerY = static_cast<i16>(y1);
    User_Cmd_Hooks.dragTryStart(nullptr);
}

void Release() {
    User_Cmd_Hooks.dragDisarm();
    if (User_Cmd_Hooks.dragActive()) User_Cmd_Hooks.dragEnd(nullptr);
}

// The screen point of team 0's first unit, with the view centred on it.
void Centre_On_First(i32* x, i32* y) {
    Unit* u = Units_Of(0).front();
    i16 at[3];
    u->GetPosition(at);
    Map_CenterViewOn(Pack_XY(at[0], at[1]));
    *x = at[0] - CurrentMap->viewLeft;
    *y = at[1] - CurrentMap->viewTop;
}

class DragSelectBattle : public DemoBattleFixture {};

}  // namespace

TEST_F(DragSelectBattle, AFrameSelectsTheSameUnitsDraggedEitherWayAndNoneWhenFocusIsLost) {
    const std::string out = In_Battle([](Sim_Battle&) {
        i32 x = 0, y = 0;
        Centre_On_First(&x, &y);
        DeselectAll();
        Press_And_Drag(x - 120, y - 90, x + 120, y + 90);
        Release();
        std::printf("forward %s\n", Selected().c_str());
        DeselectAll();
        Press_And_Drag(x + 120, y + 90, x - 120, y - 90);
        Release();
        std::printf("reverse %s\n", Selected().c_str());
        DeselectAll();
        Press_And_Drag(x - 120, y - 90, x + 120, y + 90);
        std::printf("dragging %d\n", Drag_Select.active);
        Run_Hook(Shell_Hooks.DragSelect_Abort);
        Release();
        std::printf("aborted %s.\n", Selected().c_str());
        DeselectAll();
        Press_And_Drag(x - 15, y, x + 15, y);  // 30 pixels: a click, no frame
        Release();
        std::printf("short %s.\n", Selected().c_str());
    });
    const auto line = [&](const std::string& key) {
        const size_t at = out.find(key + " ");
        return at == std::string::npos
                   ? std::string("missing")
                   : out.substr(at + key.size() + 1, out.find('\n', at) - at - key.size() - 1);
    };
    EXPECT_NE(line("forward"), "") << out;
    EXPECT_NE(line("forward"), "missing") << out;
    EXPECT_EQ(line("reverse"), line("forward")) << out;
    EXPECT_EQ(line("dragging"), "1") << out;
    EXPECT_EQ(line("aborted"), ".") << out;
    EXPECT_EQ(line("short"), ".") << out;
}

TEST_F(DragSelectBattle, TheCursorAndTheDragComeBackWithALoadedGameAndStayOutOfTheDigest) {
    const std::string data = dir.file("demo");
    const std::string save = dir.file("MOUSE.SAV");
    const std::string out = In_Battle([&](Sim_Battle& battle) {
        control_battle::Run_For(battle, 20);
        const u64 before = Hash_Game_State();
        StartGameMouseTask();
        Game_Mouse.SetMouseShape(19);
        Drag_Select = {0x00400030u, 0x00800090u, 1, 0, 1, 0x00400031u};
        std::printf("digest %s\n", Hash_Game_State() == before ? "same" : "changed");
        if (!battle.Save(save)) std::_Exit(3);
        StopGameMouseTask();
        Game_Mouse.current = 1;
        Drag_Select = DragSelectState{};
        std::printf("load %d\n", battle.Load(save));
        std::printf("slot %d task %d drag %x %x %d %d %d %x\n", Game_Mouse.current,
                    Game_Mouse.task != nullptr, Drag_Select.start, Drag_Select.current,
                    Drag_Select.active, Drag_Select.changed, Drag_Select.armed, Drag_Select.press);
    });
    EXPECT_NE(out.find("digest same\n"), std::string::npos) << out;
    EXPECT_NE(out.find("load 1\n"), std::string::npos) << out;
    // The drag's corners come back; the battle's start after the load ends
    // the drag itself, as the ring's start does with every battle.
    EXPECT_NE(out.find("slot 19 task 1 drag 400030 800090 0 0 0 400031\n"), std::string::npos)
        << out;
    EXPECT_TRUE(
        test_support::Keep_Fuzz_Seed("gameload", "mouse_drag_mid.sav", dir.read("MOUSE.SAV")));
}

TEST_F(DragSelectBattle, ABattleRunsToTheSameDigestsWithTheCursorTaskAsWithout) {
    const auto run = [&](bool cursor) {
        return In_Battle([cursor](Sim_Battle& battle) {
            if (cursor) StartGameMouseTask();
            StateHash chain;
            const std::vector<Cmd> orders = Demo_Orders();
            std::size_t next = 0;
            for (int i = 0; i < 60; ++i) {
                battle.Tick(orders, &next);
                chain.Add(Hash_Game_State());
            }
            std::printf("%llu\n", static_cast<unsigned long long>(chain.Value()));
        });
    };
    const std::string with = run(true);
    EXPECT_FALSE(with.empty());
    EXPECT_EQ(with, run(false));
}

TEST_F(DragSelectBattle, ADamagedCursorSlotOrDragFlagRefusesTheLoad) {
    const std::string data = dir.file("demo");
    struct Case {
        const char* what;
        std::function<void()> alter;
    } cases[] = {
        {"slot 0", [] { Game_Mouse.current = 0; }},
        {"slot 21", [] { Game_Mouse.current = 21; }},
        {"active 2", [] { Drag_Select.active = 2; }},
        {"changed -1", [] { Drag_Select.changed = -1; }},
        {"armed 9", [] { Drag_Select.armed = 9; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        save_run::SaveRun run;
        run.saveTick = 5;
        run.atSave = [&] {
            c.alter();
            return 0;
        };
        const std::string save = dir.file("BAD.SAV");
        ASSERT_TRUE(altered_save::Save_Altered(data, save, run));
        EXPECT_EQ(altered_save::Load_Outcome(data, save, 5), "refused");
    }
}
