// A unit with its shadow and selection marker installed: they are made with
// the unit, placed with it and follow it as it moves.
#include <gtest/gtest.h>

#include "tests/units/place_fixture.h"
#include "tools/formats/mot_writer.h"
#include "units/draw/unit_looks_install.h"

using namespace place_test;

namespace {

// Checks that a unit's shadow and marker come from its definition and keep to its position. The
// fixture writes two small sprite files, defines an effect kind for each, defines a unit whose row
// names both kinds, and installs the looks before a test constructs a unit. The test then places,
// selects, moves and deselects that unit, and reads the position and map presence of the attached
// objects between the steps.
constexpr i32 KIND = 1005;  // display scale 0.85
constexpr i32 LOOKS_SHADOW_KIND = 4201;
constexpr i32 MARKER_KIND = 4101;

class UnitLooks : public PlaceEnv {
  protected:
    void SetUp() override {
        PlaceEnv::SetUp();
        dir.write("SHD.MOT", MotWriter().action({"SHADOW"}).str());
        dir.write("SEL.MOT", MotWriter().action({"MARK"}).action({"HP"}).action({"MP"}).str());
        for (const auto& [id, name] : {std::pair{LOOKS_SHADOW_KIND, "SHD"}, {MARKER_KIND, "SEL"}}) {
            const DefRow look = Effect_Row(id, name);
            ASSERT_EQ(Create_Definition(id, look.str().data(), EFFECT_ROW_SIZE), 1);
        }
        const DefRow row = Unit_Row(KIND, "U")
                               .i32_at(13, 2)  // walks on the ground
                               .i32_at(49, 100)
                               .i32_at(UNIT_SHADOW_OFFSET, LOOKS_SHADOW_KIND)
                               .i32_at(UNIT_SELECTOR_OFFSET, MARKER_KIND)
                               .u8_at(193, FOOTPRINT_RECT)
                               .i32_at(195, -16)
                               .i32_at(199, -16)
                               .i32_at(203, 15)
                               .i32_at(207, 15);
        ASSERT_EQ(Create_Definition(KIND, row.str().data(), UNIT_ROW_SIZE), 1);
        Install_Unit_Looks();
        Unit_Hooks.addToSelection = [](K2Object*) { return 1; };
        Unit_Hooks.removeFromSelection = [](K2Object*) { return 1; };
    }
    // Puts x, y, z and the inserted flag into one list, so that a single comparison covers both
    // the place and the presence on the map.
    static std::vector<i32> Where(K2Object* o) {
        i16 at[3];
        o->GetPosition(at);
        return {at[0], at[1], at[2], o->IsInserted()};
    }
};

TEST_F(UnitLooks, ShadowAndMarkerFollowTheirUnit) {
    auto* u = new PlaceUnit(KIND);
    u->team = 0;
    K2Object* shadow = u->GetShadow();
    K2Object* marker = u->GetSelector();
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(shadow->ID(), LOOKS_SHADOW_KIND);
    EXPECT_EQ(marker->GetOwner(), u);
    ASSERT_EQ(u->Place(Pack_XY(200, 200), 0), 1);
    EXPECT_EQ(Where(shadow), (std::vector<i32>{200, 196, 0, 1}));  // 33 x 0.15, cut to 4
    // Joining puts the marker on the map at the unit's own x and y but one z higher, 1 for a unit
    // at 0.
    u->JoinSelection();
    EXPECT_EQ(Where(marker), (std::vector<i32>{200, 200, 1, 1}));
    u->SetPosition(Pack_XY(300, 210), 0);
    EXPECT_EQ(Where(shadow), (std::vector<i32>{300, 203, 0, 1}));  // 50 x 0.15, cut to 7
    EXPECT_EQ(Where(marker), (std::vector<i32>{300, 210, 1, 1}));
    u->LeaveSelection();
    EXPECT_EQ(marker->IsInserted(), 0);
    shadow->RemoveIfInserted();
    Discard(u);
}

}  // namespace
