// The demo installation's database loads, every demo kind's definition is
// found, and the named kinds' motions come from res.pak.
#include "tools/demo/demo_defs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "core/defs/data_file.h"
#include "core/tables/game_tables.h"
#include "engine/files/pack.h"
#include "tests/support/demo_install.h"
#include "tests/units/motion_fixture.h"
#include "tools/demo/demo_data.h"
#include "units/unit/hero_kinds.h"

using namespace motion_test;

namespace {

std::vector<std::string> UnitNames;

i32 Keep_Unit_Name(i32 id, const u8* row, i32 size) {
    UnitNames.push_back(std::to_string(id) + " " + Text_Row_Text(row));
    return size == TEXT_ROW_SIZE;
}

using DemoDefs = MotionEnv;

TEST_F(DemoDefs, TheDemoDatabaseLoadsWithItsMotions) {
    Copy_Demo_Installation(".");
    ASSERT_NE(Open_Pack("res"), 0);
    LoadShape_Hook = nullptr;  // the shapes are the shape classes' to load
    UnitNames.clear();
    Data_Load_Hooks.addUnitName = Keep_Unit_Name;
    ASSERT_EQ(LoadDataFile(), 1);

    for (i32 id = 0; id <= 10; ++id) EXPECT_EQ(Load_Definition(static_cast<u16>(id))->GetID(), id);
    for (i32 id = 26001; id <= 26005; ++id)
        EXPECT_EQ(Load_Definition(static_cast<u16>(id))->GetID(), id);
    SetGlobalResourceData();
    EXPECT_EQ(GlobalResourceValues[0], 8);
    EXPECT_EQ(ResourceStepTable[6][0], 70);
    for (const DemoTribe& t : Demo_Tribes()) {
        SCOPED_TRACE(t.group);
        EXPECT_EQ(GetTribeById(t.worker), t.group);
        EXPECT_EQ(GetTribeById(t.fighter), t.group);
        EXPECT_EQ(IsHeroKind(t.fighter), 0) << "an ordinary fighting kind";
        EXPECT_EQ(GetTribeById(t.commandCentre), t.group);
        const ObjectDef* fighter = Load_Definition(static_cast<u16>(t.fighter));
        const ObjectDef* weapon = Load_Definition(static_cast<u16>(fighter->GetWeaponId(0)));
        EXPECT_EQ(weapon->GetID(), t.weapon);
        EXPECT_EQ(Load_Definition(static_cast<u16>(weapon->GetBulletId()))->GetID(), t.bullet);
        for (i32 id : {t.worker, t.fighter}) {
            const ObjectDef* unit = Load_Definition(static_cast<u16>(id));
            EXPECT_EQ(Load_Definition(static_cast<u16>(unit->GetShadowId()))->GetID(), t.shadow);
            EXPECT_EQ(Load_Definition(static_cast<u16>(unit->GetSelectorId()))->GetID(),
                      t.selector);
            ASSERT_NE(Find_Motion(id), nullptr);
            EXPECT_EQ(Find_Motion(id)->GetMinorCount(1), 8);
            // Walking has variants to step through.
            EXPECT_EQ(Find_Motion(id)->GetMinorCount(2), 8);
        }
        EXPECT_EQ(Load_Definition(static_cast<u16>(t.commandCentre))->GetID(), t.commandCentre);
        // The structures a camp raises belong to its tribe and stand still.
        for (i32 id : {t.housing, t.producer}) {
            EXPECT_EQ(GetTribeById(id), t.group);
            EXPECT_EQ(Load_Definition(static_cast<u16>(id))->GetID(), id);
            ASSERT_NE(Find_Motion(id), nullptr);
            EXPECT_EQ(Find_Motion(id)->GetMinorCount(1), 1);
        }
        EXPECT_EQ(Find_Motion(t.selector)->GetMinorCount(3), 1);
        EXPECT_EQ(Find_Motion(t.bullet)->GetMinorCount(1), 8);
        EXPECT_NE(Find_Motion(t.shadow), nullptr);
        EXPECT_EQ(Find_Motion(t.weapon), nullptr);  // weapons are not drawn
        EXPECT_NE(std::find(UnitNames.begin(), UnitNames.end(),
                            std::to_string(t.fighter) + " " + t.fighterName),
                  UnitNames.end());
    }
    // The textured kinds belong to the first group and carry its weapon.
    for (i32 id : {DEMO_GOLEM, DEMO_ENGINE}) {
        SCOPED_TRACE(id);
        const DemoTribe& first = Demo_Tribes().front();
        EXPECT_EQ(GetTribeById(id), first.group);
        EXPECT_EQ(Load_Definition(static_cast<u16>(id))->GetWeaponId(0), first.weapon);
        ASSERT_NE(Find_Motion(id), nullptr);
        EXPECT_EQ(Find_Motion(id)->GetMinorCount(3), 8);
    }
    // The SDI structure belongs to the third group and stands as its
    // command centre does.
    EXPECT_EQ(GetTribeById(DEMO_SDI), Demo_Tribes().back().group);
    ASSERT_NE(Find_Motion(DEMO_SDI), nullptr);
    EXPECT_EQ(Find_Motion(DEMO_SDI)->GetMinorCount(1), 1);
    // Each tower belongs to its group, stands, and fires from afar with a
    // weapon whose bullet is in the database.
    for (const DemoTower& w : Demo_Towers()) {
        SCOPED_TRACE(w.id);
        EXPECT_EQ(GetTribeById(w.id), w.group);
        const ObjectDef* tower = Load_Definition(static_cast<u16>(w.id));
        EXPECT_EQ(tower->GetMovementKind(), 0);
        const ObjectDef* weapon = Load_Definition(static_cast<u16>(tower->GetWeaponId(0)));
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->GetID(), w.weapon);
        EXPECT_GT(weapon->GetValueByKind(8), 100);  // its range
        EXPECT_EQ(Load_Definition(static_cast<u16>(weapon->GetBulletId()))->GetID(), w.bullet);
        ASSERT_NE(Find_Motion(w.id), nullptr);
        EXPECT_EQ(Find_Motion(w.id)->GetMinorCount(1), 1);
    }
    // The late kinds: the flyer flies with its flight digits, each shooter's
    // bolt flies with its own mover kind.
    const ObjectDef* flyer = Load_Definition(static_cast<u16>(DEMO_PATROL_FLYER));
    EXPECT_EQ(flyer->GetMovementKind(), 3);
    EXPECT_EQ(flyer->GetParamF(), DEMO_PATROL_FLIGHT);
    ASSERT_NE(Find_Motion(DEMO_PATROL_FLYER), nullptr);
    for (auto [id, mover] : {std::pair{DEMO_ARC_SHOOTER, DEMO_ARC_MOVER},
                             std::pair{DEMO_HOMING_SHOOTER, DEMO_HOMING_MOVER}}) {
        SCOPED_TRACE(id);
        const ObjectDef* weapon = Load_Definition(
            static_cast<u16>(Load_Definition(static_cast<u16>(id))->GetWeaponId(0)));
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(Load_Definition(static_cast<u16>(weapon->GetBulletId()))->GetMovementKind(),
                  mover);
        ASSERT_NE(Find_Motion(id), nullptr);
    }
    // Five names a tribe, the SDI, golem and siege engine, the changed
    // worker, the east housing's add-on and the towers; the spell casters
    // and the three late kinds are no kinds of the game's name table.
    EXPECT_EQ(UnitNames.size(), 20u + Demo_Towers().size());
    // Tiles get their motions from the world's tile pack when the tile code
    // asks for them.
    EXPECT_EQ(Find_Motion(3), nullptr);
    ASSERT_NE(Open_Pack("mapmir00"), 0);
    EXPECT_EQ(Get_Motion(3, "TL03.MOT")->GetMinorCount(1), 1);
    Close_Pack("mapmir00");
    Close_Pack("res");
}

}  // namespace
