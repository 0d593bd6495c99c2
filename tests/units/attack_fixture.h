// The order battle with the attack handlers: kinds with a speed, a class and
// a movement kind; stand-in weapons (their definition's target mask and mana
// cost, their uses) in a weapon set whose current weapon reports its mode to
// its owner's Process, as the weapons do.
#pragma once

#include <vector>

#include "core/defs/object_def.h"
#include "tests/units/move_order_fixture.h"
#include "units/orders/attack_orders.h"
#include "units/unit/attack_hooks.h"

namespace attack_test {

using namespace order_test;

// Team numbers of the attack tests.
constexpr u8 US = 1;
constexpr u8 ENEMY = 2;

constexpr i32 CLASS_GROUND = 0x1;
constexpr i32 CLASS_FLYER = 0x8;
constexpr i32 MOVE_GROUND = 2;
constexpr i32 MOVE_FLYING = 4;

class KindDef : public StandInDef {
  public:
    KindDef(i32 id, i32 speed, i32 classBits = CLASS_GROUND, i32 movementKind = MOVE_GROUND)
        : StandInDef(id), speed(speed), classBits(classBits), movementKind(movementKind) {}
    i32 GetSpeed() const override { return speed; }
    i32 GetFlags() const override { return classBits; }
    i32 GetMovementKind() const override { return movementKind; }
    i32 GetManaCost() const override { return manaCost; }
    i32 GetTargetMask() const override { return targetMask; }
    i32 speed;
    i32 classBits;
    i32 movementKind;
    i32 manaCost = 0;
    i32 targetMask = 0;
};

// A weapon of a set; uses -1 is unlimited.
class StandInWeapon : public K2Object {
  public:
    StandInWeapon(u16 weaponId, KindDef* d) : def(d) { id = weaponId; }
    ObjectDef* GetDefinition() override { return def; }
    i32 GetChargeFlags() override { return charge; }
    KindDef* def;
    i32 uses = -1;
    i32 charge = 0;
    i32 usable = 1;
    i32 range = 0;
};

class StandInWeapons : public WeaponSet {
  public:
    ~StandInWeapons() override {
        for (StandInWeapon* w : slots) delete w;
    }
    StandInWeapon* Put(i32 slot, u16 weaponId, KindDef* d) {
        delete slots[slot];
        slots[slot] = new StandInWeapon(weaponId, d);
        return slots[slot];
    }
    // The weapon's start against its owner's primary target.
    i32 Select(i32 slot) {
        if (slot < 0 || slot >= 8 || !slots[slot]) return 0;
        current = slot;
        selected.push_back(slot);
        return 1;
    }
    // The weapon changes its mode and tells its owner.
    void Report(i32 m) {
        mode = m;
        owner->Process();
    }

    void SetOwner(Unit* u) override { owner = u; }
    void ReleaseAll() override {}
    i32 GetCount() override { return 8; }
    K2Object* GetCurrentWeapon() override { return slots[current]; }
    i32 GetCurrentSlot() override { return current; }
    i32 SetCurrentSlot(i32 s) override { return Select(s); }
    i32 GetWeaponId(i32 s) override { return s >= 0 && s < 8 && slots[s] ? slots[s]->ID() : 0; }
    i32 SelectById(i32 wid) override { return Select(FindSlotById(wid)); }
    i32 FindSlotById(i32 wid) override {
        for (i32 s = 0; s < 8; ++s)
            if (slots[s] && slots[s]->ID() == wid) return s;
        return -1;
    }
    K2Object* FindWeaponById(i32 wid) override {
        const i32 s = FindSlotById(wid);
        return s < 0 ? nullptr : slots[s];
    }
    K2Object* GetWeapon(i32 s) override { return s >= 0 && s < 8 ? slots[s] : nullptr; }
    i32 GetMaxRanges(i32*, i32*) override { return 0; }
    i32 FindSlotByObjectId(i32) override { return -1; }
    i32 GetCurrentWeaponMode() override { return mode; }
    void AddUses(i32, i32) override {}
    void StopCurrent() override {}
    i32 SL(SaveLoadManager*) override { return 1; }
    i32 RelinkTasks() override { return 1; }
    void RemoveWeaponById(i32 wid) override {
        const i32 s = FindSlotById(wid);
        if (s < 0) return;
        delete slots[s];
        slots[s] = nullptr;
        removed.push_back(wid);
    }

    StandInWeapon* slots[8] = {};
    i32 current = 0;
    i32 mode = 0;
    Unit* owner = nullptr;
    std::vector<i32> selected;
    std::vector<i32> removed;
};

// A unit that records its destruction instead of going.
class Fighter : public order_test::Walker {
  public:
    Fighter(u16 kind, i16 px, i16 py, u8 teamNumber = 1, bool withMover = true)
        : order_test::Walker(kind, px, py, teamNumber) {
        if (withMover) return;
        delete mover;
        mover = nullptr;
    }
    StandInWeapons* Arm() {
        auto* w = new StandInWeapons();
        SetAttacker(w);
        return w;
    }
    StandInWeapons* Weapons() { return static_cast<StandInWeapons*>(attacker); }
    i32 Destroy() override {
        ++destroyed;
        return 1;
    }
    // Releases by the attack orders' own trace codes.
    i32 Release(i32 n, u32 trace) override {
        if (trace == 99995994 || trace == 99995995) releases.push_back(trace);
        return order_test::Walker::Release(n, trace);
    }
    using Unit::changeFlag;
    using Unit::controlTeam;
    using Unit::effects2;
    using Unit::level;
    using Unit::mp;
    using Unit::teamFlag;
    i32 destroyed = 0;
    std::vector<u32> releases;
};

class AttackEnv : public MoveOrderEnv {
  protected:
    void SetUp() override {
        MoveOrderEnv::SetUp();
        Attack_Hooks = {};
        for (KindDef& d : kinds) Register_Definition(d.id, &d);
        ASSERT_EQ(Register_Attack_Orders(), 1);
        Move_Order_Hooks.selectWeapon = [](Unit* u, i32 slot) {
            return static_cast<StandInWeapons*>(u->GetAttacker())->Select(slot);
        };
        Attack_Hooks.weaponHasUses = [](K2Object* w) {
            return static_cast<StandInWeapon*>(w)->uses != 0 ? 1 : 0;
        };
        Attack_Hooks.weaponUsable = [](K2Object* w) {
            return static_cast<StandInWeapon*>(w)->usable;
        };
        Attack_Hooks.weaponRange = [](K2Object* w) {
            return static_cast<StandInWeapon*>(w)->range;
        };
    }
    void TearDown() override {
        Attack_Hooks = {};
        MoveOrderEnv::TearDown();
    }

  public:
    // A unit of the kind at (px, 100) of team 1 with weapon 2001 in slot 1.
    Fighter* Armed_At(u16 kind, i16 px, bool withMover = true) {
        auto* u = new Fighter(kind, px, 100, 1, withMover);
        u->Arm()->Put(1, 2001, Kind(2001));
        return u;
    }
    // Runs until the unit's order has ended and it stands.
    bool Ended(Fighter* u) {
        return Tick_When([&] { return u->currentOrder.code == ORDER_STAND; }, 20) != 0;
    }
    KindDef* Kind(i32 id) {
        for (KindDef& d : kinds)
            if (d.id == id) return &d;
        return nullptr;
    }

    // Unit kinds (speed 60: 2 pixels a tick) and weapon kinds.
    KindDef kinds[24] = {
        KindDef(1001, 60),
        KindDef(1002, 60, CLASS_FLYER, MOVE_FLYING),
        KindDef(1004, 0),
        KindDef(1022, 60),
        KindDef(1040, 60, CLASS_FLYER, MOVE_FLYING),
        KindDef(1050, 60, 32),
        KindDef(1076, 60),
        KindDef(1101, 60),
        KindDef(1104, 60),
        KindDef(1105, 60),
        KindDef(1109, 60),
        KindDef(1115, 60),
        KindDef(1122, 60),
        KindDef(1135, 60),
        KindDef(1137, 60),
        KindDef(1501, 0),
        KindDef(1517, 0),
        KindDef(1567, 0),
        KindDef(2001, 0),  // hits ground units
        KindDef(2002, 0),
        KindDef(2080, 0),
        KindDef(2304, 0),  // the two-part unit's weapon
        KindDef(2309, 0),  // 1135's weapon
        KindDef(1003, 60),
    };
};

}  // namespace attack_test
