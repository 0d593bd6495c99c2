// A weapon on the map: its ground task (the uncharged one goes after 900
// ticks, a charged one keeps turning), its place clamped to the map, its
// outline, and its saved object with the carrier's slot it goes back to.
#include "units/weapon/visual_weapon.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/object/object_grid.h"
#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "render3d/math/render_state.h"
#include "tests/support/fatal_stop.h"
#include "tests/units/weapon_set_fixture.h"
#include "tools/formats/mot_writer.h"
#include "tools/formats/sav_writer.h"
#include "units/weapon/create_weapon.h"

namespace weapon_set_test {
namespace {

constexpr i32 HERO_BLADE = 2012;
constexpr u32 VW_BLOCK = 1000;

// A shape that counts its draws and the depth of the last one.
class CountedShape final : public Shape {
  public:
    CountedShape() {
        boxLeft = -6;
        boxTop = -3;
        boxRight = 6;
        boxBottom = 3;
    }
    i32 GetFrameCount() const override { return 1; }
    void SetDrawZ(i32 z) override { depth = z; }
    i32 DrawClipped(u32, u32, i32, i32) override {
        Draws.push_back(depth);
        return 1;
    }
    // A blade point lands where it was given.
    i32 ProjectPointOffset(i32 point, u32 xy, i32 z, i32* ox, i32* oy, i32* oz) override {
        *ox = static_cast<i16>(xy);
        *oy = static_cast<i16>(xy >> 16);
        *oz = z;
        return point == 0;
    }
    i32 depth = 0;
    static inline std::vector<i32> Draws;
};

// A carrier with a real weapon set.
class Carrier : public Gunner {
  public:
    Carrier() : Gunner(200, 200) {}
    void* GetAttacker() override { return set.get(); }
    std::unique_ptr<Attacker> set = std::make_unique<Attacker>();
};

class MapWeaponLife : public WeaponSetEnv {
  protected:
    void SetUp() override {
        WeaponSetEnv::SetUp();
        ASSERT_EQ(Install_Visual_Weapon(), 1);
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        LoadShape_Hook = [](const char*, i32) -> Shape* { return new CountedShape; };
        dir.write("W.MOT", MotWriter().action({"W1"}).str());
        Define_Weapon({.id = HERO_BLADE, .kind = 2});
        Map_Object_Grid.columns = 16;
        Map_Object_Grid.rows = 16;
        Map_Object_Grid.InsertObject = [](i32, i32, K2Object*, i32) { ++Listed; };
        Map_Object_Grid.RemoveObject = [](i32, i32, K2Object*) { --Listed; };
        Listed = 0;
        CountedShape::Draws.clear();
        Highlighted_Instance = -1;
    }
    void TearDown() override {
        Map_Object_Grid = {};
        Highlighted_Instance = -1;
        System_Error_Msg_Hook = nullptr;
        WeaponSetEnv::TearDown();
    }
    static void Run(i32 n) {
        for (i32 i = 0; i < n; ++i) {
            ++GameTick;
            ProcessAllTasks();
        }
    }
    // The heading after n ground steps.
    static float Turned(i32 n) {
        float h = 1.5707964f;
        for (i32 i = 0; i < n; ++i) h += 0.05f;
        return h;
    }
    static inline i32 Listed = 0;
};

TEST_F(MapWeaponLife, TheFactoryBuildsMapWeaponsForKinds2To4AndTheCross) {
    Define_Weapon({.id = 2013, .kind = 4});
    Define_Weapon({.id = 2014, .kind = 5});
    Define_Weapon({.id = 2267});
    for (i32 id : {HERO_BLADE, 2013}) {
        Weapon* w = Create_Weapon(id);
        EXPECT_NE(dynamic_cast<VisualWeapon*>(w), nullptr) << id;
        w->Release(0, 0);
    }
    std::unique_ptr<Weapon> plain(Create_Weapon(2014));
    EXPECT_EQ(plain->IsWeapon(), 0);
    std::unique_ptr<Weapon> cross(Create_Weapon(2267));
    EXPECT_NE(dynamic_cast<CrossWeapon*>(cross.get()), nullptr);
    // A saved map weapon must name a map weapon's definition.
    EXPECT_EQ(MakeVisualWeapon(2014), nullptr);
}

TEST_F(MapWeaponLife, AnUnchargedWeaponGoesOnTheFirstGroundStepAfter900Ticks) {
    auto* w = new VisualWeapon(HERO_BLADE);
    ASSERT_NE(w->GetShape(), nullptr);
    EXPECT_EQ(w->IsWeapon(), 1);
    GameTick = 1000;
    ASSERT_EQ(w->Place(Pack_XY(100, 100), 0), 1);
    EXPECT_EQ(Listed, 1);
    EXPECT_EQ(w->DropTick(), 1000);
    // Steps at +2, +6, ...: +898 is not past 900, +902 is.
    Run(901);
    EXPECT_EQ(w->GetLifeState(), MAP_WEAPON_ON_GROUND);
    EXPECT_EQ(w->GetHeading(), Turned(225));
    Run(1);
    EXPECT_EQ(w->GetLifeState(), MAP_WEAPON_DESTROYED);
    EXPECT_EQ(Listed, 0);
    EXPECT_EQ(w->GetRefCount(), 0);
    EXPECT_EQ(w->GroundTask(), nullptr);
}

TEST_F(MapWeaponLife, AChargedWeaponKeepsTurningAndAPickedUpOneEndsItsTask) {
    auto* w = new VisualWeapon(HERO_BLADE);
    w->SetChargeFlags(0x20);
    ASSERT_EQ(w->Place(Pack_XY(100, 100), 0), 1);
    Run(2000);
    EXPECT_EQ(w->GetLifeState(), MAP_WEAPON_ON_GROUND);
    EXPECT_EQ(w->GetHeading(), Turned(500));
    Carrier c;
    w->RemoveIfInserted();
    w->SetOwner(&c);
    EXPECT_EQ(w->GetLifeState(), MAP_WEAPON_CARRIED);
    Run(4);
    EXPECT_EQ(w->GroundTask(), nullptr);
    w->SetOwner(nullptr);
    w->Release(0, 0);
}

TEST_F(MapWeaponLife, AWeaponDroppedOffTheMapIsClampedIntoIt) {
    auto* w = new VisualWeapon(HERO_BLADE);
    ASSERT_EQ(w->Place(Pack_XY(5000, -20), 0), 1);
    i16 p[3];
    w->GetPosition(p);
    EXPECT_EQ(p[0], 16 * 64 - 1);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(w->SetPosition(Pack_XY(-5, 70000 & 0x7fff), 0), 2);
    w->GetPosition(p);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 16 * 64 - 1);
}

// The outline's four grey draws, 20 deeper, come only for the weapon
// under the cursor.
TEST_F(MapWeaponLife, OnlyTheHighlightedWeaponIsOutlined) {
    auto* w = new VisualWeapon(HERO_BLADE);
    ASSERT_EQ(w->Place(Pack_XY(100, 100), 50), 1);
    EXPECT_EQ(w->Draw(0, Pack_XY(799, 599), 0), 1);
    EXPECT_EQ(CountedShape::Draws, (std::vector<i32>{50}));
    CountedShape::Draws.clear();
    Highlighted_Instance = w->InstanceIndex();
    EXPECT_EQ(w->Draw(0, Pack_XY(799, 599), 0), 1);
    EXPECT_EQ(CountedShape::Draws, (std::vector<i32>{30, 30, 30, 30, 50}));
    EXPECT_EQ(ShadingSwitch, 1);
    w->RemoveIfInserted();
    EXPECT_EQ(w->Draw(0, Pack_XY(799, 599), 0), 0);
}

// A charged special weapon glows along its blade from the point where it
// is drawn, past the view's origin, 100 deeper; an uncharged one does not.
TEST_F(MapWeaponLife, AChargedWeaponGlowsWhereItIsDrawn) {
    const DriverTable saved = Driver_Table;
    static std::vector<std::string> glows;
    glows.clear();
    Driver_Table = {};
    Driver_Table.Drv_Draw_Quad = [](MeshVertex* a, MeshVertex*, MeshVertex*, MeshVertex* d) {
        char line[64];
        std::snprintf(line, sizeof line, "%g,%g depth %g", (a->screenX + d->screenX) / 2,
                      (a->screenY + d->screenY) / 2, a->viewZ);
        glows.emplace_back(line);
        return 1;
    };
    auto* w = new VisualWeapon(HERO_BLADE);
    ASSERT_EQ(w->Place(Pack_XY(100, 100), 0), 1);
    EXPECT_EQ(w->Draw(0, Pack_XY(799, 599), Pack_XY(-40, -20)), 1);
    EXPECT_TRUE(glows.empty());
    w->SetChargeFlags(0x20);
    EXPECT_EQ(w->Draw(0, Pack_XY(799, 599), Pack_XY(-40, -20)), 1);
    // The blade of 2012 starts at (-2, 4, 0).
    EXPECT_EQ(glows, std::vector<std::string>{"58,84 depth 100"});
    Driver_Table = saved;
}

class MapWeaponSave : public MapWeaponLife {
  protected:
    std::string Save_One(K2Object* w) const {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Save(dir.file("VW").c_str()), 1);
        EXPECT_EQ(s.BeginBlock(VW_BLOCK), 1);
        EXPECT_EQ(w->SL(&s), 1);
        EXPECT_EQ(s.EndBlock(), 1);
        s.Close();
        const std::string file = dir.read("VW.SAV");
        const SavEntry e = Sav_Read_Entry(file, VW_BLOCK);
        return file.substr(e.offset + 4, e.length - 4);
    }
    // Loads into the loader's empty object standing in the saved one's
    // slot; the load's answer.
    i32 Load_One(const std::string& block, K2Object* saved) {
        EXPECT_TRUE(SavWriter().block(VW_BLOCK, block).save(dir.file("VL.SAV")));
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load(dir.file("VL").c_str()), 1);
        EXPECT_EQ(s.GotoBlock(VW_BLOCK), 1);
        loaded = static_cast<VisualWeapon*>(MakeVisualWeapon(static_cast<u16>(saved->ID())));
        const i32 slot = saved->InstanceIndex();
        InstTbl[slot] = loaded;
        const i32 r = loaded->SL(&s);
        InstTbl[slot] = saved;
        return r;
    }
    // Loaded objects stay on the game heap: they hold the saved one's index.
    VisualWeapon* loaded = nullptr;
};

// A carried map weapon comes back into the slot it was saved from, the
// parking slot too, without a new reference; a slot already taken fails
// the load's check.
TEST_F(MapWeaponSave, ACarriedWeaponGoesBackIntoItsSlot) {
    for (i32 slot : {0, 3, ATTACKER_PARKED}) {
        SCOPED_TRACE(slot);
        Carrier c;
        auto* w = new VisualWeapon(HERO_BLADE);
        w->SetChargeFlags(0x400);
        ASSERT_EQ(c.set->SetWeapon(w, slot, 1), 1);
        w->SetOwner(&c);
        const std::string block = Save_One(w);
        // The loaded game's set has the slot free: the weapon set's own
        // load leaves map weapons out.
        std::unique_ptr<Attacker> before = std::move(c.set);
        c.set = std::make_unique<Attacker>();
        ASSERT_EQ(Load_One(block, w), 1);
        EXPECT_EQ(loaded->GetOwner(), &c);
        EXPECT_EQ(loaded->GetChargeFlags(), 0x400);
        EXPECT_EQ(loaded->GetLifeState(), MAP_WEAPON_CARRIED);
        EXPECT_EQ(loaded->GetRefCount(), w->GetRefCount());
        const i32 index = w->InstanceIndex();
        InstTbl[index] = loaded;
        EXPECT_EQ(Map_Weapon_Slots_Free(), 1);
        EXPECT_EQ(loaded->AfterLoad(), 1);
        EXPECT_EQ(c.set->SlotOf(loaded), slot);
        EXPECT_EQ(Save_One(loaded), block);
        EXPECT_EQ(Map_Weapon_Slots_Free(), 0);
        InstTbl[index] = w;
        c.set = std::move(before);
        w->SetOwner(nullptr);
    }
}

TEST_F(MapWeaponSave, DamagedSlotsAndStatesFailTheLoad) {
    Carrier c;
    auto* w = new VisualWeapon(HERO_BLADE);
    ASSERT_EQ(c.set->SetWeapon(w, 2, 1), 1);
    w->SetOwner(&c);
    const std::string block = Save_One(w);
    // The tail: slot, drawUL, drawLR, lifeState, heading, dropTick,
    // chargeFlags, defaultMark, task index.
    const size_t slotAt = block.size() - (4 + 4 + 4 + 4 + 4 + 4 + 4 + 1 + 4);
    const size_t lifeAt = slotAt + 12;
    struct Case {
        size_t at;
        i32 value;
        i32 answer;
    };
    for (const Case& k : {Case{slotAt, 8, 0}, Case{slotAt, -1, 0}, Case{slotAt, 255, 1},
                          Case{slotAt, 7, 1}, Case{lifeAt, 3, 0}, Case{lifeAt, 0, 0}}) {
        SCOPED_TRACE(k.value);
        std::string bad = block;
        std::memcpy(&bad[k.at], &k.value, 4);
        EXPECT_EQ(Load_One(bad, w), k.answer);
    }
    EXPECT_EQ(Load_One(block.substr(0, block.size() - 3), w), 0);
    w->SetOwner(nullptr);
}

}  // namespace
}  // namespace weapon_set_test
