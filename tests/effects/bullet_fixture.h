// Bullets on a small map: writer-built bullet and weapon rows, a bullet
// motion file of box shapes, units that record every hit the map's impact
// hands them, and recorders on the sounds and effects a bullet starts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "core/tables/sfx_tables.h"
#include "effects/bullet/bullet.h"
#include "effects/bullet/bullet_factory.h"
#include "effects/bullet/bullet_hooks.h"
#include "tests/support/temp_dir.h"
#include "tests/world/world_fixture.h"
#include "tools/formats/def_row_writer.h"
#include "tools/formats/mot_writer.h"
#include "units/motion/motion_cache.h"
#include "units/move/movement.h"
#include "units/unit/unit_place_hooks.h"
#include "units/weapon/bullet_launch.h"
#include "units/weapon/create_bullet.h"
#include "world/map/impact_hooks.h"

namespace bullet_test {

using world_test::Fatal;
using world_test::Fatal_Of;

// Bullets: ARROW flies (kind 0, 300 pixels a second: 10 a tick) and hits
// one unit; BLAST flies with a radius of 40; STAB and PIERCE hit without
// flying; LIT is the bullet drawn with full lighting.
constexpr u16 ARROW = 3010;
constexpr u16 BLAST = 3011;
constexpr u16 STAB = 3001;
constexpr u16 PIERCE = 3002;
constexpr u16 LIT = 3018;
constexpr i32 ARROW_GROUND = 25;
constexpr i32 ARROW_AIR = 11;
// Weapons: range 50 (melee), 51 and single-shot, 300; hit sounds 500 + id % 100.
constexpr u16 SWORD = 2001;
constexpr u16 SNIPER = 2002;
constexpr u16 BOW = 2003;
// Units: FOOT is aimed at 30 pixels above its position, HOUND at it.
constexpr u16 FOOT = 1001;
constexpr u16 HOUND = 1105;

inline std::vector<std::string> Log;

// A unit on the map that notes each hit with what the bullet hands over
// and takes the ground damage.
class Target : public world_test::TestUnit {
  public:
    Target(u16 kind, i32 px, i32 py, i32 team = 1) : TestUnit(kind, px, py, team) { Insert2Map(); }
    ~Target() override { RemoveIfInserted(); }
    i32 Hit(K2Object* b, i32* damage) override {
        i16 p[3];
        b->GetPosition(p);
        Log.push_back("hit " + std::to_string(InstanceIndex()) + " by " + std::to_string(b->ID()) +
                      " at " + std::to_string(p[0]) + "," + std::to_string(p[1]) + " ground " +
                      std::to_string(b->GetGroundDamage()) + " weapon " +
                      std::to_string(b->GetWeaponId()) + " team " + std::to_string(b->GetTeam()) +
                      " tick " + std::to_string(GameTick));
        *damage = b->GetGroundDamage();
        return 1;
    }
    void Move_To(i32 px, i32 py) { SetPosition(Pack_XY(px, py), z); }
};

class BulletEnv : public world_test::WorldEnv {
  protected:
    void SetUp() override {
        WorldEnv::SetUp();
        map = Make_Map(16, 32);  // 1024 x 1024 pixels
        ASSERT_EQ(Scheduler_Init(4096), 1);
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
        GameTick = 0;
        Log.clear();
        Clear_Definitions();
        Clear_Motion_Tables();
        Reset_Motion_Globals();
        LoadShape_Hook = [](const char*, i32) -> Shape* {
            return new world_test::BoxShape(-4, -4, 4, 4);
        };
        dir.write("ARW.MOT", MotWriter().action({"ARW1"}).action({"ARW2"}).str());
        Define_Bullet(ARROW, "ARW", 0, 0);
        Define_Bullet(BLAST, "ARW", 0, 40);
        Define_Bullet(STAB, "NONE", 255, 0);
        Define_Bullet(PIERCE, "NONE", 255, 0);
        Define_Bullet(LIT, "ARW", 0, 0);
        Define_Weapon(SWORD, 50, 0);
        Define_Weapon(SNIPER, 51, 1);
        Define_Weapon(BOW, 300, 0);
        Install_Bullets();
        Install_Bullet_Launch();
        Register_Movement_Jobs();
        Bullet_Hooks = {};
        Unit_Place_Hooks = {};
        Impact_Hooks = {};
        Unit_Place_Hooks.playUnitSound = [](i32 sound, K2Object* on) {
            Log.push_back("sound " + std::to_string(sound) + " on " + std::to_string(on->ID()));
        };
    }
    void TearDown() override {
        Run_Ticks(61);  // the ended bullets' delayed deletion
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            K2Object* o = InstTbl[i];
            if (!o || !o->IsBullet()) continue;
            o->RemoveIfInserted();
            delete o;
        }
        Scheduler_Shutdown();
        Free_All_Motions();
        Reset_Motion_Globals();
        LoadShape_Hook = nullptr;
        Bullet_Makers = {};
        Unit_Place_Hooks = {};
        Impact_Hooks = {};
        Clear_Definitions();
        WorldEnv::TearDown();
    }

    static void Define_Bullet(u16 id, const char* name, i32 movement, i32 radius) {
        const DefRow row = Bullet_Row(id, name)
                               .i32_at(13, ARROW_GROUND)
                               .i32_at(17, ARROW_AIR)
                               .i32_at(21, movement)
                               .i32_at(29, 300)
                               .i32_at(53, radius);
        ASSERT_EQ(Create_Definition(id, row.str().data(), BULLET_ROW_SIZE), 1);
    }
    static void Define_Weapon(u16 id, i32 range, i32 singleShot) {
        const DefRow row =
            Weapon_Row(id, "W").i32_at(33, range).i32_at(57, singleShot).i32_at(89, 500 + id % 100);
        ASSERT_EQ(Create_Definition(id, row.str().data(), WEAPON_ROW_SIZE), 1);
    }

    static void Run_Ticks(i32 n) {
        for (i32 i = 0; i < n; ++i) {
            ++GameTick;
            ProcessAllTasks();
        }
    }

    // A bullet made as a weapon makes it: placed, owned, told its weapon,
    // not yet ordered.
    static Bullet* Make(u16 id, K2Object* owner, i32 px, i32 py, i32 weapon = BOW) {
        K2Object* b = Create_Bullet(id, Pack_XY(px, py), 0, 0);
        EXPECT_NE(b, nullptr);
        Set_Bullet_Owner(b, owner);
        owner->AddRef(id, 1);
        b->SetTargetObject(weapon);
        return static_cast<Bullet*>(b);
    }
    static Cmd Order(i32 px, i32 py, i32 actor = 0, i32 code = BULLET_ORDER_CODE) {
        Cmd c{};
        c.code = code;
        c.unit = actor;
        c.x = static_cast<i16>(px);
        c.y = static_cast<i16>(py);
        return c;
    }
    // The hits noted so far.
    static std::vector<std::string> Hits() {
        std::vector<std::string> out;
        for (const std::string& line : Log)
            if (line.rfind("hit ", 0) == 0) out.push_back(line);
        return out;
    }
    static K2Object* First_Bullet() {
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (InstTbl[i] && InstTbl[i]->IsBullet()) return InstTbl[i];
        return nullptr;
    }
    static i32 Live_Bullets() {
        i32 n = 0;
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (InstTbl[i] && InstTbl[i]->IsBullet()) ++n;
        return n;
    }

    TempDir dir{true};
    Map* map = nullptr;
};

}  // namespace bullet_test
