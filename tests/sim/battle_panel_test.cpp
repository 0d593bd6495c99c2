// The battle panel in the demo battle, on units selected through the
// selection code: which command buttons a selection shows and in what
// state, the events' pages and voices, the slot keys, the input guard and
// the saved panel state.
#include "control/panel/battle_panel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ai/team/team.h"
#include "control/panel/panel_commands.h"
#include "control/panel/panel_hooks.h"
#include "control/panel/panel_tables.h"
#include "control/select/unit_control.h"
#include "control/select/unit_control_hooks.h"
#include "core/defs/definitions.h"
#include "core/save/save_load_manager.h"
#include "engine/base/rect.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "ui/controls/control.h"
#include "ui/pictures/picture.h"
#include "units/cargo/cargo.h"
#include "units/unit/unit_hit_hooks.h"

namespace {

using namespace control_battle;

constexpr i32 SPEARMAN_KIND = 1001;
constexpr i32 GATHERER_KIND = 1080;
constexpr i32 KUBEL_KIND = 1110;
constexpr i32 GALLEY_KIND = 1101;
constexpr i32 MONK_KIND = 1124;
constexpr i32 CENTRE_1555 = 1555;
constexpr i32 CENTRE_1515 = 1515;
constexpr i32 SHOWS_PANEL = 0x8000;
constexpr i32 UNDER_CONSTRUCTION_BIT = 0x1000;
constexpr i32 PANEL_STATE_BYTES = 104;

class BattlePanel : public DemoBattleFixture {};

void Select_Only(K2Object* u) {
    SelectOnlyAndCentre(u);
}

std::vector<Control*> Buttons() {
    std::vector<Control*> out;
    if (!Panel_Controls.buttonArea) return out;
    for (Control* c = Panel_Controls.buttonArea->FirstChild(); c; c = c->next) out.push_back(c);
    return out;
}

Control* Button_In_Slot(i32 slot) {
    for (Control* c : Buttons())
        if (c->tag == slot && c->type != CT_CONTAINER) return c;
    return nullptr;
}

// The unit's kind's first page-0 button calling handler: its slot, or -1.
i32 Slot_Calling(i32 kind, ControlCallback handler, i32* param) {
    const PageGroup* g = Find_Page_Group(kind);
    if (!g) return -1;
    for (i32 j = 0; j < PAGE_SLOTS; ++j) {
        const i32 m = g->first[0].buttons[j];
        if (m > 0 && m < BUTTON_COUNT && ButtonList[m].callback == handler) {
            if (param) *param = ButtonList[m].param;
            return j;
        }
    }
    return -1;
}

// The map's first structure of the kind (large ones find no free spot), or
// a new one.
K2Object* Placed_Or_Spawned(i32 kind) {
    for (i32 team : {0, 1, DEMO_NEUTRAL_TEAM})
        if (K2Object* o = Demo_Unit(kind, team)) return o;
    return Spawn(kind, 0);
}

std::vector<i32>& Sounds() {
    static std::vector<i32> sounds;
    return sounds;
}

void Record_Sounds() {
    Unit_Control_Hooks.playSound = [](i32 id) { Sounds().push_back(id); };
}

TEST_F(BattlePanel, TheUpperPanelHoldsItsAreasAndTheThreeFixedButtons) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Container* upper = Panel_Controls.upper;
        if (!upper || !Panel_Controls.lower) std::_Exit(5);
        std::printf("children %d ", upper->ChildCount());
        std::printf("areas %d %d ", Panel_Controls.buttonArea->Left() - upper->Left(),
                    Panel_Controls.infoArea->Left() - upper->Left());
        const i32 x = upper->Left(), y = upper->Top();
        std::printf("inside %d %d %d", Panel_ContainsPoint(Pack_Point(x, y)) ? 1 : 0,
                    Panel_ContainsPoint(Pack_Point(upper->Right(), upper->Bottom())) ? 1 : 0,
                    Panel_ContainsPoint(Pack_Point(x, y - 1)) ? 1 : 0);
    });
    EXPECT_EQ(out, "children 5 areas 90 262 inside 1 1 0");
}

// Own: page 0 and the kind's voice; an enemy: no voice and, without the
// status bit that opens its panel, no buttons.
TEST_F(BattlePanel, SelectingResetsThePageAndOnlyOwnUnitsSpeakOrShowButtons) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Sounds();
        Unit* own = Spawn(SPEARMAN_KIND, 0);
        Unit* enemy = Spawn(SPEARMAN_KIND, 1);
        Battle_Panel.page = 1;
        Select_Only(own);
        const i32 voice = Panel_Hooks.selectSound(own);
        std::printf("own page %d voice %d buttons %d sounds %zu | ", Battle_Panel.page,
                    voice != 0 && Sounds() == std::vector<i32>{voice}, Buttons().empty() ? 0 : 1,
                    Sounds().size());
        Sounds().clear();
        Select_Only(enemy);
        std::printf("enemy buttons %zu sounds %zu | ", Buttons().size(), Sounds().size());
        enemy->SetEffect(0, SHOWS_PANEL);
        Battle_Panel_Event(19, nullptr);
        std::printf("opened %d", Buttons().empty() ? 0 : 1);
    });
    EXPECT_EQ(out, "own page 0 voice 1 buttons 1 sounds 1 | enemy buttons 0 sounds 0 | opened 1");
}

// A work event keeps the page of the six kinds that work on their command
// page, and turns others to their busy page.
TEST_F(BattlePanel, AResearchEventKeepsThePageOnlyForTheKindsThatWorkOnPageZero) {
    const std::string out = In_Battle([](Sim_Battle&) {
        for (i32 kind : {CENTRE_1555, CENTRE_1515}) {
            Select_Only(Placed_Or_Spawned(kind));
            Battle_Panel_Event(9, nullptr);
            std::printf("%d:%d ", kind, Battle_Panel.page);
        }
    });
    EXPECT_EQ(out, "1555:0 1515:1 ");
}

// Re-entering the panel's input from a button's callback is a broken
// invariant of the executor: the program stops.
TEST_F(BattlePanel, ANestedInformStopsTheProgram) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Control* menu = Panel_Controls.upper->FindChildByTag(0, 0, 0, 8);
        if (!menu) std::_Exit(5);
        menu->callback = [](const InputEvent* e, Control*, i32) {
            return Inform_Battle_Panel(e, 0);
        };
        InputEvent press;
        press.kind = IK_LEFT_DOWN;
        press.x = static_cast<i16>(menu->Left() + 2);
        press.y = static_cast<i16>(menu->Top() + 2);
        Inform_Battle_Panel(&press, 100);
        std::printf("returned");
    });
    EXPECT_EQ(out, "fatal 213434\n");
}

i32& Presses() {
    static i32 presses = 0;
    return presses;
}

i32 Count_Press(const InputEvent*, Control*, i32 code) {
    if (code == CODE_ACTIVATED) ++Presses();
    return 1;
}

// The user-command code of a slot's key.
i32 Key_Of_Slot(i32 slot) {
    constexpr i32 CODES[8] = {31, 18, 36, 30, 19, 17, 32, 14};
    return CODES[slot];
}

// A normal button's key presses it with sound 101; a disabled one's plays
// 104 and does nothing else; an empty slot's key does nothing.
TEST_F(BattlePanel, SlotKeysPressNormalButtonsAndOnlyBeepAtDisabledOnes) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Sounds();
        Select_Only(Spawn(SPEARMAN_KIND, 0));
        Sounds().clear();
        i32 used = -1, empty = -1;
        for (i32 j = 0; j < PAGE_SLOTS; ++j) {
            Control* c = Button_In_Slot(j);
            if (c && c->state == STATE_NORMAL && used < 0) used = j;
            if (!c && empty < 0) empty = j;
        }
        if (used < 0) std::_Exit(5);
        struct Case {
            const char* what;
            u8 state;
        };
        for (const Case& k : {Case{"normal", STATE_NORMAL}, Case{"disabled", STATE_DISABLED}}) {
            Control* c = Button_In_Slot(used);
            c->state = k.state;
            c->callback = Count_Press;
            Presses() = 0;
            Sounds().clear();
            Panel_PressSlotKey(Key_Of_Slot(used));
            std::printf("%s: sounds", k.what);
            for (i32 id : Sounds()) std::printf(" %d", id);
            std::printf(" presses %d rebuilt %d | ", Presses(),
                        Button_In_Slot(used)->callback != Count_Press);
        }
        if (empty >= 0) {
            Sounds().clear();
            Panel_PressSlotKey(Key_Of_Slot(empty));
            std::printf("empty: sounds %zu", Sounds().size());
        } else {
            std::printf("empty: sounds 0");
        }
    });
    EXPECT_EQ(out,
              "normal: sounds 101 presses 1 rebuilt 1 | disabled: sounds 104 presses 0 rebuilt 0 "
              "| empty: sounds 0");
}

// A kind of the demo whose command page offers a research: its kind and the
// research, or 0.
i32 Kind_With_Research(i32* research) {
    for (i32 g = 0; g < PageIndexCount; ++g) {
        const i32 kind = PageIndex[g].objectId;
        if (!Is_Unit_Definition(kind)) continue;
        if (Slot_Calling(kind, Btn_Research, research) >= 0) return kind;
    }
    return 0;
}

i32 Forbidden_Research = 0;

// A research the team has is not offered; one the tech tree forbids is
// shown disabled, with the help text naming what is missing.
TEST_F(BattlePanel, DoneResearchIsHiddenAndForbiddenResearchDisabledWithItsHelp) {
    const std::string out = In_Battle([](Sim_Battle&) {
        i32 research = 0;
        const i32 kind = Kind_With_Research(&research);
        if (!kind) std::_Exit(5);
        // A new structure is a construction site whose only button is cancel;
        // no tick runs here, so its construction is simply marked done.
        Unit* structure = Spawn(kind, 0);
        structure->ClearEffect(UNDER_CONSTRUCTION_BIT, 0);
        Select_Only(structure);
        auto shown = []() -> Control* {
            for (Control* c : Buttons())
                if (c->callback == Btn_Research && c->value == Forbidden_Research) return c;
            return nullptr;
        };
        Forbidden_Research = research;
        Control* c = shown();
        std::printf("offered %d state %d | ", c != nullptr, c ? c->state : -1);
        Unit_Hit_Hooks.canTeamMake = [](i32, i32 id) { return id == Forbidden_Research ? 0 : 1; };
        Battle_Panel_Event(19, nullptr);
        c = shown();
        const i32 row = c ? c->id : 0;
        std::printf(
            "forbidden state %d help %d | ", c ? c->state : -1,
            c && std::strcmp(c->label, ButtonList[row].help ? ButtonList[row].help : "") == 0);
        Unit_Hit_Hooks.canTeamMake = nullptr;
        Team_At(0)->AddTechCount(research, 1);
        Battle_Panel_Event(19, nullptr);
        std::printf("done offered %d", shown() != nullptr);
    });
    EXPECT_EQ(out, "offered 1 state 1 | forbidden state 3 help 1 | done offered 0");
}

// Several kinds: the first four as counted type icons in slots 0 to 3, the
// commands of the mixed selections' group by whether carriers are among
// them.
TEST_F(BattlePanel, SeveralKindsShowCountedTypeIconsAndTheMixedGroupsCommands) {
    const std::string out = In_Battle([](Sim_Battle&) {
        struct Case {
            std::vector<i32> kinds;
            i32 group;
        };
        const Case cases[] = {
            {{SPEARMAN_KIND, SPEARMAN_KIND, GATHERER_KIND, MONK_KIND, 1025}, 100},
            {{SPEARMAN_KIND, SPEARMAN_KIND, GATHERER_KIND, KUBEL_KIND, 1025}, 102},
            {{KUBEL_KIND, KUBEL_KIND, 1137, GALLEY_KIND, 1102}, 101},
        };
        for (const Case& k : cases) {
            std::vector<K2Object*> units;
            for (i32 kind : k.kinds) units.push_back(Spawn(kind, 0));
            SelectUnits(units.data(), static_cast<i32>(units.size()), 1);
            std::printf("%d:", k.group);
            for (i32 j = 0; j < 4; ++j) {
                Control* c = Button_In_Slot(j);
                std::printf(" %d/%s", c ? static_cast<i32>(c->value) : 0,
                            c && c->picture ? c->picture->numberLabel : "-");
            }
            const PageGroup* g = Find_Page_Group(k.group);
            i32 same = g ? 1 : 0;
            for (i32 j = 4; g && j < PAGE_SLOTS; ++j) {
                Control* c = Button_In_Slot(j);
                const i32 want = g->first[0].buttons[j];
                same &= want ? (c && c->id == want) : c == nullptr;
            }
            std::printf(" commands %d | ", same);
        }
    });
    EXPECT_EQ(out,
              "100: 1001/2 1080/1 1124/1 1025/1 commands 1 | 102: 1001/2 1080/1 1110/1 1025/1 "
              "commands 1 | 101: 1110/2 1137/1 1101/1 1102/1 commands 1 | ");
}

// Several units of one kind the page table has no group for (the demo's
// 1046) show no buttons, as one of them does, and the battle goes on.
TEST_F(BattlePanel, SeveralOfAKindWithoutPagesShowNoButtons) {
    const std::string out = In_Battle([](Sim_Battle&) {
        ASSERT_EQ(Find_Page_Group(1046), nullptr);
        std::vector<K2Object*> units = {Spawn(1046, 0), Spawn(1046, 0)};
        SelectUnits(units.data(), static_cast<i32>(units.size()), 1);
        i32 shown = 0;
        for (i32 j = 0; j < PAGE_SLOTS; ++j) shown += Button_In_Slot(j) != nullptr;
        std::printf("buttons %d | ", shown);
    });
    EXPECT_EQ(out, "buttons 0 | ");
}

// Some structures show their side's own pages: a 1555 of a team of side 1
// offers the fourth command of group 1955, of another side that of 1555.
TEST_F(BattlePanel, AStructureOfItsSidesOwnPagesShowsThatGroupsCommands) {
    const std::string out = In_Battle([](Sim_Battle&) {
        K2Object* centre = Placed_Or_Spawned(CENTRE_1555);
        centre->SetEffect(0, SHOWS_PANEL);
        TeamRecord* team = Team_Of_Number(centre->GetTeam());
        if (!team) std::_Exit(5);
        for (i32 side : {1, 0}) {
            team->nation = static_cast<decltype(team->nation)>(side);
            Select_Only(centre);
            Control* c = Button_In_Slot(3);
            std::printf("side %d: %d | ", side, c ? static_cast<i32>(c->id) : 0);
        }
    });
    EXPECT_EQ(out, "side 1: 605 | side 0: 0 | ");
}

// A loaded transport shows its first four cargo kinds, each counted, with
// the unload-one-kind command.
TEST_F(BattlePanel, ALoadedTransportShowsAtMostFourCountedCargoKinds) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Unit* kubel = Spawn(KUBEL_KIND, 0);
        auto* hold = static_cast<Cargo*>(kubel->GetCargo());
        if (!hold) std::_Exit(5);
        for (i32 kind : {SPEARMAN_KIND, SPEARMAN_KIND, GATHERER_KIND, 1025, MONK_KIND, 1046})
            hold->Load(Spawn(kind, 0));
        Select_Only(kubel);
        for (i32 j = 0; j < 4; ++j) {
            Control* c = Button_In_Slot(j);
            std::printf("%d/%s/%d ", c ? static_cast<i32>(c->value) : 0,
                        c && c->picture ? c->picture->numberLabel : "-",
                        c && c->callback == Btn_CargoType);
        }
    });
    EXPECT_EQ(out, "1001/2/1 1080/1/1 1025/1/1 1124/1/1 ");
}

// The unit palette shows only in the unit-list mode with nothing selected;
// the scroll keys step its page round the first forty.
TEST_F(BattlePanel, ThePaletteShowsInTheUnitListModeAndItsPageWraps) {
    const std::string out = In_Battle([](Sim_Battle&) {
        auto shown = [] { return Panel_Controls.infoArea->ChildCount(); };
        auto row_buttons = [](i32 page) {
            const PageGroup* g = Find_Page_Group(1000);
            i32 n = 0;
            for (i32 j = 0; g && j < 4; ++j) n += g->first[page].buttons[j] != 0;
            return n;
        };
        UnitListFlag = 0;
        for (i32 e : {2, 3, 4}) Battle_Panel_Event(e, nullptr);
        Panel_ScrollPage(-1);
        std::printf("off: page %d shown %d | ", Battle_Panel.page, shown());
        UnitListFlag = 1;
        Panel_ScrollPage(-1);
        std::printf("back: page %d shown %d | ", Battle_Panel.page, shown() == row_buttons(39));
        Panel_ScrollPage(1);
        std::printf("on: page %d shown %d", Battle_Panel.page, shown() == row_buttons(0));
        UnitListFlag = 0;
    });
    EXPECT_EQ(out, "off: page 0 shown 0 | back: page 39 shown 1 | on: page 0 shown 1");
}

// The panel's saved state: the summary's nine entries, then eight fields,
// little-endian; the target-command word is not saved.
std::string Le(std::initializer_list<i32> values) {
    std::string out;
    for (i32 v : values)
        for (i32 b = 0; b < 4; ++b)
            out += static_cast<char>((static_cast<u32>(v) >> (8 * b)) & 255);
    return out;
}

i32 Save_Panel(const std::string& file) {
    SaveLoadManager s;
    if (s.Open4Save(file.c_str()) != 1 || !s.BeginBlock(1000)) std::_Exit(6);
    const i32 from = s.Tell();
    if (!SLBattlePanelVar(&s)) std::_Exit(7);
    const i32 bytes = s.Tell() - from;
    s.EndBlock();
    s.Close();
    return bytes;
}

i32 Load_Panel(const std::string& file) {
    SaveLoadManager s;
    if (s.Open4Load(file.c_str()) != 1 || s.GotoBlock(1000) != 1) std::_Exit(8);
    return SLBattlePanelVar(&s);
}

std::string Read_File(const std::string& path) {
    std::string out;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

bool Same_State(const BattlePanelState& a, const BattlePanelState& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(BattlePanel, ThePanelStateSavesAs104BytesInOrderAndComesBack) {
    const std::string file = dir.file("PANEL");
    const std::string out = In_Battle([&](Sim_Battle&) {
        K2Object* units[] = {Spawn(SPEARMAN_KIND, 0), Spawn(SPEARMAN_KIND, 0),
                             Spawn(GATHERER_KIND, 0)};
        SelectUnits(units, 3, 1);
        Battle_Panel.page = 0;
        Battle_Panel.rebuildButtons = 1;
        Battle_Panel.pendingEvent = 19;
        Battle_Panel.palettePageFlag = 0;
        Battle_Panel.palettePage = 7;
        Battle_Panel.targetCommand = TC_PATROL;
        const BattlePanelState saved = Battle_Panel;
        std::printf("bytes %d ", Save_Panel(file));
        std::string want = Le({2, SPEARMAN_KIND, 1, GATHERER_KIND});
        for (i32 k = 2; k < SUMMARY_KINDS; ++k) want += Le({0, 0});
        want += Le({PageIndexCount, 0, 1, 0, 19, 0, 7, 0});
        std::printf("order %d ", Read_File(file + ".SAV").find(want) != std::string::npos);
        Battle_Panel = BattlePanelState{};
        std::printf("loaded %d ", Load_Panel(file));
        BattlePanelState expected = saved;
        expected.targetCommand = 0;
        std::printf("same %d", Same_State(Battle_Panel, expected));
    });
    EXPECT_EQ(out, "bytes 104 order 1 loaded 1 same 1");
}

// A state the button area could not show is refused and the panel keeps
// the state it had.
TEST_F(BattlePanel, ABadPanelStateFailsToLoadAndChangesNothing) {
    const std::string file = dir.file("BAD");
    const std::string out = In_Battle([&](Sim_Battle&) {
        Select_Only(Spawn(SPEARMAN_KIND, 0));
        const BattlePanelState good = Battle_Panel;
        const PageGroup* g = Find_Page_Group(SPEARMAN_KIND);
        if (!g) std::_Exit(5);
        struct Case {
            const char* what;
            void (*spoil)(BattlePanelState&, i32 pages);
        };
        const Case cases[] = {
            {"page past the group", [](BattlePanelState& s, i32 pages) { s.page = pages; }},
            {"negative page", [](BattlePanelState& s, i32) { s.page = -1; }},
            {"negative count",
             [](BattlePanelState& s, i32) {
                 s.summary[1] = {-1, 1080};
             }},
            {"unknown kind",
             [](BattlePanelState& s, i32) {
                 s.summary[1] = {1, 999};
             }},
            {"counted kind 0",
             [](BattlePanelState& s, i32) {
                 s.summary[1] = {1, 0};
             }},
            {"other group count", [](BattlePanelState& s, i32) { ++s.pageGroupCount; }},
            {"flag 2", [](BattlePanelState& s, i32) { s.rebuildInfo = 2; }},
            {"palette page 48", [](BattlePanelState& s, i32) { s.palettePage = 48; }},
        };
        for (const Case& k : cases) {
            k.spoil(Battle_Panel, g->pageCount);
            Save_Panel(file);
            Battle_Panel = good;
            const i32 r = Load_Panel(file);
            std::printf("%s %d %d | ", k.what, r, Same_State(Battle_Panel, good));
        }
    });
    EXPECT_EQ(out,
              "page past the group 0 1 | negative page 0 1 | negative count 0 1 | unknown kind 0 1 "
              "| counted kind 0 0 1 | other group count 0 1 | flag 2 0 1 | palette page 48 0 1 | ");
}

}  // namespace
