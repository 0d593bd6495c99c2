// The issuers of the selection's orders in the demo battle: which units
// qualify, the messages of the refused ones, the orders of one unit and the
// developer commands every machine runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/team/team.h"
#include "control/command/user_cmd.h"
#include "control/command/user_cmd_hooks.h"
#include "control/orders/cmd_issuers.h"
#include "control/orders/map_clicks.h"
#include "control/orders/point_issuers.h"
#include "control/orders/unit_issuers.h"
#include "control/panel/battle_panel.h"
#include "core/defs/def_rows.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "tests/sim/map_click_scene.h"
#include "tests/sim/panel_press.h"
#include "tools/demo/demo_defs.h"
#include "tools/formats/def_row_writer.h"
#include "units/unit/unit.h"

namespace {

using namespace panel_press;
using namespace map_click_scene;

constexpr i32 ISSUERS_GROUND_X = 520;
constexpr i32 ISSUERS_GROUND_Y = 420;
constexpr i32 SHOP_ITEM = 7;

class OrderIssuers : public DemoBattleFixture {};

// The spell aims at the fighters' class and costs the demo boost's MP.
void Aimed_Boost(i32 targets) {
    const std::string row = Weapon_Row(DEMO_BOOST_SPELL, "NULL")
                                .i32_at(61, DEMO_BOOST_MP)
                                .i32_at(77, targets)
                                .u8_at(WEAPON_LEVELS_OFFSET, 1)
                                .str();
    Find_Definition(DEMO_BOOST_SPELL)->SetRes(row.data(), static_cast<i32>(row.size()));
}

// Three casters of which one is short of MP: two cast, the message shows
// once; a spell that reaches neither the target nor a place is refused.
TEST_F(OrderIssuers, ASpellGoesToTheCastersWithItsMpAndTellsOfTheShortOnce) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        Reveal_Map();
        K2Object* enemy = Demo_Unit(Demo_Tribes()[1].fighter, 1);
        K2Object* casters[3];
        const i32 mana[3] = {DEMO_BOOST_MP, DEMO_BOOST_MP - 1, DEMO_BOOST_MP};
        for (i32 i = 0; i < 3; ++i) {
            Unit* u = control_battle::Spawn(Demo_Casters()[i].id, 0);
            u->AddWeaponById(DEMO_BOOST_SPELL, 0);
            u->ChangeMP(mana[i] - u->GetMP(), 1);
            casters[i] = u;
        }
        Unit_Control.pendingOrderId = DEMO_BOOST_SPELL;
        struct Row {
            const char* name;
            i32 targets;
        };
        for (const Row& r : {Row{"on the enemy", 1}, Row{"out of reach", 2}}) {
            Aimed_Boost(r.targets);
            SelectUnits(casters, 3, 0);
            Reset_Panel(9, TC_SPELL);
            Point_At(enemy);
            LeftPressOnMap();
            std::printf("%s: %s\n", r.name, Named(Panel_After(), enemy, "E").c_str());
        }
    });
    EXPECT_EQ(out,
              "on the enemy: page 0 b0 i0 ev5 word 0 | 2000:Ex2 msg28015 \n"
              "out of reach: page 0 b0 i0 ev5 word 0 | msg28061 \n");
}

// Command 5003 reaches 900 pixels: the unit 899 away gets it, the one 901
// away nothing, and the message tells of it.
TEST_F(OrderIssuers, Command5003ReachesNineHundredPixels) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Record_Panel_Effects();
        Reveal_Map();
        // The flyer's class is no plain object's.
        Unit* target = control_battle::Spawn(DEMO_CIRCLER, 1);
        i16 t0[3];
        target->GetPosition(t0);
        Unit* near = control_battle::Spawn(Demo_Tribes()[0].fighter, 0);
        Unit* far = control_battle::Spawn(Demo_Tribes()[0].fighter, 0);
        near->SetPosition(Pack_XY(t0[0] + 899, t0[1]), 0);
        far->SetPosition(Pack_XY(t0[0], t0[1] + 901), 0);
        i16 t[3], a[3], b[3];
        target->GetPosition(t);
        near->GetPosition(a);
        far->GetPosition(b);
        K2Object* both[] = {far, near};
        SelectUnits(both, 2, 0);
        Reset_Panel(9, TC_CLONE);
        Point_At(target);
        LeftPressOnMap();
        std::printf("offsets %d,%d %d,%d: far %d, near %d: %s\n", a[0] - t[0], a[1] - t[1],
                    b[0] - t[0], b[1] - t[1], Unit_Control.pending[0].code,
                    Unit_Control.pending[1].code, Panel_After().c_str());
    });
    EXPECT_EQ(
        out,
        "offsets 899,0 0,901: far 0, near 5003: page 0 b0 i0 ev5 word 0 | 5003:1108 msg28126 \n");
}

}  // namespace
