// Weapon sets and weapon kinds on writer-built definition rows: weapon and
// bullet rows, units whose rows list weapons, and a stand-in owner whose
// motion, fire point, bones and status the tests set.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/defs/def_rows.h"
#include "core/object/cmd.h"
#include "core/object/object_grid.h"
#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/shape/shape.h"
#include "tests/core/defs_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/units/unit_fixture.h"
#include "tools/formats/def_row_writer.h"
#include "tools/formats/mot_writer.h"
#include "units/unit/unit_target.h"
#include "units/weapon/attacker.h"
#include "units/weapon/create_bullet.h"
#include "units/weapon/visual_weapon.h"
#include "units/weapon/weapon.h"
#include "units/weapon/weapon_kinds.h"

namespace weapon_set_test {

using unit_test::OpenUnit;

struct WeaponRow {
    i32 id;
    i32 kind = 0;
    i32 range = 100;
    i32 turnStep = 256;
    i32 reload = 0;
    i32 singleShot = 0;
    i32 bullet = 3001;
    i32 targets = 0x3F;
    i32 fire = 0;     // fire flags
    i32 autoUse = 0;  // auto-use flags
    i32 mana = 0;
};

inline void Define_Weapon(const WeaponRow& w) {
    const DefRow row = Weapon_Row(w.id, "W")
                           .i32_at(WEAPON_BULLET_OFFSET, w.bullet)
                           .i32_at(13, w.kind)
                           .i32_at(33, w.range)
                           .i32_at(37, w.turnStep)
                           .i32_at(41, w.reload)
                           .i32_at(57, w.singleShot)
                           .i32_at(77, w.targets)
                           .i32_at(69, w.fire)
                           .i32_at(117, w.autoUse)
                           .i32_at(61, w.mana);
    ASSERT_EQ(Create_Definition(w.id, row.str().data(), WEAPON_ROW_SIZE), 1);
}

inline void Define_Bullet(i32 id) {
    const DefRow row = Bullet_Row(id, "B").i32_at(13, 10);
    ASSERT_EQ(Create_Definition(id, row.str().data(), BULLET_ROW_SIZE), 1);
}

// A unit kind whose weapon list holds the ids at their positions.
inline void Define_Armed(i32 id, const std::vector<std::pair<i32, i32>>& weapons) {
    DefRow row = Unit_Row(id, "U").i32_at(13, 1).i32_at(49, 100);
    for (auto [position, weapon] : weapons)
        row.i32_at(UNIT_WEAPON_IDS_OFFSET + 4 * position, weapon);
    ASSERT_EQ(Create_Definition(id, row.str().data(), UNIT_ROW_SIZE), 1);
}

// A unit's stand-in as a weapon's owner or target.
class Gunner : public K2ObjChild {
  public:
    Gunner(i16 px, i16 py, i16 pz = 0) {
        id = 1001;
        x = px;
        y = py;
        z = pz;
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    // The held target is left alone: the tests' objects die in any order.
    ~Gunner() override { RemoveFromInstTbl(instanceIndex); }
    void Move_To(i16 px, i16 py) {
        x = px;
        y = py;
    }
    void* GetTarget1() override { return &target1; }
    i32 HasNewOrder() override { return newOrder; }
    i32 TestEffect(i32 a, i32 b) override { return (m1 & a) || (m2 & b); }
    void SetEffect(i32 a, i32 b) override {
        m1 |= a;
        m2 |= b;
    }
    void ClearEffect(i32 a, i32 b) override {
        m1 &= ~a;
        m2 &= ~b;
    }
    i32 GetTeam() override { return team; }
    i32 IsStructure() override { return structure; }
    i32 IsTurretKind() override { return turret; }
    i32 GetSightRange() override { return 300; }
    void* GetMover() override { return this; }
    i32 IsUnit() override { return 1; }
    i32 Process() override {
        ++steps;
        return 1;
    }
    // The motion: frames, whether it still runs, the fire point.
    i32 GetFrameCount() override { return frames; }
    i32 CanStepAnimation() override { return running; }
    i32 GetTicksToKeyFrame() override { return toFire; }
    i32 GetAnimationTicksLeft() override { return ticksLeft; }
    i32 ShapeTest(i32, i32* ox, i32* oy, i32* oz) override {
        *ox = *oy = *oz = 0;
        return firePoint;
    }
    i32 SetAction(i32 a) override {
        action = a;
        return 1;
    }
    i32 SetMotionCut(i32 a, i32) override { return SetAction(a); }
    i32 GetSubKind() override { return action; }
    i32 SetFrame(i32) override { return 1; }
    i32 GetBoneCount() override { return bones; }
    float GetBoneAngle(i32) override { return bone; }
    i32 SetBoneAngle(i32, float a) override {
        bone = a;
        return 1;
    }
    void ResetWeaponIndex() override { ++handBacks; }
    void SetAnimationHold(i32 v) override { hold = v; }

    UnitTarget target1{};
    i32 newOrder = 0;
    i32 m1 = 0;
    i32 m2 = 0;
    i32 team = 0;
    i32 structure = 0;
    i32 turret = 0;
    i32 steps = 0;
    i32 frames = 10;
    i32 running = 1;
    i32 toFire = 3;
    i32 ticksLeft = 6;
    i32 firePoint = 0;
    i32 action = 1;
    i32 bones = 1;
    float bone = 0.0f;
    i32 handBacks = 0;
    i32 hold = 0;
};

// A bullet that remembers where it was made and what it was told.
class Shot : public K2Object {
  public:
    i32 AddCmd(const Cmd* c) override {
        order = *c;
        ++orders;
        return 1;
    }
    void SetStatModifier(i32 v) override { modifier = v; }
    i32 at[3] = {};
    Cmd order{};
    i32 orders = 0;
    i32 modifier = 0;
};

class WeaponSetEnv : public unit_test::UnitEnv {
  protected:
    void SetUp() override {
        UnitEnv::SetUp();
        Install_Weapon_Set();
        Shots.clear();
        Bullet_Makers = {};
        Bullet_Makers.create = [](i32, u32 xy, i32 pz, u32) -> K2Object* {
            auto* s = new Shot;
            s->at[0] = Packed_X(xy);
            s->at[1] = Packed_Y(xy);
            s->at[2] = pz;
            Shots.push_back(s);
            return s;
        };
        Define_Bullet(3001);
    }
    void TearDown() override {
        for (Shot* s : Shots) delete s;
        Shots.clear();
        Bullet_Makers = {};
        UnitEnv::TearDown();
    }
    // Saves through body into a block of a file, and loads a set from it.
    template <class F>
    i32 Save(F body) {
        SaveLoadManager s;
        if (s.Open4Save(dir.file("SET").c_str()) != 1 || !s.BeginBlock(1000)) return 0;
        const i32 r = body(&s);
        s.EndBlock();
        s.Close();
        return r;
    }
    i32 Load(Attacker* into) {
        SaveLoadManager s;
        if (s.Open4Load(dir.file("SET").c_str()) != 1 || !s.GotoBlock(1000)) return 0;
        return into->SL(&s);
    }
    static inline std::vector<Shot*> Shots;
    TempDir dir{true};
};

// The one-frame shape of every map weapon's motion.
class MapWeaponShape final : public Shape {
  public:
    i32 GetFrameCount() const override { return 1; }
};

// Weapons lying on the map as the game makes them: map weapon kinds whose
// motions ("W.MOT" and "H.MOT") have one shape, on a 16 x 16 cell map.
class MapWeaponEnv : public WeaponSetEnv {
  protected:
    void SetUp() override {
        WeaponSetEnv::SetUp();
        ASSERT_EQ(Install_Visual_Weapon(), 1);
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
        LoadShape_Hook = [](const char*, i32) -> Shape* { return new MapWeaponShape; };
        for (const char* name : {"W.MOT", "H.MOT"})
            dir.write(name, MotWriter().action({"W1"}).str());
        Map_Object_Grid.columns = 16;
        Map_Object_Grid.rows = 16;
        Map_Object_Grid.InsertObject = [](i32, i32, K2Object*, i32) {};
        Map_Object_Grid.RemoveObject = [](i32, i32, K2Object*) {};
    }
    void TearDown() override {
        Map_Object_Grid = {};
        LoadShape_Hook = nullptr;
        WeaponSetEnv::TearDown();
    }
    // A new map weapon of the kind lying at the point.
    static VisualWeapon* Lying(i32 id, i16 px = 100, i16 py = 100) {
        auto* w = new VisualWeapon(id);
        EXPECT_EQ(w->Place(Pack_XY(px, py), 0), 1);
        return w;
    }
};

}  // namespace weapon_set_test
