// Stand-ins for the registry tests: units that record the references taken
// and released on them and answer the detector and SDI queries, and a weapon
// definition with a mana cost.
#pragma once

#include <utility>
#include <vector>

#include "core/defs/definitions.h"
#include "core/object/cmd.h"
#include "tests/world/world_fixture.h"
#include "world/registry/deattack_regions.h"
#include "world/registry/destealth_units.h"
#include "world/registry/sdi_registry.h"

namespace world_test {

// (instance index, call-site code) of each reference taken or released.
inline std::vector<std::pair<i32, u32>> g_added, g_released;

class RegUnit : public TestUnit {
  public:
    RegUnit(u16 definition, i32 px, i32 py, i32 team = 0) : TestUnit(definition, px, py, team) {}
    i32 AddRef(i32, u32 site) override {
        g_added.push_back({instanceIndex, site});
        return ++refs;
    }
    i32 Release(i32, u32 site) override {
        g_released.push_back({instanceIndex, site});
        return --refs;
    }
    // Definitions 3001 and up stand for the bullet family.
    i32 GetMajorType() override { return id >= 3001 ? MAJOR_BULLET : MAJOR_UNIT; }
    i32 IsDeStealthRegistered() override { return mark; }
    void MarkDeStealthRegistered() override { mark = 1; }
    void ClearDeStealthRegistered() override { mark = 0; }
    i32 TestEffect(i32 bit, i32 mask) override { return mask == 0 && (effects & bit) ? 1 : 0; }
    i32 IsLoaded() override { return loaded; }
    i32 IsRiding() override { return riding; }
    i32 GetMP() override { return mp; }
    i32 IsBuilt() override { return built; }
    i32 SetCmd(const Cmd* c) override {
        orders.push_back(*c);
        return 1;
    }
    i32 refs = 1;
    i32 mark = 0;
    i32 effects = 0;
    i32 loaded = 0;
    i32 riding = 0;
    i32 mp = 100;
    i32 built = 1;
    std::vector<Cmd> orders;
};

// An SDI structure of a team.
class SDIStandIn : public RegUnit {
  public:
    SDIStandIn(i32 team, i32 px = 0, i32 py = 0) : RegUnit(SDI_UNIT_ID, px, py, team) {}
};

class ManaWeaponDef final : public ObjectDef {
  public:
    i32 GetID() const override { return SDI_WEAPON_ID; }
    i32 GetResSize() const override { return 0; }
    i32 SetRes(const void*, i32) override { return 0; }
    const char* GetName() const override { return "sdi weapon"; }
    i32 GetManaCost() const override { return 50; }
};

// Empty registries before and after each test, a weapon of cost 50.
class RegistryEnv : public WorldEnv {
  protected:
    void SetUp() override {
        WorldEnv::SetUp();
        g_added.clear();
        g_released.clear();
        SDI_Hooks = {};
        ASSERT_EQ(Register_Definition(SDI_WEAPON_ID, &weapon), 1);
    }
    void TearDown() override {
        DeAttack_FreeAll();
        DeStealth_FreeAll();
        SDI_FreeAll();
        SDI_Hooks = {};
        Clear_Definitions();
        WorldEnv::TearDown();
    }
    ManaWeaponDef weapon;
};

}  // namespace world_test
