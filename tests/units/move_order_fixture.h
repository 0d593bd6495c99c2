// The order battle of order_fixture.h with the movement orders' handlers,
// walking units (a definition with a speed, a straight-line mover) and the
// hooks of those orders recorded.
#pragma once

#include <vector>

#include "tests/units/order_fixture.h"
#include "units/move/movement.h"
#include "units/orders/move_orders.h"
#include "units/orders/order_codes.h"

namespace order_test {

constexpr u16 WALKER = 1003;   // 60 pixels a second: 2 a tick
constexpr u16 CRAWLER = 1004;  // speed 0: never moves

class SpeedDef : public StandInDef {
  public:
    SpeedDef(i32 id, i32 speed) : StandInDef(id), speed(speed) {}
    i32 GetSpeed() const override { return speed; }
    i32 GetFlags() const override { return attribute; }
    i32 speed;
    i32 attribute = 0;
};

class Walker : public TestUnit {
  public:
    explicit Walker(u16 kind, i16 px, i16 py, u8 teamNumber = 1) : TestUnit(kind, teamNumber) {
        SetPositionRaw(Pack_XY(px, py), 0);
        SetMover(new Movement());
    }
    using Unit::cargo;
    using Unit::effects2;
    using Unit::followWatcher;
    using Unit::mover;
    i16 X() const { return x; }
    i16 Y() const { return y; }
};

// What the handlers asked of the hooks.
struct HookLog {
    std::vector<i32> standFlags;
    std::vector<i32> cancelledFor;
    std::vector<i32> teamChanges;  // object index, team
    std::vector<i32> changes;      // the change order's p1, each time one ran
    i32 passengers = 0;
};
inline HookLog g_hooks;

class MoveOrderEnv : public OrderEnv {
  protected:
    void SetUp() override {
        OrderEnv::SetUp();
        Move_Order_Hooks = {};
        g_hooks = HookLog{};
        for (SpeedDef& d : walkers) Register_Definition(d.id, &d);
        ASSERT_EQ(Register_Move_Orders(), 1);
        Set_Order_Handler(ORDER_CHANGE, [](Unit* u) {
            Cmd c;
            u->GetOrder(&c);
            g_hooks.changes.push_back(c.param1);
            u->End_Order_Now();
            return 1;
        });
        Move_Order_Hooks.setStandFlag = [](Unit*, i32 v) { g_hooks.standFlags.push_back(v); };
        Move_Order_Hooks.cancelPlacementFor = [](i32 i) { g_hooks.cancelledFor.push_back(i); };
        Move_Order_Hooks.changeTeam = [](K2Object* o, i32 t) {
            g_hooks.teamChanges.insert(g_hooks.teamChanges.end(), {o->InstanceIndex(), t});
            return 1;
        };
    }
    void TearDown() override {
        Move_Order_Hooks = {};
        OrderEnv::TearDown();
    }
    // Replaces the unit's orders with one at a point.
    static void Give(Unit* u, i32 code, i16 px, i16 py, i32 param1 = 0, i32 param2 = 0,
                     i32 param3 = 0) {
        Cmd c = Order(code, u, param1, param2);
        c.delivery = CMD_REPLACE;
        c.param3 = param3;
        c.x = px;
        c.y = py;
        u->SetCmd(&c);
    }
    // Runs ticks until the condition holds: the tick it held on, 0 when it
    // did not within the limit.
    template <class F>
    u32 Tick_When(F holds, i32 limit = 400) {
        for (i32 i = 0; i < limit; ++i) {
            Run_Ticks(1);
            if (holds()) return GameTick;
        }
        return 0;
    }

    SpeedDef walkers[2] = {SpeedDef(WALKER, 60), SpeedDef(CRAWLER, 0)};
};

}  // namespace order_test
