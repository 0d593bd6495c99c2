// The demo's blade hero in a running fight, saved and loaded: two heroes
// (one blade charged) fight east fighters; a save while both swing their
// blades, one after the uncharged blade fell and one after both fell loads
// into the same battle. Each tick's digest after the load is the unbroken
// run's, and the loaded battle saves the same bytes again. Past 900 ticks
// the uncharged blade is gone and the charged one still lies on the map.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/demo_units.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_defs.h"
#include "units/unit/unit.h"
#include "units/unit/unit_factory.h"
#include "units/weapon/visual_weapon.h"
#include "world/place/placement.h"

namespace {

constexpr u32 BLADES_MADE_TICK = 20;
constexpr u32 BLADES_END_TICK = 1300;
constexpr i32 BLADE_ATTACK = 2000;
constexpr i32 BLADE_CHARGE = 0x2001;
constexpr i32 BLADE_FOES = 3;        // east fighters set on each hero
constexpr i32 BLADE_HERO_LIFE = 30;  // falls to them within 200 ticks

// The two heroes and their blades, found again after a load by kind and
// by the blades' place in the instance table.
struct Blades {
    i32 hero[2] = {-1, -1};
    i32 blade[2] = {-1, -1};
};
Blades Scene;

void Order(i32 unit, i32 target) {
    Cmd c{};
    c.executeTick = static_cast<i32>(GameTick);
    c.code = BLADE_ATTACK;
    c.unit = unit;
    c.param1 = target;
    SetCmd2Instance(&c);
}

// The nth fighter of the east team, of any tribe, in index order.
K2Object* East_Fighter(i32 nth) {
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (!o || !o->IsUnit() || o->GetTeam() != 1) continue;
        for (const DemoTribe& t : Demo_Tribes())
            if (o->ID() == t.fighter && nth-- == 0) return o;
    }
    return nullptr;
}

// Each hero next to an east fighter, both sides set on each other; the
// second hero's blade is charged. 0, or the child's status.
int Make_Heroes() {
    for (i32 k = 0; k < 2; ++k) {
        K2Object* foe = East_Fighter(k * BLADE_FOES);
        if (!foe) return 4;
        i16 p[3];
        foe->GetPosition(p);
        MapPos at{};
        if (!Map_FindPlaceNear(Pack_XY(p[0], p[1]), p[2], DEMO_BLADE_HERO, &at, 0)) return 5;
        Unit* hero = CreateUnit(-1, DEMO_BLADE_HERO, at.xy, at.z, 0);
        if (!hero) return 6;
        auto* blade = dynamic_cast<VisualWeapon*>(hero->GetCurrentWeapon());
        if (!blade) return 7;
        if (k == 1) blade->SetChargeFlags(BLADE_CHARGE);
        hero->ChangeHP(BLADE_HERO_LIFE - hero->GetHP());
        Scene.hero[k] = hero->InstanceIndex();
        Scene.blade[k] = blade->InstanceIndex();
        Order(Scene.hero[k], foe->InstanceIndex());
        for (i32 f = 0; f < BLADE_FOES; ++f)
            if (K2Object* o = East_Fighter(k * BLADE_FOES + f))
                Order(o->InstanceIndex(), Scene.hero[k]);
    }
    return 0;
}

VisualWeapon* Blade(i32 k) {
    return Scene.blade[k] < 0 ? nullptr : dynamic_cast<VisualWeapon*>(InstTbl[Scene.blade[k]]);
}

// "carried", "ground" or "gone" for each blade.
std::string Blade_States() {
    std::string out;
    for (i32 k = 0; k < 2; ++k) {
        VisualWeapon* b = Blade(k);
        const char* s = !b || b->GetLifeState() == MAP_WEAPON_DESTROYED ? "gone"
                        : b->GetLifeState() == MAP_WEAPON_CARRIED       ? "carried"
                                                                        : "ground";
        out += k ? " " : "";
        out += s;
    }
    return out;
}

// The battle begun (or loaded) runs to the save, is saved, and runs on to
// the end; the output is each later tick's digest, then the blades' states
// at the save and at the end.
std::string Blade_Run(const std::string& data, const std::string& load, const std::string& saveAs,
                      u32 saveTick) {
    ChildResult r = Run_In_Child([&] {
        SimOptions options = Demo_Battle_Options(data);
        options.load = load;
        Sim_Battle battle;
        if (!battle.Begin(options, stderr)) std::_Exit(2);
        const std::vector<Cmd> none;
        std::size_t next = 0;
        while (GameTick < saveTick) {
            if (GameTick == BLADES_MADE_TICK)
                if (int status = Make_Heroes()) std::_Exit(status);
            battle.Tick(none, &next);
        }
        // A loaded battle finds its heroes and blades by their kinds.
        if (!load.empty()) {
            Scene.hero[0] = Demo_Unit_Index(DEMO_BLADE_HERO, 0, 0);
            Scene.hero[1] = Demo_Unit_Index(DEMO_BLADE_HERO, 0, 1);
            for (i32 i = 0, k = 0; i < _gMaxInstances && k < 2; ++i)
                if (InstTbl[i] && InstTbl[i]->ID() == DEMO_HERO_BLADE && InstTbl[i]->IsWeapon())
                    Scene.blade[k++] = i;
        }
        const std::string atSave = Blade_States();
        if (!battle.Save(saveAs)) std::_Exit(3);
        while (GameTick < BLADES_END_TICK) {
            battle.Tick(none, &next);
            std::printf("%u %016llx\n", GameTick,
                        static_cast<unsigned long long>(Hash_Game_State()));
        }
        std::printf("saved %s | end %s\n", atSave.c_str(), Blade_States().c_str());
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    return r.out;
}

// The first tick whose line differs, for a short failure message.
std::string First_Difference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    for (std::string p, q; std::getline(x, p);)
        if (!std::getline(y, q) || p != q) return p + " / " + q;
    return "";
}

class BladeSave : public ::testing::Test {
  protected:
    void SetUp() override { Copy_Demo_Installation(dir.file("demo")); }
    // The saved battle's and the loaded one's runs from the save; the
    // unbroken run's last line.
    std::string Expect_Loaded_Goes_On(u32 saveTick) {
        const std::string first = Blade_Run(dir.file("demo"), "", dir.file("first.sav"), saveTick);
        const std::string second =
            Blade_Run(dir.file("demo"), dir.file("first.sav"), dir.file("second.sav"), saveTick);
        EXPECT_EQ(second, first) << "first difference: " << First_Difference(first, second);
        EXPECT_TRUE(dir.read("first.sav") == dir.read("second.sav")) << "save, load, save";
        const std::size_t last = first.rfind("saved ");
        return last == std::string::npos ? first : first.substr(last);
    }
    TempDir dir;
};

TEST_F(BladeSave, LoadedWhileTheHeroesSwingTheirBlades) {
    EXPECT_EQ(Expect_Loaded_Goes_On(60), "saved carried carried | end gone ground\n");
}

TEST_F(BladeSave, LoadedWithTheBladesLyingOnTheMap) {
    EXPECT_EQ(Expect_Loaded_Goes_On(260), "saved ground ground | end gone ground\n");
}

}  // namespace
